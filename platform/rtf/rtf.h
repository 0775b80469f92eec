#pragma once
// Rich text as remark fields and templates store it: RTF read into a QTextDocument and written
// back from one. What is kept: font and colour tables, bold, italic, underline, strike-out, size,
// colour, paragraph alignment, paragraphs, tabs and line breaks; text in code page 1250 (\'xx) or
// as Unicode escapes (\uN). Groups the reader does not know are skipped.
#include <QByteArray>
#include <QString>

class QTextDocument;

namespace platform::rtf {

// True when the text is RTF (begins, after blanks, with "{\rtf").
bool isRtf(const QString& text);

// Replaces the document's content with the RTF. Text that is not RTF is taken as plain text and
// the result is false; malformed or truncated RTF gives what could be read (never a crash).
bool readRtf(const QString& rtf, QTextDocument* doc);
// Raw bytes as read from a file: characters above 127 outside escapes are taken in the code page
// that the header names (\ansicpgN; 1250 when it names none).
bool readRtf(const QByteArray& rtf, QTextDocument* doc);

// The document as RTF: 7-bit text, code page 1250 characters as \'xx, any other character as \uN.
QString writeRtf(const QTextDocument* doc);

// Text as it stands inside RTF: "\", "{" and "}" escaped, line breaks as \par, code page 1250
// characters as \'xx and any other character as \uN.
QString escapeText(const QString& text);

// The plain text of a stored remark (RTF or plain text), paragraphs joined by "\n".
QString plainText(const QString& stored);

}  // namespace platform::rtf
