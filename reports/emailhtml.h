#pragma once
// The look of an e-mail body: the rich-text editor's content as a small HTML document (font,
// size, colour and style tags, anchors for link texts), and the marking of link texts in the
// editor while the user types.
#include <QColor>
#include <QString>

class QTextDocument;
class QTextEdit;

namespace reports {

// Point size to the HTML font size 1..7.
int HtmlBetumeret(int pontMeret);
// Six upper-case hexadecimal digits, red first.
QString HtmlSzinKod(const QColor& szin);

// The body as one line of HTML. Text is escaped ("&", "<", ">", '"'), so what the user typed
// reaches the reader as typed; link texts get anchors.
QString RichEditToHtml(const QTextDocument* doc);
QString RichEditToHtml(const QTextEdit* editor);

// Underlines and colours blue every link text of the editor that is not underlined yet; caret,
// selection and the format of what is typed next are kept.
void LinkFelismerese(QTextEdit* editor);

// The body as the plain-text part: paragraphs and line breaks as CR LF.
QString RichEditToPlain(const QTextDocument* doc);

}  // namespace reports
