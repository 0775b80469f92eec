#pragma once
// The plain text of a stored remark: remarks are kept as rich text (RTF); a text that is no RTF
// is returned as it stands. Paragraph and line breaks become "\n".
#include <QString>

QString RtfSimaSzoveg(const QString& rtf);
