/*
 * Carries a report from the user's stored settings to a printer or a PDF file. Page set-up is
 * written into the report itself, while the PDF options live in the session and are read from
 * there at each write, so PDFBeallitasok has to run before a PDF is made. Both PDF routines share
 * one writing step and differ in how they choose the path and what they remember of it. The bridge
 * classes at the end wrap a report and its elements, so that shared routines change the real
 * report through plain interfaces.
 */
#include "core/common_nyomtatas.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QUrl>

#include "core/common.h"
#include "core/common_kerekites.h"
#include "core/mainform_state.h"
#include "platform/dialogs/dialogservice.h"

namespace {
const QString kBeall = QStringLiteral("Beállítások");

QString Beall(const QString& nev, const QString& alap) { return RegistryOlvas(1, kBeall, nev, alap); }
// Only a whole number counts: an empty text or "7,5" falls back to the default, which must itself
// be a whole number.
int BeallMm(const QString& nev, const QString& alap) {
  bool ok = false;
  const int v = Beall(nev, alap).trimmed().toInt(&ok);
  return ok ? v : alap.toInt();
}
}  // namespace

// The report's orientation must be set before the call, because it decides which side margins and
// paper size are read. The document flag changes only the top and bottom margins; the side margins
// are shared by all printouts. The copy count is reset to 1, so a caller wanting more sets it
// afterwards.
void NyomtatoBeallitasBetolt(report::Report& r, bool bizonylat) {
  report::PageSetup& s = r.setup;
  s.copies = 1;
  s.printer = Beall(QStringLiteral("Nyomtató"), QStringLiteral("Default"));
  s.tray = Beall(QStringLiteral("Tálca"), QStringLiteral("Default"));
  // Any stored value other than "0" turns on horizontal duplex; this setting never gives the
  // vertical kind.
  s.duplex = Beall(QStringLiteral("Duplex"), QStringLiteral("0")) != QLatin1String("0") ? report::Duplex::Horizontal
                                                                                       : report::Duplex::None;
  s.collate = true;
  const QString elo = bizonylat ? QStringLiteral("BIZONYLAT ") : QString();
  s.marginTop = BeallMm(elo + QStringLiteral("Margó felső"), QStringLiteral("8"));
  s.marginBottom = BeallMm(elo + QStringLiteral("Margó alsó"), QStringLiteral("8"));
  if (s.orientation == report::Orientation::Landscape) {
    s.marginLeft = BeallMm(QStringLiteral("Margó bal (FEKVO)"), QStringLiteral("8"));
    s.marginRight = BeallMm(QStringLiteral("Margó jobb (FEKVO)"), QStringLiteral("8"));
    s.paperHeight = BeallMm(QStringLiteral("Papir magassag (FEKVO)"), QStringLiteral("210"));
    s.paperWidth = BeallMm(QStringLiteral("Papir szelesseg (FEKVO)"), QStringLiteral("297"));
  } else {
    s.marginLeft = BeallMm(QStringLiteral("Margó bal (ALLO)"), QStringLiteral("7"));
    s.marginRight = BeallMm(QStringLiteral("Margó jobb (ALLO)"), QStringLiteral("7"));
    s.paperHeight = BeallMm(QStringLiteral("Papir magassag (ALLO)"), QStringLiteral("297"));
    s.paperWidth = BeallMm(QStringLiteral("Papir szelesseg (ALLO)"), QStringLiteral("210"));
  }
}

void PDFBeallitasok() {
  report::PdfOptions& o = Munkamenet().ExtraOptions1;
  o.embedFonts = Beall(QStringLiteral("PDF AutoEmbedFonts"), QStringLiteral("1")) == QLatin1String("1");
  const QString q = Beall(QStringLiteral("PDF quality"), QStringLiteral("108")).trimmed();
  // The quality is either the word DRAFT, in any letter case, or a resolution. DRAFT means 150
  // dpi, "200" means 200, and zero, a negative number or any other text gives 108.
  const bool vazlat = q.compare(QLatin1String("DRAFT"), Qt::CaseInsensitive) == 0;
  if (vazlat) {
    o.imageDpi = 150;
  } else {
    bool ok = false;
    const int dpi = q.toInt(&ok);
    o.imageDpi = ok && dpi > 0 ? dpi : 108;
  }
  // Rich text (remarks) goes into the PDF as text at every quality, so that it stays sharp and
  // can be searched and copied: the PDF writer draws it with its fonts and formatting. Pictures
  // of it are made only where the program prints texts as pictures on purpose (-KEPPDF), at
  // the resolution of the quality setting.
  o.richTextAsImage = !vazlat && Munkamenet().KepPDFKapcsolo;
}

namespace {
// The report to the PDF device and back to the screen: the file name is not kept on the report.
bool PdfIras(report::Report& r, const QString& fajl) {
  const report::Document d = r.layout();
  return report::writePdf(d, fajl, Munkamenet().ExtraOptions1);
}
}  // namespace

bool PDFMentes(report::Report& r, const QString& nev) {
  // The folder of the last PDF; the home folder stands in for the old default drive.
  QString mappa = Beall(QStringLiteral("PDF path"), QString());
  if (mappa.isEmpty() || !QDir(mappa).exists()) mappa = QDir::homePath() + '/';
  // Dots are taken out of the name so that the only one left starts the extension: "List 1.2" is
  // offered as "List 12.pdf".
  const QString javasolt = QString(nev).remove('.') + QStringLiteral(".pdf");
  const QString fajl = platform::DialogService::instance().saveFileName(
      QStringLiteral("PDF fájl nevének megadása"), QDir(mappa).filePath(javasolt),
      QStringLiteral("PDF fájlok (*.pdf)|*.pdf"));
  // Cancelling also returns false, but without a warning, so a caller cannot tell it from a failed
  // save by the result alone.
  if (fajl.isEmpty()) return false;
  const qsizetype per = fajl.lastIndexOf('/');
  // Stored before writing, so the next dialog starts in this folder even if the save fails. The
  // part kept ends with the slash.
  if (per >= 0) RegistryIr(1, kBeall, QStringLiteral("PDF path"), fajl.left(per + 1));
  if (!PdfIras(r, fajl)) {
    Figyelmeztetes(QStringLiteral("A PDF fájl mentése nem sikerült! Valószínűleg egy másik alkalmazás is kapcsolódik "
                                  "a fájlhoz, vagy nincs jogosultsága a mentéshez!"));
    return false;
  }
  // The file is already saved here, so a refusal or a failed opening still returns true.
  if (Kerdes(QStringLiteral("Szeretné most megnyitni a PDF dokumentumot?")) &&
      !QDesktopServices::openUrl(QUrl::fromLocalFile(fajl)))
    Figyelmeztetes(QStringLiteral("A PDF fájl megnyitása nem sikerült!\n") + fajl);
  return true;
}

// The folder is the argument, else the e-mail setting, else the temporary folder; the first that
// is not blank wins. The user is not asked, and an existing file of the same name is replaced.
bool PDFEmailhez(report::Report& r, const QString& mappaArg) {
  QString mappa = mappaArg.trimmed();
  if (mappa.isEmpty()) mappa = RegistryOlvas(1, QStringLiteral("E-mail"), QStringLiteral("Force temp path"), QString()).trimmed();
  if (mappa.isEmpty()) mappa = SajatTempMappa();
  if (!mappa.endsWith('/')) mappa += '/';
  const QString fajl = mappa + FajlnevTisztitas(r.documentName).remove('.') + QStringLiteral(".pdf");
  // The session holds the path during the write and loses it again on failure, so afterwards an
  // empty value means there is no file to attach.
  Munkamenet().UtolsoPDFFajl = fajl;
  // The earlier file goes first, so that a failed write is less likely to leave an old document
  // under the new path.
  QFile::remove(fajl);
  if (!PdfIras(r, fajl)) {
    Figyelmeztetes(QStringLiteral("A PDF fájl elkészítése nem sikerült! Valószínűleg egy másik alkalmazás is "
                                  "kapcsolódik a fájlhoz, vagy nincs jogosultsága a mentéshez!") +
                   '\n' + fajl);
    Munkamenet().UtolsoPDFFajl.clear();
    return false;
  }
  return true;
}

// Works in both directions, so the same call serves for showing a stored name and for storing a
// shown one; applying it twice gives the name back.
QString NyomtatoNevForditas(const QString& nev) {
  if (nev == QLatin1String("Default")) return QStringLiteral("Alapértelmezett");
  if (nev == QStringLiteral("Alapértelmezett")) return QStringLiteral("Default");
  return nev;
}

QStringList NullReportNyomtatok() {
  const QStringList nevek = report::printerNames();
  // "Default" is not offered alone: without an installed printer the list stays empty, which
  // callers can test.
  if (nevek.isEmpty()) return {};
  QStringList l{QStringLiteral("Default")};
  l << nevek;
  return l;
}

bool NincsNyomtato() { return report::printerNames().isEmpty(); }

bool NincsNyomtatoFigyelmeztetes() {
  if (!NincsNyomtato()) return false;
  Figyelmeztetes(QStringLiteral("Ez a funkció jelenleg nem használható, mert nincs nyomtató telepítve!"));
  return true;
}

// The twin takes a copy of the text, place and font at the time of the call, so call this after
// those are set and again when they change. Exactly one of the two elements is visible afterwards.
void KepPDFSzovegCsere(report::Element& szoveg, report::Element& iker) {
  if (!Munkamenet().KepPDFKapcsolo) {
    iker.visible = false;
    szoveg.visible = true;
    return;
  }
  iker.visible = true;
  // Escaping has to come before the line breaks are replaced, otherwise the inserted break tags
  // would themselves be escaped and printed as text.
  iker.html = szoveg.text.toHtmlEscaped().replace('\n', QStringLiteral("<br>"));
  // The twin starts 0.8 further left with the same width, so its right edge moves by 0.8 as well.
  iker.rect = QRectF(szoveg.rect.left() - 0.8, szoveg.rect.top(), szoveg.rect.width(), szoveg.rect.height());
  iker.font = szoveg.font;
  iker.stretch = szoveg.stretch;
  iker.shiftWith = szoveg.shiftWith;
  szoveg.visible = false;
}

// ---------------------------------------------------------------- the bridge

RiportDuplex MotorRiport::duplex() const {
  switch (r_.setup.duplex) {
    case report::Duplex::Horizontal:
      return RiportDuplex::Vizszintes;
    case report::Duplex::Vertical:
      return RiportDuplex::Fuggoleges;
    default:
      return RiportDuplex::Nincs;
  }
}

bool MotorRiport::nyomtat() {
  // Removes the reason left by an earlier attempt, so a filled text belongs to this print. The
  // report is laid out anew on each call, so changes made between two copies appear on paper.
  hiba.clear();
  return report::print(r_.layout(), oldalak, &hiba);
}

namespace {
// Holds a reference to the engine's element, so a font set here changes the report itself at once;
// the kind is fixed when the wrapper is made.
class Elem : public RiportSzovegElem {
 public:
  Elem(report::Element& e, RiportElemFajta f) : e_(e), f_(f) {}
  RiportElemFajta fajta() const override { return f_; }
  void betutipusBeallit(const QString& nev) override { e_.font.family = nev; }

 private:
  report::Element& e_;
  RiportElemFajta f_;
};

class Vonal : public RiportVonal {
 public:
  explicit Vonal(report::Element& e) : e_(e) {}
  QString nev() const override { return e_.name; }
  // Dotted, dashed and the like are drawn as designed: the frame rules leave them alone.
  RiportToll toll() const override {
    if (e_.penStyle == Qt::NoPen) return RiportToll::Atlatszo;
    return e_.penStyle == Qt::SolidLine ? RiportToll::Folytonos : RiportToll::Egyeb;
  }
  // RiportToll::Egyeb has no branch on purpose of the mapping: it stands for several pen styles,
  // so the element keeps the one it has.
  void tollBeallit(RiportToll t) override {
    if (t == RiportToll::Atlatszo)
      e_.penStyle = Qt::NoPen;
    else if (t == RiportToll::Folytonos)
      e_.penStyle = Qt::SolidLine;
  }
  RiportVonalHelyzet helyzet() const override {
    // Place is read from the geometry alone. Zero width means a vertical line, left of 100 the
    // left side: one at 0 is Bal, one at 190 is Jobb. Every other line counts as horizontal and is
    // Felso only when its top is below 1.
    if (e_.rect.width() == 0) return e_.rect.left() < 100 ? RiportVonalHelyzet::Bal : RiportVonalHelyzet::Jobb;
    return e_.rect.top() < 1 ? RiportVonalHelyzet::Felso : RiportVonalHelyzet::Also;
  }
  void lathatoBeallit(bool l) override { e_.visible = l; }
  void duplaBeallit(bool d) override { e_.doubleLine = d; }

 private:
  report::Element& e_;
};
}  // namespace

// Wraps each report and sorts its elements once. The wrappers keep references, so the reports and
// their elements must outlive this object, and no pointer in the list may be null. Elements added
// later are not seen.
MotorRiportAblak::MotorRiportAblak(std::vector<report::Report*> riportok) : r_(std::move(riportok)) {
  for (report::Report* r : r_) {
    riportok_.push_back(std::make_unique<MotorRiport>(*r));
    for (report::Element* e : r->allElements()) {
      if (e->kind == report::ElementKind::Line) {
        vonalak_.push_back(std::make_unique<Vonal>(*e));
        continue;
      }
      RiportElemFajta f = RiportElemFajta::Egyeb;
      // A text bound to a field is data and one without a field is a caption. The field is read
      // only now, so binding must be done before the window object is built.
      if (e->kind == report::ElementKind::Text) f = e->field.isEmpty() ? RiportElemFajta::Felirat : RiportElemFajta::AdatSzoveg;
      if (e->kind == report::ElementKind::RichText) f = RiportElemFajta::RichText;
      // Elements that are neither lines nor texts stay at Egyeb and get no wrapper, so the shared
      // routines never meet them.
      if (f != RiportElemFajta::Egyeb) elemek_.push_back(std::make_unique<Elem>(*e, f));
    }
  }
}

MotorRiportAblak::~MotorRiportAblak() = default;

// The list is built anew on each call, in the order the reports were given. The pointers stay
// owned by this object and must not be deleted or kept beyond its life; the two lists below follow
// the same rule.
QList<Riport*> MotorRiportAblak::riportok() {
  QList<Riport*> l;
  for (auto& r : riportok_) l << r.get();
  return l;
}
QList<RiportSzovegElem*> MotorRiportAblak::szovegElemek() {
  QList<RiportSzovegElem*> l;
  for (auto& e : elemek_) l << e.get();
  return l;
}
QList<RiportVonal*> MotorRiportAblak::vonalak() {
  QList<RiportVonal*> l;
  for (auto& v : vonalak_) l << v.get();
  return l;
}

namespace {
// Printed numbers follow the program's own rounding and mask rules.
const bool kSzamFormazas = [] {
  report::setNumberFormatter([](const QString& maszk, double ertek) { return MaszkosFormazas(maszk, ertek); });
  return true;
}();
}  // namespace
