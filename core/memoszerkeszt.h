#pragma once
// The larger editor of a rich-text remark: alignment, character style, font, size and colour of
// the remark being edited in a smaller field. MemoSzerkesztes opens it for a field; the field
// gets the edited text only when the editor closes with Rendben.
#include <QString>
#include <functional>

#include <QPushButton>  // complete type for the base class's button pointer

#include "core/ui/ablak.h"

class QAction;
class QComboBox;
class QFontComboBox;
class TRtfEszkoztar;
class QLabel;
class QTextCharFormat;
class QTextEdit;
class QToolButton;

class TMemoSzerkesztForm : public TAblak {
  Q_OBJECT

 public:
  explicit TMemoSzerkesztForm(QWidget* parent = nullptr);

  QLabel* LabelSorokSzama;
  QTextEdit* DBRichEdit1;
  TRtfEszkoztar* GroupBox1;
  QToolButton *BtnAlignLeft, *BtnAlignCenter, *BtnAlignRight, *BtnBold, *BtnItalic, *BtnUnderline, *BtnStrikeout,
      *BtnFontColor, *SpeedButton1, *SpeedButton2, *SpeedButton3;
  QAction *ActBalraIgazit, *ActKozepreIgazit, *ActJobbraIgazit, *ActBold, *ActItalic, *ActUnderline, *ActStikeOut,
      *ActCut, *ActCopy, *ActPaste;
  QComboBox* BetumeretCombo;
  QFontComboBox* fcFontCombo1;
  QPushButton* OkBtn;
  QPushButton* MegseBtn;

  void FormShow() override;
  void SzinekBeallitasa() override;

  void DBRichEdit1SelectionChange();
  void DBRichEdit1Change();
  void RendbenActExecute();
  void ActBalraIgazitExecute();
  void ActKozepreIgazitExecute();
  void ActJobbraIgazitExecute();
  void ActBoldExecute();
  void ActItalicExecute();
  void ActUnderlineExecute();
  void ActStikeOutExecute();
  void ActCutExecute();
  void ActCopyExecute();
  void ActPasteExecute();
  void BetumeretComboChange();
  void fcFontCombo1Change();
  void BtnFontColorClick();

 protected:
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
};

// Edits the field's remark in the larger editor; true when it closed with Rendben and the field
// got the edited text. With Mégse the field keeps its text and formatting as they were.
bool MemoSzerkesztes(QTextEdit* mezo);

// Gives the whole field the font of a template's rich text: the first font name after
// "\fcharset" and the size of the first "\fs" after it; the field's own font at 10 points when the
// template names none.
void RTFBetutipusIgazitas(QTextEdit* mezo, const QString& sablon);

// The remark of a field as it is stored (RTF), and a stored remark (RTF or plain text) into a field.
QString MezoRtf(const QTextEdit* mezo);
void MezoRtfBetoltes(QTextEdit* mezo, const QString& tarolt);

// The key of the larger editor on a remark field: F2 in the field runs `megnyitas` (which opens
// the editor, as the field's double click does), and a small "[F2]" in the field's lower right
// corner says so. The field's tooltip names both ways.
void MemoSzerkesztoBillentyu(QTextEdit* mezo, std::function<void()> megnyitas);
