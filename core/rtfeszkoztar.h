#pragma once
// The formatting tools of a rich-text editor: alignment (optional), bold, italic, underline,
// strike-out, colour, font and size lists, cut, copy and paste. The tools follow the editor's
// selection; while they are being synchronised their own handlers do nothing.
#include <QGroupBox>
#include <QStringList>

class QAction;
class QComboBox;
class QFontComboBox;
class QHBoxLayout;
class QTextCharFormat;
class QTextEdit;
class QToolButton;

class TRtfEszkoztar : public QGroupBox {
  Q_OBJECT

 public:
  // The size lists: of the remark editor, and of mail bodies and templates.
  static const QStringList& MegjegyzesMeretek();
  static const QStringList& LevelMeretek();

  // The actions' shortcuts work in the window of `ablak`.
  TRtfEszkoztar(QTextEdit* szerkeszto, QWidget* ablak, bool igazitassal, const QStringList& meretek,
                QWidget* parent = nullptr);

  QToolButton *BtnAlignLeft = nullptr, *BtnAlignCenter = nullptr, *BtnAlignRight = nullptr;
  QToolButton *BtnBold, *BtnItalic, *BtnUnderline, *BtnStrikeout, *BtnFontColor, *SpeedButton1, *SpeedButton2,
      *SpeedButton3;
  QAction *ActBalraIgazit = nullptr, *ActKozepreIgazit = nullptr, *ActJobbraIgazit = nullptr;
  QAction *ActBold, *ActItalic, *ActUnderline, *ActStikeOut, *ActCut, *ActCopy, *ActPaste;
  QComboBox* BetumeretCombo;
  QFontComboBox* fcFontCombo1;
  QHBoxLayout* Sor;  // room for what a window adds at the right

  // The buttons and lists show the selection's alignment, styles, font and size.
  void Szinkronizal();
  bool Frissites() const { return updating_; }

  void Igazitas(Qt::Alignment a);
  void Felkover();
  void Dolt();
  void Alahuzott();
  void Athuzott();
  void BetumeretValtas();
  void BetutipusValtas();
  void BetuSzin();

 private:
  void stilus(const QTextCharFormat& f);
  QTextEdit* ed_;
  QStringList meretek_;
  bool updating_ = false;
};
