#pragma once
// The online-reporting log of one invoice: its state, what to do about it, every logged event,
// and the hand-made steps (resend, mark as done, technical annulment, electronic invoice turned
// into a paper one, an immediate state query).
#include <QString>
#include <functional>

#include "core/ui/ablak.h"

class QLabel;
class QMenu;
class QPlainTextEdit;
class RegisterGrid;
class TNavUnit;

class TNAVOnlineszamlaLogForm : public TAblak {
  Q_OBJECT

 public:
  explicit TNAVOnlineszamlaLogForm(TNavUnit& nav, QWidget* parent = nullptr);

  int SzamlaID = 0;
  QString HivoAblak;
  bool Valtozott = false;

  // What sends and what queries (the module's send driver and state query by default).
  std::function<void(int szamlaId)> Feladas;
  std::function<void(int szamlaId)> AllapotLekerdezes;
  // Set by the invoice register: the next invoice with a reporting state from the shown one
  // backwards (-1) or forwards (+1) in the register's order; the shown id when there is none.
  std::function<int(int szamlaId, int irany)> Leptetes;

  void FormShow() override;
  void AblakUjratoltes();
  void GenerateQuery();
  void ElerhetoMenukBeallitasa();
  void MenuUjrakuldesClick();
  void MenuNAVAllapotLekerClick();
  void MenuKeziAdatszolgClick();
  void MenuErvKelteClick();
  void MenuErvSzamlaszamClick();
  void MenuErvAdattartalomClick();
  void MenuErvHashClick();
  void MenuEszamlaAtminositesClick();
  void ElozoBtnClick();
  void KovetkezoBtnClick();

  int NavStatus() const { return navStatus_; }
  // The advice shown for a state; the event caption of a log row's status.
  static QString Teendo(int navStatus, const QString& portal);
  static QString EsemenyFelirat(const QString& status);

  QLabel *LabelPartner, *LabelSzamlaszam, *LabelAllapot;
  QPlainTextEdit *MemoTeendo, *MemoMegjegyzes;
  RegisterGrid* wwDBGrid1;
  QMenu* EgyebMenu;
  QAction *MenuUjrakuldes, *MenuNAVAllapotLeker, *MenuKeziAdatszolg, *MenuErvKelte, *MenuErvSzamlaszam,
      *MenuErvAdattartalom, *MenuErvHash, *MenuEszamlaAtminosites;
  QPushButton *ElozoBtn, *KovetkezoBtn, *EgyebBtn, *BezarasBtn;

 private:
  bool tiltottGep();
  // The invoice still stands in one of the states; otherwise the warning and the re-read.
  bool allapotValtozatlan(const QList<int>& allapotok);
  void Adatszolgaltataservenytelenitese(const QString& kod, const QString& ok);
  void folyamat(const QString& szoveg, const std::function<void()>& munka);
  void PrevNextCommon(int irany);
  TNavUnit& nav_;
  int navStatus_ = 0;
  QString szamlaszam_;
  QString eszamlaFile_;
  bool elrendezesBetoltes_ = false;  // the grid's own column changes while the layout is read
};
