#pragma once
// "Számla tétel": one line of a document being issued (an invoice line or a performance
// certificate line) in the issuing window's working line table. It prices the line from the
// undiscounted unit price or from a typed amount, in net or gross pricing, takes products from
// the product register or by their code, checks the line and writes it into the working table.
// One instance lives as long as its issuing window and keeps the price mode, a VAT key locked
// for the document and the product picker's filter between lines.
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <functional>

#include "core/ui/ablak.h"
#include "core/ui/gepelesgyujto.h"

class QSqlRecord;
#include "invoicing/szurescommon.h"
#include "invoicing/tetelszamitas.h"

// The product register as a picker: the chosen product's id, 0 when nothing was chosen. The
// filter record and its two arrays are the editor's kept filter (used and updated when the
// user keeps the product filter).
struct TermekValasztas {
  QString KezdoKeresoszoveg, KezdoOszlop, KeresettNev;
  int ValasztottID = 0;
  TTermekSzuroAdatok* Szuro = nullptr;
  TSzuresCsopArray* Csoportok = nullptr;
  TSzuresCsopArray* Afakulcsok = nullptr;
};
using TermekValaszto = std::function<int(QWidget* szulo, const TermekValasztas& v)>;
// The product editor: the saved product's id (0 = cancelled); 0 as input is a new product.
using TermekSzerkeszto = std::function<int(QWidget* szulo, int termekId)>;
// Installed by the product register's library; without them the line's product buttons are hidden.
TermekValaszto TermekValasztoCsere(TermekValaszto uj);
TermekSzerkeszto TermekSzerkesztoCsere(TermekSzerkeszto uj);

class TSzamlaKiallitTetelForm : public TAblak {
  Q_OBJECT

 public:
  explicit TSzamlaKiallitTetelForm(QWidget* parent = nullptr);

  // Set by the caller before each opening.
  bool UjTetelFelvitel = true;
  int MasolandoTetelID = 0;
  bool FolyamatosRogzites = false;
  int UgyfelID = 0;
  QString TetelTabla = QStringLiteral("#tempszamlatetel");
  // The row of the working table that is modified (UjTetelFelvitel false).
  int TetelID = 0;
  // The issuer's and the customer's address texts of the document (EU exemption detection).
  QString KiallitoAdatok, UgyfelAdatok;
  // The id of the last line written.
  int MentettTetelID = 0;

  // Kept between openings.
  double UgyfelKedvezmeny = 0;
  int RogzitettAfakod = 0;
  bool TermekkodValtozott = false;
  TTermekSzuroAdatok TermekSzuro;
  TSzuresCsopArray TermekSzuroCsoportok, TermekSzuroAfakulcsok;

  void FormShow() override;
  void FormClose() override;
  void TermekAdatokbetoltese();
  void EditOrigEgysegarExit();
  void EgysegarSzamitasa();
  void KedvezmenyesLabelKiiratas();
  // By id, or (id 0) by the product code typed in the code field.
  void TermekAdatokBeallitasa(int termekId);
  void TermekTallozas(const QString& kezdoSzoveg = QString(), const QString& kezdoOszlop = QString());
  void TermekSzerkMeghivas(bool uj);
  bool Ellenorzesok();
  bool Adatmentes();
  void ActRendbenExecute();
  void AfafixBtnClick();
  void ArHintBtnClick();
  void EarTipusComboChange();
  void DBAfakodChange();
  void DBTermekkodExit();

  QLineEdit* DBTermeknev;
  TGepelesGyujto* TermekGepeles;  // keys typed into the name, for the product picker
  QLineEdit* DBTermekkod;
  QLineEdit* DBVtsz;
  QLineEdit* DBMee;
  QPlainTextEdit* DBMegjegyzes;  // the line's remark: a memo of several lines
  QComboBox* DBAfakod;
  QComboBox* EarTipusCombo;
  QDoubleSpinBox* EditMennyiseg;
  QDoubleSpinBox* EditOrigEgysegar;
  QDoubleSpinBox* EditEgysegar;
  QDoubleSpinBox* EditNetto;
  QDoubleSpinBox* EditAFA;
  QDoubleSpinBox* EditBrutto;
  QDoubleSpinBox* EditKedvezmeny;
  QLabel* KedvezmenyesLabel;
  QLabel* TermekkodLabel;
  QLabel* VtszLabel;
  QToolButton* AfafixBtn;
  QToolButton* ArHintBtn;
  QPushButton* UjTermekBtn;
  QPushButton* TermekTallozBtn;
  QPushButton* TermekAdatlapBtn;
  QPushButton* RendbenBtn;
  QPushButton* MegseBtn;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  bool bruttoMod() const { return EarTipusCombo->currentIndex() == 1; }
  double kulcs() const;
  void afakulcsLista(const QString& feltetel, int id1);
  void afakulcsValaszt(int id);
  void arakKi();
  void arakBe();
  void alaphelyzet();
  void sorBetoltes(const QSqlRecord& r, bool afakodIs);
  void termekGombok();
  QString fejMezo() const;
  TetelArak ar_;
  int termekId_ = 0;
  bool betoltes_ = false;
  bool nevTiltott_ = false;
};
