/*
 * Runs the certificate item list: a filter dialog supplies the conditions, Lekerdezes turns them
 * into a temporary table, and the window shows, prints and finally drops that table. The dialog is
 * known here as a QObject and is driven by method names given as text, so those names must match
 * its invokable methods. Grid columns, footer and printout data come from the shared
 * TTetelesListaResz part.
 */
#include "reports/tigteteleslista.h"

#include <QApplication>
#include <QDialog>
#include <QMetaObject>

#include "core/common.h"
#include "core/dmunit.h"
#include "core/jogosultsag.h"
#include "core/mainform.h"
#include "core/ui/ablaknyitok.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialogservice.h"
#include "reports/tigteteleslistanyomt.h"

namespace {
const QString kTabla = QStringLiteral("tempteljigazolastetelek");

TListaAblak::Beallitasok beallitasok() {
  TListaAblak::Beallitasok b;
  b.racsNev = QStringLiteral("Teljesitesi igazolas-tetelek listaja");
  b.fejlec = QStringLiteral("Teljesítési igazolás-tételek listája (%1 tétel)");
  b.rendezoMezo = QStringLiteral("KELT");
  b.irany = QStringLiteral("ASC");
  // Whatever the registry holds, the result is TERMEKKOD or TERMEKNEV; MEGNEVEZES and unknown
  // values end up as TERMEKNEV.
  QString kezdo = RegistryOlvas(1, QStringLiteral("Beállítások"), QStringLiteral("Termék felajánlás mező"), QStringLiteral("TERMEKNEV"));
  kezdo.replace(QStringLiteral("MEGNEVEZES"), QStringLiteral("TERMEKNEV"));
  b.kezdoOszlop = kezdo == QLatin1String("TERMEKKOD") ? kezdo : QStringLiteral("TERMEKNEV");
  b.osszegMezok = {QStringLiteral("NETTO"), QStringLiteral("AFA"), QStringLiteral("BRUTTO")};
  b.listaJog = QStringLiteral("TIG_LISTANYOMTATAS");
  b.xlsFajlnev = QStringLiteral("Teljesítési igazolás-tételek listája");
  return b;
}
}  // namespace

TTigteteleslistaForm::TTigteteleslistaForm(QObject* szuro, QWidget* parent)
    : TListaAblak(QStringLiteral("TigteteleslistaForm"), beallitasok(), parent),
      TTetelesListaResz(*this, QStringLiteral("TigteteleslistaForm"), true),
      szuro_(szuro) {
  SzuresBtn = Gomb(QStringLiteral("SzuresBtn"), QStringLiteral("Szűrés [F4]"), QKeySequence(Qt::Key_F4), QStringLiteral("Szures"));
  NyomtatasBtn = Gomb(QStringLiteral("NyomtatasBtn"), QStringLiteral("Nyomtatás [F9]"), QKeySequence(Qt::Key_F9), QStringLiteral("Nyomtatas"));
  connect(SzuresBtn, &QPushButton::clicked, this, [this] { SzuresMeghivasa(false); });
  connect(NyomtatasBtn, &QPushButton::clicked, this, [this] { NyomtatasActExecute(); });
  BezarasGomb();
  Cim(QStringLiteral("Teljesítési igazolás-tételek listája"));
  SugoTemakor(QStringLiteral("kimutatas_teteleslista_tig.htm"));
  OszlopokBeallitasa();
}

db::Connection& TTigteteleslistaForm::Kapcsolat() { return DataModule1().MainConnection; }

void TTigteteleslistaForm::InduloElsoalaphelyzet() {
  if (szuro_) QMetaObject::invokeMethod(szuro_, "TetelListaElsoalaphelyzet", Qt::DirectConnection);
}

void TTigteteleslistaForm::SzuresAlaphelyzet() {
  if (szuro_) QMetaObject::invokeMethod(szuro_, "SzuresTorlese", Qt::DirectConnection);
}

// With frissitesNelkul the accepted filter is not applied at once; the opening function uses this
// before exec. A missing dialog and a cancelled one both return false and leave the list as it is.
bool TTigteteleslistaForm::SzuresMeghivasa(bool frissitesNelkul) {
  auto* d = qobject_cast<QDialog*>(szuro_.data());
  if (!d || platform::DialogService::instance().modal(*d) != QDialog::Accepted) return false;
  if (!frissitesNelkul) {
    // The remembered row belongs to the previous result, so it is reset before the refresh.
    EmlekezettSor = 0;
    Frissites();
    wwDBGrid1->setFocus();
  }
  return true;
}

// Returning false after a warning tells the caller that there is no table to show. On success l
// receives the table name and its key.
bool TTigteteleslistaForm::Lekerdezes(RegisterLekerdezes& l) {
  OszlopokBeallitasa();
  QVariantMap f;
  // The direct connection is what lets the returned map be read right away. invokeMethod also
  // gives false when the dialog has no such method, which leads to the same warning.
  if (!szuro_ || !QMetaObject::invokeMethod(szuro_, "TetelListaFeltetelek", Qt::DirectConnection, Q_RETURN_ARG(QVariantMap, f))) {
    Figyelmeztetes(QStringLiteral("A teljesítési igazolások szűrője nem érhető el!"));
    return false;
  }
  SzuresLeiras = f.value(QStringLiteral("leiras")).toStringList();
  SzuresAktiv = f.value(QStringLiteral("szurt")).toBool();
  // The filter's joins and conditions come from the dialog's own builders, which bind the
  // typed values as literals made safe there.
  const QString sql = TetelSelect() + QStringLiteral("from TELJIGAZOLASTETEL szt, TELJIGAZOLAS sz ") +
                      f.value(QStringLiteral("tablak")).toString() + ' ' + f.value(QStringLiteral("feltetelek")).toString();
  QString hiba;
  // The table name is fixed, so the previous build's table has to go before the new one is
  // created.
  Kapcsolat().dropTemp(kTabla);
  if (!Kapcsolat().createTempFromSelect(kTabla, sql, &hiba)) {
    Figyelmeztetes(QStringLiteral("A kimutatás elkészítése nem sikerült!\n") + hiba);
    return false;
  }
  l.tabla = kTabla;
  // SORREND comes from row_number, so it is unique in the table even where a certificate has
  // several lines.
  l.kulcs = QStringLiteral("SORREND");
  return true;
}

void TTigteteleslistaForm::ListaElkeszult(const QString& tarolt) { Elkeszult(tarolt, Kapcsolat(), kTabla); }

// The base closes first, and the working table is dropped after it.
void TTigteteleslistaForm::FormClose() {
  TListaAblak::FormClose();
  Kapcsolat().dropTemp(kTabla);
}

// Does nothing on an empty list, without the right, or when HatterbenNyitva reports the register.
// Otherwise the row's FEJID is passed on as EgyetlenTIGID.
void TTigteteleslistaForm::BizonylatActExecute() {
  if (SorokSzama() == 0 || !Jogosultsag(QStringLiteral("TIG_BELEP"))) return;
  if (HatterbenNyitva({QString::fromLatin1(foablak::kTignyilv)})) return;
  ParameteresAblakMegnyitas(QString::fromLatin1(foablak::kTignyilv), this,
                            {QVariantMap{{QStringLiteral("EgyetlenTIGID"), wwDBGrid1->AktualisErtek(QStringLiteral("FEJID")).toInt()}}});
}

void TTigteteleslistaForm::NyomtatasActExecute() {
  if (SorokSzama() == 0 || !Jogosultsag(QStringLiteral("TIG_LISTANYOMTATAS"))) return;
  // SORREND takes the same direction as the main field: KELT with DESC gives KELT DESC, SORREND
  // DESC, so ties are reversed too.
  TTigteteleslistanyomtForm ny(NyomtatasiForras(Kapcsolat(), kTabla, RendezoMezo + ' ' + Irany + QStringLiteral(", SORREND ") + Irany), this);
  platform::DialogService::instance().modal(ny);
}

void TigteteleslistaMegnyitas(QWidget* szulo) {
  // The filter dialog is the certificate library's; it is freed with the list's end.
  std::unique_ptr<QObject> szuro(ParameteresAblakMegnyitas(QStringLiteral("TigszuresForm"), szulo, {}).value<QObject*>());
  if (!szuro) return;
  // Declared after szuro, so the window is destroyed before the dialog it refers to.
  TTigteteleslistaForm f(szuro.get(), szulo);
  // The reset precedes the filter call, so the dialog does not have the user's choices overwritten
  // after it was accepted. Cancelling that first dialog ends the function without showing the
  // list.
  f.InduloElsoalaphelyzet();
  if (KimutatasElottSzures() && !f.SzuresMeghivasa(true)) return;
  f.exec();
}
