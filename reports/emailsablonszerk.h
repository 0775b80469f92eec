#pragma once
// The editor of one e-mail template of the current company (name, subject, rich-text body with
// macros), and in signature mode of the sender's signature of the mail account.
#include <QString>

#include <QPushButton>  // complete type for the base class's button pointer

#include "core/ui/ablak.h"

class QLabel;
class QLineEdit;
class QMenu;
class QTextEdit;
class TRtfEszkoztar;

class TEmailSablonSzerkForm : public TAblak {
  Q_OBJECT

 public:
  explicit TEmailSablonSzerkForm(QWidget* parent = nullptr);

  bool AlairasMod = false;
  int SablonID = 0;
  int MasolandoSablonID = 0;
  // Signature mode: the signature going in, and after Rendben the edited one.
  QString Alairas;

  QLabel* LabelMegnevezes;
  QLineEdit* DBMegnevezes;
  QLabel* LabelTargy;
  QLineEdit* DBTargy;
  TRtfEszkoztar* Eszkoztar;
  QTextEdit* DBRichEdit1;
  QMenu* MakroMenu;
  QPushButton* OkBtn;
  QPushButton* MegseBtn;

  void FormShow() override;
  bool EllenorzesOK();
  void RendbenActExecute();
  // Puts the macro text at the subject's caret when the subject was the field in use, else over
  // the body's selection.
  void MakroBeillesztes(const QString& makro);

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void makroMenu(QWidget* mezo, const QPoint& hol);
  int buildNo_ = 0;
  bool targyban_ = false;
};

// Opens the editor: a new template (both ids 0), a template to modify (sablonId) or a copy of one
// (masolandoId); in signature mode `alairas` goes in and, on Rendben, comes back edited. True
// when the editor closed with Rendben.
bool EmailSablonSzerkeszt(QWidget* szulo, int sablonId, int masolandoId, bool alairasMod = false,
                          QString* alairas = nullptr);
