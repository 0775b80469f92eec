#pragma once
// The settings window: a main panel of six categories and one panel per category. Company
// settings go to BEALLITASOK, the settings of the user on this computer to the user's store.
#include <QList>
#include <QPixmap>
#include <QPushButton>
#include <QString>
#include <functional>

#include "core/ui/ablak.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QGroupBox;

class TBeallitasFoForm : public TAblak {
  Q_OBJECT
 public:
  explicit TBeallitasFoForm(QWidget* parent = nullptr);

  // Checks a changed tax number (online when asked); unset: accepted.
  std::function<bool(const QString& adoszam, bool online)> AdoszamEllenorzes;

  enum Panel { FoPanel, CimadatokPanel, AltBeallPanel, SzamlazasPanel, KezelesPanel, NyomtPanel, SzinPanel };
  void PanelMegjelenit(Panel p);
  Panel AktualisPanel() const { return panel_; }
  void CegesBeallBtnClick();
  void AltBeallBtnClick();
  void SzamlazasBeallBtnClick();
  void KezelesBeallBtnClick();
  void NyomtBeallBtnClick();
  void SzinBeallBtnClick();
  void RendbenActExecute();
  void MegseBtnClick();
  void NavFeladasBtnClick();
  void CimAtvetelBtnClick();
  // Loads a logo picture file into the preview (false after the message when it is refused).
  bool LogoBetoltes(const QString& fajl);
  void LogoTorles();

  bool CimadatokMentes();
  bool SzamlazasMentes();
  bool AltBeallMentes();
  bool KezelesMentes();
  bool NyomtMentes();
  bool SzinMentes();

  // The controls, named as the stored settings they edit.
  QPushButton *CegesBeallBtn, *AltBeallBtn, *SzamlazasBeallBtn, *KezelesBeallBtn, *NyomtBeallBtn, *SzinBeallBtn;
  QPushButton *MentesBtn, *MegseBtn, *NavBtn, *CimAtvetelBtn, *LogoBtn, *LogoTorlesBtn;
  QLineEdit *EditCegNev, *EditCegOrszag, *EditCegIrsz, *EditCegVaros, *EditCegCim, *EditPosNev, *EditPosOrszag,
      *EditPosIrsz, *EditPosVaros, *EditPosCim, *EditAdoszam, *EditEUAdoszam, *EditListaSor1, *EditListaSor2;
  QPlainTextEdit* EditKiallitoMemo;
  QCheckBox *CBKiallitoOrszag, *CBFelhasznaloNyomt, *CBKATA;
  QComboBox *ComboSzamlazasiMod, *ComboTeljesitesAlap, *ComboEmailKuldesFormatum, *CBSzamlaEarCombo;
  QCheckBox *CBSzamlaKelteModosithato, *CBSzamlaMentes, *CBPartnertorzshasznalat, *CBTermektorzshasznalat, *CBEUA,
      *CBVevoPostacim, *CBTermekkodNyomt, *CBVTSZNyomt;
  QLineEdit *EditSzamlaPeldany, *EditAlairas1, *EditAlairas2;
  QCheckBox *CBEsedekessegEllenor, *CBTeljesites15, *CBVisszajaro, *CBFolyamatosSzamlaTetel, *CBKpforgalom,
      *CBVevoKintlevoseg;
  QGroupBox *SzamlazasGroup, *SzamlaNyomtGroup, *LogoGroup, *GepiGroup;
  QLabel* LogoImg;
  QString BetoltottAdoszam;
  bool LogoValtozott = false;

  QLineEdit *EditMennyiTizedes, *EditEarTizedes, *EditReszosszegTizedes, *EditVegosszegTizedes, *alaporszag, *alapmee,
      *EditTIGPeldany, *EditTIGIndulo;
  QCheckBox *CBMaganszemely, *CBAzonosTermeknevTilt, *CBAzonosTermekkodTilt, *CBBruttosAr, *CBTermekkodRogzit,
      *CBVtszRogzit, *CBTIGElrejtese, *CBMarszamlazottTIG;

  QRadioButton *CBENTERKELL, *CBENTERNEMKELL;
  QCheckBox *CBFolyamatosRogzitesUzenet, *CBUgrasElsoSzamlara, *CBKilepKerdes, *CBSzuroAblakKell, *CBTermekSzurMemo,
      *CBVillamszures;
  QComboBox *ComboTermekTallozas, *ComboSzamlaSzures, *ComboKimutIdoszak, *MentesFigyelemCombo, *ComboAutMentes,
      *ComboAutMentesFajlok;
  QLineEdit* EditAutMentesHelye;

  QPushButton* CO_listasatir;
  QComboBox *BetutipusLista, *NyomtatoCombo, *TalcaCombo, *ComboDuplex, *BoritekNyomtatoCombo, *BoritekTalcaCombo,
      *PDFComboQual;
  QLineEdit *EditListaFelsoMargo, *EditListaAlsoMargo, *EditSzamlaFelsoMargo, *EditSzamlaAlsoMargo;

  QList<QPushButton*> Szinmintak;  // the grid colours, in the order of their stored names
  QLineEdit* EditTablazatBetuMeret;

 protected:
  void FormShow() override;
  // Centred on the main window, then where it was last closed in this run.
  void FormActivate() override;
  void reject() override;
  void closeEvent(QCloseEvent* e) override;

 private:
  // The trays of the printer chosen in a combo, as the combos show them.
  QStringList Talcak(const QComboBox* nyomtato) const;
  bool talcaKovetes_ = true;  // the tray lists follow their printer combos (not while loading)
  struct Kotes;
  void CimadatokBetoltes();
  void SzamlazasBetoltes();
  void AltBeallBetoltes();
  void KezelesBetoltes();
  void NyomtBetoltes();
  void SzinBetoltes();
  void ComboAutMentesChange();
  void IrszKilepes(QLineEdit* irsz, QLineEdit* varos, QLineEdit* orszag, bool szamlazasi);
  bool KotesekMentese(const QList<Kotes>& kotesek);
  QList<Kotes> kotesek(Panel p) const;
  void KotesekBetoltese(const QList<Kotes>& kotesek);

  QWidget* lapok_;
  Panel panel_ = FoPanel;
  QPixmap logo_;
};
