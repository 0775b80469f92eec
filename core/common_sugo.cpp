/*
 * Finds help pages and opens them, and opens web and mail addresses, through one replaceable
 * viewer. A help topic is split into page and place, checked against the help folder and turned
 * into a local file URL; a web address is checked by its scheme instead. Both paths end at the
 * function held by megjelenito(), or at QDesktopServices when that is empty. Help failures are
 * reported to the user here, while a refused web address is only returned as false.
 */
#include "core/common_sugo.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

#include "core/common.h"
#include "core/common_szovegek.h"
#include "core/mainform_state.h"

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. SugoMegnyitas does not consult it: a page opens if its file exists, listed or not.
const QList<SugoTemakor>& SugoTemakorok() {
  static const QList<SugoTemakor> t = {
      {"altalanos_kezeles.htm", "Általános kezelés"},
      {"fokepernyo.htm", "Főképernyő"},
      {"nyomtatasielokep.htm", "Nyomtatási előkép"},
      {"nyomtatasielokep_beallitasok.htm", "Nyomtatási előkép beállításai"},
      {"cimmodositas-vevo.htm", "A vevő címének módosítása"},
      {"cimmodositas-kiallito.htm", "A kiállító címének módosítása"},
      {"megjegyzesszerkesztes.htm", "Megjegyzés szerkesztése"},
      {"cegek.htm", "Cégek"},
      {"cegek_rogzites.htm", "Cég rögzítése"},
      {"partnernyilvantartas.htm", "Partnernyilvántartás"},
      {"partner_rogzites.htm", "Partner rögzítése"},
      {"partner_nyomtatas.htm", "Partnerlista nyomtatása"},
      {"partner_import.htm", "Partnerek importálása"},
      {"termeknyilvantartas.htm", "Terméknyilvántartás"},
      {"termek_rogzites.htm", "Termék rögzítése"},
      {"termek_nyomtatas.htm", "Terméklista nyomtatása"},
      {"termek_import.htm", "Termékek importálása"},
      {"termek_csopafakulcs.htm", "Termékek áfakulcsának csoportos módosítása"},
      {"torzsadatok.htm", "Törzsadatok"},
      {"torzsadat_afakulcs.htm", "Áfakulcs rögzítése"},
      {"torzsadat_fizetesimod.htm", "Fizetési mód rögzítése"},
      {"torzsadat_csoportok.htm", "Csoport rögzítése"},
      {"torzsadat_iranyitoszamok.htm", "Irányítószám rögzítése"},
      {"torzsadat_megjegyzessablon.htm", "Megjegyzéssablon rögzítése"},
      {"szamlak.htm", "Számlák"},
      {"szamlakiallitas.htm", "Számla kiállítása"},
      {"szamlakiallitas_tetel.htm", "Bizonylattétel szerkesztése"},
      {"bizonylatatarazas.htm", "Kedvezmény vagy felár minden tételre"},
      {"szamlatalloz.htm", "Számla kiválasztása"},
      {"kiegyenlites.htm", "Kiegyenlítés"},
      {"szamlaklista_nyomtatas.htm", "Számlalista nyomtatása"},
      {"felretettszamlak.htm", "Félretett számlák"},
      {"boritek.htm", "Borítéknyomtatás"},
      {"tig.htm", "Teljesítésigazolások"},
      {"tigkiallitas.htm", "Teljesítésigazolás kiállítása"},
      {"tiglistanyomtatas.htm", "Teljesítésigazolás-lista nyomtatása"},
      {"kimutatas_partnerforgalom.htm", "Partnerforgalom"},
      {"kimutatas_partnerforgalom_nyomtatas.htm", "Partnerforgalom nyomtatása"},
      {"kimutatas_tetelforgalom.htm", "Tételforgalom"},
      {"kimutatas_tetelforgalom_nyomtatas.htm", "Tételforgalom nyomtatása"},
      {"kimutatas_teteleslista.htm", "Számlák tételes listája"},
      {"kimutatas_teteleslista_nyomtatas.htm", "Számlák tételes listájának nyomtatása"},
      {"kimutatas_teteleslista_tig.htm", "Teljesítésigazolások tételes listája"},
      {"kimutatas_teteleslista_tig_nyomtatas.htm", "Teljesítésigazolások tételes listájának nyomtatása"},
      {"grafikonkimut.htm", "Forgalmi grafikonok"},
      {"grafikonkimutnyomt.htm", "Grafikon nyomtatása"},
      {"feladaskonyvelesnek.htm", "Feladás könyvelésnek"},
      {"navellenorzes.htm", "Adóhatósági ellenőrzési adatszolgáltatás"},
      {"navonlineszamlalog.htm", "Online számla napló"},
      {"navonlineszamlabeall.htm", "Online számla beállítások"},
      {"emailkuldes.htm", "E-mail küldés"},
      {"emailkuldesbeall.htm", "E-mail küldés beállításai"},
      {"emailsablonok.htm", "E-mail sablonok"},
      {"bizonylattomb.htm", "Bizonylattömbök"},
      {"bizonylattomb_rogzites.htm", "Bizonylattömb rögzítése"},
      {"stilusbeall.htm", "Bizonylatstílus beállítása"},
      {"beallitasok.htm", "Beállítások"},
      {"beallitasok_cimadatok.htm", "Beállítások: címadatok"},
      {"beallitasok_altalanos.htm", "Beállítások: általános"},
      {"beallitasok_szamlazas.htm", "Beállítások: számlázás"},
      {"beallitasok_kezeles.htm", "Beállítások: kezelés"},
      {"beallitasok_nyomtato.htm", "Beállítások: nyomtató"},
      {"beallitasok_szinek.htm", "Beállítások: színek"},
      {"felhasznalok.htm", "Felhasználók"},
      {"felhasznalok_rogzites.htm", "Felhasználó rögzítése"},
      {"felhasznalok_jogosultsag.htm", "Jogosultságok"},
  };
  return t;
}

namespace {
// Holds the viewer shared by help and web pages. It starts as an empty function, which the openers
// test before calling, because calling an empty std::function throws.
SugoMegjelenito& megjelenito() {
  static SugoMegjelenito m;
  return m;
}
}  // namespace

// The old viewer is copied out before the new one overwrites it, so a caller can pass the returned
// value back later to restore the earlier state.
SugoMegjelenito SugoMegjelenitoCsere(SugoMegjelenito uj) {
  SugoMegjelenito regi = megjelenito();
  megjelenito() = std::move(uj);
  return regi;
}

// A setting of nothing but spaces counts as missing. The folder is worked out on each call, so a
// changed program path takes effect at once; whether it exists is left to SugoMegnyitas.
QString SugoMappa() {
  QString program = Munkamenet().ProgramUtvonal;
  if (program.trimmed().isEmpty()) program = QCoreApplication::applicationDirPath();
  return QDir(program).filePath(QStringLiteral("help"));
}

// Splits at the first "#" and trims both halves. "altalanos_kezeles.htm#szűrés" gives the page and
// "szűrés"; "#szűrés" gives "index.html" and "szűrés"; a "#" at the end leaves the place empty,
// just as if it were not there.
SugoCel SugoTemakorBontas(const QString& temakor) {
  const QString t = temakor.trimmed();
  const int kettoskereszt = t.indexOf('#');
  if (kettoskereszt < 0) return {t.isEmpty() ? QStringLiteral("index.html") : t, QString()};
  const QString fajl = t.left(kettoskereszt).trimmed();
  return {fajl.isEmpty() ? QStringLiteral("index.html") : fajl, t.mid(kettoskereszt + 1).trimmed()};
}

bool SugoMegnyitas(const QString& temakor) {
  const SugoCel cel = SugoTemakorBontas(temakor);
  const QString& nev = cel.fajl;
  // A topic is a page of the help folder itself, never a path leading elsewhere.
  const bool egyszeruNev =
      !nev.contains('/') && !nev.contains('\\') && nev != QLatin1String("..") && nev != QLatin1String(".");
  // Built before the name is judged because the warning below shows it. QDir::filePath returns an
  // absolute name unchanged, one reason why names with separators are refused.
  const QString utvonal = QDir(SugoMappa()).filePath(nev);
  if (!egyszeruNev || !QFileInfo(utvonal).isFile()) {
    Figyelmeztetes(QStringLiteral("A(z) \"") + nev + QStringLiteral("\" súgótéma nem található!") + QChar(13) +
                   QStringLiteral("Keresett fájl: ") + QDir::toNativeSeparators(utvonal));
    return false;
  }
  // The path is made absolute because a relative one would give a relative URL. fromLocalFile
  // takes its whole argument as a path, so the place has to be added afterwards as a fragment.
  QUrl url = QUrl::fromLocalFile(QFileInfo(utvonal).absoluteFilePath());
  // The part after "#" names a place on the page.
  if (!cel.horgony.isEmpty()) url.setFragment(cel.horgony);
  const bool ok = megjelenito() ? megjelenito()(url) : QDesktopServices::openUrl(url);
  // The file was found a moment ago, so the code is normally 5 when it cannot be read, or 31 when
  // nothing could open it.
  if (!ok)
    Figyelmeztetes(QStringLiteral("A súgó megnyitása nem sikerült!") + QChar(13) +
                   ShellExecuteHiba(MegnyitasHibakod(utvonal)));
  return ok;
}

// Strict parsing rejects malformed addresses instead of repairing them. An address typed without
// "http" or "https" has no scheme and gives an empty URL too; nothing is added in front of it.
QUrl WebCim(const QString& cim) {
  const QUrl url(cim.trimmed(), QUrl::StrictMode);
  const QString sema = url.scheme().toLower();
  if (url.isValid() && !url.host().isEmpty() && (sema == QLatin1String("http") || sema == QLatin1String("https")))
    return url;
  return QUrl();
}

bool WebOldalMegnyitas(const QString& cim) {
  QUrl url = WebCim(cim);
  if (url.isEmpty()) {
    // A mailto address has no host, so WebCim turns it down and it is tested here. Its path is the
    // recipient: a bare "mailto:" is refused, as is any other scheme.
    const QUrl level(cim.trimmed(), QUrl::StrictMode);
    if (!level.isValid() || level.scheme().toLower() != QLatin1String("mailto") || level.path().isEmpty()) return false;
    url = level;
  }
  return megjelenito() ? megjelenito()(url) : QDesktopServices::openUrl(url);
}
