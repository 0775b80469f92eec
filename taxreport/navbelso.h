#pragma once
// Small helpers shared by the units of the online-reporting module.
#include <QString>

namespace navbelso {

// Upper-casing character by character, as the module's comparisons do (no letter turns
// into two, so positions found in the upper-cased text hold in the original).
QString Nagybetus(const QString& szoveg);
// Replaces the first occurrence of mit (without regard to case) by mire.
QString ElsoCsere(const QString& szoveg, const QString& mit, const QString& mire,
                  Qt::CaseSensitivity kis = Qt::CaseSensitive);

// The visible text of a rich-text remark (paragraphs as line breaks, no formatting codes); a
// text that is not rich text is returned as it stands.
QString RTFSzovegbol(const QString& szoveg);

}  // namespace navbelso
