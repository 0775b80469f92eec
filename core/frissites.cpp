/*
 * Looks for a newer program version on the update site, shows the maker's system messages and, if
 * the user agrees, starts the installer. FrissitesKereses downloads a text file, goes through it
 * line by line and gathers the version, its changes and the messages; installing waits until the
 * loop has ended. Telepites then fetches the package with its signature, and starts the installer
 * only if the signature verifies. FrissitesKornyezet carries the program's path and build and
 * optional replacements for opening pages, starting programs and reading company settings.
 */
#include "core/frissites.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCursor>
#include <QGuiApplication>
#include <QProcess>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <optional>

#include "core/common.h"
#include "core/common_sugo.h"
#include "core/dmunit.h"
#include "core/mainform_state.h"
#include "platform/crypto/crypto.h"
#include "platform/process/helperrun.h"

namespace {

const QString kSzakasz = QStringLiteral("Frissítés");
const QString kInfoFajl = QStringLiteral("!fajlinfo.txt");
const QString kCR = QStringLiteral("\r");

class HomokoraKurzor {
 public:
  HomokoraKurzor() {
    // Without a GUI application there is no cursor to change, and be_ stays false.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
      QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
      be_ = true;
    }
  }
  ~HomokoraKurzor() { Vissza(); }
  // Can be called early and again by the destructor: be_ makes sure that the one override set here
  // is taken off Qt's cursor stack once.
  void Vissza() {
    if (be_) QGuiApplication::restoreOverrideCursor();
    be_ = false;
  }

 private:
  bool be_ = false;
};

// Downloads an address into a file with webget; success is the file being there afterwards.
bool Letoltes(const FrissitesKornyezet& k, const QString& cim, const QString& fajl) {
  // An older file has to go first, because the file's existence is what proves the download.
  FajlTorles(fajl);
  const platform::HelperRun r =
      platform::runHelper(k.programUtvonal, QStringLiteral("webget"),
                          {QStringLiteral("file:") + fajl, QStringLiteral("url:") + cim}, fajl, 0);
  return r.started() && QFileInfo::exists(fajl);
}

// Only web pages are opened: an address of the information file could name anything else.
bool WebOldal(const FrissitesKornyezet& k, const QString& cim) {
  const QUrl url = WebCim(cim);
  if (url.isEmpty()) return false;
  return k.megnyito ? k.megnyito(url) : WebOldalMegnyitas(cim);
}

// A field of a system message line: up to the next "|"; what follows the last "|" reads as empty.
QString Mezo(const QStringList& reszek, int i) { return i < reszek.size() - 1 ? reszek.at(i) : QString(); }

// Gives no value for text that is not wholly a number: " 12 " gives 12, while "" and "12a" give
// nothing. Callers can so tell a faulty line from a real 0.
std::optional<int> Szam(const QString& s) {
  bool ok = false;
  const int v = s.trimmed().toInt(&ok);
  if (!ok) return std::nullopt;
  return v;
}

// Conditions are marks searched for anywhere in the text, and all those present must hold; an
// empty text passes. "ESZAMLA_1" needs an invoicing mode other than PAPER and "NAVBEKOT_0" an
// empty NAVONLINE-USER, so both together need both.
bool FeltetelekTeljesulnek(const FrissitesKornyezet& k, const QString& feltetelek) {
  auto beallitas = [&](const QString& kulcs, const QString& alap) {
    return k.cegBeallitas ? k.cegBeallitas(kulcs, alap) : BeallitasOlvas(kulcs, alap);
  };
  const bool papir = beallitas(QStringLiteral("Szamlazasi mod"), QStringLiteral("PAPER")) == QLatin1String("PAPER");
  const bool navBekotve = !beallitas(QStringLiteral("NAVONLINE-USER"), QString()).isEmpty();
  if (feltetelek.contains(QLatin1String("ESZAMLA_1")) && papir) return false;
  if (feltetelek.contains(QLatin1String("ESZAMLA_0")) && !papir) return false;
  if (feltetelek.contains(QLatin1String("NAVBEKOT_1")) && !navBekotve) return false;
  if (feltetelek.contains(QLatin1String("NAVBEKOT_0")) && navBekotve) return false;
  return true;
}

QByteArray EllenorzoKulcs() {
  // The maker can name another key file in the machine settings (a new key, or a test's own).
  const QString fajl = RegistryOlvas(0, kSzakasz, QStringLiteral("Ellenőrző kulcs"), QString());
  QFile f(fajl.isEmpty() ? QStringLiteral(":/kulcsok/frissites.pem") : fajl);
  // An unreadable key file gives an empty key, which is passed on to the verification.
  if (!f.open(QIODevice::ReadOnly)) return QByteArray();
  return f.readAll();
}

bool AlairasErvenyes(const QString& csomag, const QString& alairas) {
  QFile c(csomag), a(alairas);
  if (!c.open(QIODevice::ReadOnly) || !a.open(QIODevice::ReadOnly)) return false;
  QByteArray sig = a.readAll();
  // An Ed25519 signature is 64 bytes long. A file of another size is taken as base64 text, and
  // becomes an empty signature if it cannot be decoded.
  if (sig.size() != 64) sig = crypto::base64Decode(sig.trimmed()).value_or(QByteArray());
  return crypto::ed25519Verify(EllenorzoKulcs(), c.readAll(), sig);
}

// Downloads, verifies and starts the package of version v. False: the check failed.
bool Telepites(const FrissitesKornyezet& k, const QString& v) {
  HomokoraKurzor kurzor;
  // Package and signature share a temporary folder that is deleted on every return, except after a
  // successful start.
  QTemporaryDir mappa(QDir(TempUtvonal()).filePath(QStringLiteral("brenvik-frissites-XXXXXX")));
  if (!mappa.isValid()) return false;
  const QString nev = FrissitesCsomagNev(v);
  const QString csomag = mappa.filePath(nev);
  const QString alairas = csomag + QStringLiteral(".sig");
  if (!Letoltes(k, FrissitesiWebhely() + '/' + nev, csomag)) return false;
  if (!Letoltes(k, FrissitesiWebhely() + '/' + nev + QStringLiteral(".sig"), alairas) ||
      !AlairasErvenyes(csomag, alairas)) {
    // The wait cursor is taken off before the message; its destructor then has nothing left to
    // restore.
    kurzor.Vissza();
    Figyelmeztetes(QStringLiteral("A letöltött frissítés aláírása hiányzik vagy nem a program gyártójától származik,") + kCR +
                   QStringLiteral("ezért a program nem telepíti."));
    return false;
  }
  // The command is split into program and arguments, and the package path goes last: by default
  // "pkexec" is run with "apt-get", "install", "-y" and the path. A blank setting leaves no
  // program to start and counts as failure.
  QStringList parancs = QProcess::splitCommand(
      RegistryOlvas(0, kSzakasz, QStringLiteral("Telepítő parancs"), QStringLiteral("pkexec apt-get install -y")));
  if (parancs.isEmpty()) return false;
  const QString program = parancs.takeFirst();
  parancs << csomag;
  const bool indult = k.inditas ? k.inditas(program, parancs) : QProcess::startDetached(program, parancs);
  // The installer reads the package after the program has ended.
  if (indult) mappa.setAutoRemove(false);
  return indult;
}

}  // namespace

QString FrissitesiWebhely() {
  QString s = RegistryOlvas(0, kSzakasz, QStringLiteral("Webhely"), QStringLiteral("https://www.oskavel.hu/letoltes/frissitesek"));
  while (s.endsWith('/')) s.chop(1);
  return s;
}

QString GyartoHonlap() {
  QString s = RegistryOlvas(0, kSzakasz, QStringLiteral("Honlap"), QStringLiteral("https://www.oskavel.hu"));
  while (s.endsWith('/')) s.chop(1);
  return s;
}

QString FrissitesCsomagNev(const QString& verzio) {
  // Dots of the version become underscores: "2.1.0" gives "brenvik_frissites_2_1_0.deb". The copy
  // is needed as replace() changes its string in place.
  return QStringLiteral("brenvik_frissites_") + QString(verzio).replace('.', '_') + QStringLiteral(".deb");
}

// Sets just the path and the build. Where the hooks are empty, the real browser opener, process
// start and company settings are used.
FrissitesKornyezet ProgramFrissitesKornyezet() {
  FrissitesKornyezet k;
  k.programUtvonal = Munkamenet().ProgramUtvonal;
  k.programBuild = BuildSzam(Munkamenet().ProgramVerzio);
  return k;
}

// The flags act separately: frissites turns on the version and change lines, uzenetek the system
// messages. csendes holds back the "latest version" notice and the question after a failure, but
// not the offer of a new version.
FrissitesEredmeny FrissitesKereses(const FrissitesKornyezet& k, bool csendes, bool frissites, bool uzenetek) {
  // Built in place, as a copied cursor object would restore the cursor a second time. Being
  // optional, it can be ended before the questions appear.
  std::optional<HomokoraKurzor> kurzor(std::in_place);
  // The information file lives for one check only, in a folder of its own: the program folder
  // of an installed program is not the user's to write.
  QTemporaryDir mappa(QDir(TempUtvonal()).filePath(QStringLiteral("brenvik-info-XXXXXX")));
  const QString info = mappa.filePath(kInfoFajl);
  bool sikertelen = !mappa.isValid() || !Letoltes(k, FrissitesiWebhely() + '/' + kInfoFajl, info);
  bool telepitendo = false;
  QString v;

  QStringList sorok;
  if (!sikertelen) {
    QFile f(info);
    if (!f.open(QIODevice::ReadOnly)) {
      sikertelen = true;
    } else {
      // The file's text is in windows-1250; read as UTF-8, its accented letters would be lost.
      QStringDecoder dec("windows-1250");
      const QString szoveg = dec.decode(f.readAll());
      sorok = szoveg.split('\n');
    }
  }
  kurzor.reset();

  QString x;  // the changes of the newest version
  for (QString sor : sorok) {
    if (sikertelen || telepitendo) break;
    // Splitting at "\n" leaves the "\r" of Windows line ends, which would otherwise get into the
    // version and so into the package name.
    if (sor.endsWith('\r')) sor.chop(1);
    // The version is noted even with frissites off; a bare "1" without "|" does not count.
    if (KarakterElott(sor, '|') == QLatin1String("1") && sor.contains('|')) v = KarakterUtan(sor, '|');

    if (frissites && sor.startsWith(QLatin1String("DETAIL:"))) {
      const QString maradek = sor.mid(7);
      const std::optional<int> elso = Szam(KarakterElott(maradek, '|'));
      // A line without a valid number makes the whole check fail and ends the reading, here and
      // for the messages below.
      if (!elso) {
        sikertelen = true;
        break;
      }
      if (*elso != 1) continue;
      // In "DETAIL:1|date|text" the date is dropped and the text kept, with leftover bars removed
      // and "<br>" turned into line breaks. The line has to stand before the version line, whose
      // question uses x.
      const QString datumEsSzoveg = KarakterUtan(maradek, '|');
      x = KarakterUtan(datumEsSzoveg, '|');
      x.remove('|');
      x.replace(QStringLiteral("<br>"), kCR);
      continue;
    }

    if (frissites && sor.contains('|') && KarakterElott(sor, '|') == QLatin1String("1")) {
      // Only a higher build is offered; an equal or lower one counts as up to date.
      if (BuildSzam(v) > k.programBuild) {
        QString o = QStringLiteral("Már elérhető a program új verziója (") + v + ')';
        if (x.isEmpty())
          o += QStringLiteral("!") + kCR + kCR;
        else
          o += QStringLiteral(", mely az alábbi fejlesztéseket tartalmazza:") + kCR + kCR + x + kCR + kCR;
        if (Kerdes(o + QStringLiteral("Kívánja most feltelepíteni az új verziót?"), QStringLiteral("Frissítés"))) {
          Figyelmeztetes(
              QStringLiteral("Figyelem!") + kCR + kCR +
              QStringLiteral("Amennyiben a programot hálózatosan használja más felhasználókkal közösen, úgy nagyon fontos, "
                             "hogy a frissítést csak akkor telepítse, ha minden felhasználó, minden gépen bezárta a "
                             "programot! Több számítógép esetén a frissítést minden számítógépen el kell majd végezni!") +
              kCR + kCR +
              QStringLiteral("Értesítse most a többi felhasználót, hogy zárják be a programot, majd kattintson az OK gombra!"));
          if (Kerdes(QStringLiteral("Biztos benne, hogy minden gépén bezárták a programot és indulhat a telepítés?"),
                     QStringLiteral("Figyelem"))) {
            // Needs a yes to both questions. A no to the second one installs nothing, and the
            // reading goes on with the next line.
            telepitendo = true;
            break;
          }
        } else if (!Kerdes(QStringLiteral("Szeretné, hogy a program a jövőben is automatikusan értesítse Önt az új "
                                          "verziók megjelenéséről?"))) {
          RegistryIr(1, QStringLiteral("Beállítások"), QStringLiteral("Frissítések keresése"), QStringLiteral("0"));
        }
      } else if (!csendes) {
        Informacio(QStringLiteral("Jelenleg Ön a program legfrissebb verzióját használja!"));
      }
      continue;
    }

    if (uzenetek && sor.startsWith(QLatin1String("SYSMSG:"))) {
      // The text needs a closing "|": "1|100-200||7|address|text|" splits into seven parts, of
      // which Mezo reads 0 to 5, whereas without the last bar the text would read as empty.
      const QStringList r = sor.mid(7).split('|');
      const std::optional<int> elso = Szam(Mezo(r, 0));
      if (!elso) {
        sikertelen = true;
        break;
      }
      if (*elso != 1) continue;
      const QString tartomany = Mezo(r, 1);
      const std::optional<int> tol = Szam(KarakterElott(tartomany, '-'));
      const std::optional<int> ig = Szam(KarakterUtan(tartomany, '-'));
      const std::optional<int> n = Szam(Mezo(r, 3));
      if (!tol || !ig || !n) {
        sikertelen = true;
        break;
      }
      // Both ends of the range belong to it: with "100-200" build 200 gets the message and 201
      // does not.
      if (k.programBuild < *tol || k.programBuild > *ig) continue;
      if (!FeltetelekTeljesulnek(k, Mezo(r, 2))) continue;
      // Messages are remembered by their own number n. Answering no to seeing it again stores "1"
      // under this name, and later checks skip the message.
      const QString olvasott = QStringLiteral("Olvasott uzenet_") + QString::number(*n);
      if (RegistryOlvas(1, QStringLiteral("Rendszeruzenet"), olvasott, QStringLiteral("0")) != QLatin1String("0"))
        continue;
      const QString a = Mezo(r, 4).trimmed();
      QString doboz = Mezo(r, 5) + kCR + kCR;
      if (!a.isEmpty())
        doboz += QStringLiteral("Az üzenet elolvasása után a program fel fogja navigálni erre az oldalra:") + kCR + a + kCR + kCR;
      doboz += QStringLiteral("Szeretné, hogy ez az üzenet legközelebb is megjelenjen?");
      if (!Kerdes(doboz, QStringLiteral("Rendszerüzenet")))
        RegistryIr(1, QStringLiteral("Rendszeruzenet"), olvasott, QStringLiteral("1"));
      // The page is opened whichever answer was given, since the question was only about showing
      // the message again.
      if (!a.isEmpty() && !WebOldal(k, a))
        Figyelmeztetes(QStringLiteral("Az internet böngésző alkalmazás automatikus megnyitása nem sikerült!") + kCR +
                       QStringLiteral("Látogassa meg az alábbi linket:") + kCR + a);
    }
  }

  // A package that was not started turns the check into a failed one, so the download page is
  // offered below under the same conditions.
  if (!sikertelen && telepitendo) {
    if (Telepites(k, v)) return FrissitesEredmeny::TelepitoIndult;
    sikertelen = true;
  }
  if (sikertelen && !csendes && frissites &&
      Kerdes(QStringLiteral("Nem sikerült az Interneten keresztül történő kapcsolódás!") + kCR + kCR +
                 QStringLiteral("Kívánja megnyitni a frissítés letöltésére szolgáló weboldalt?"),
             QStringLiteral("Frissítés")))
    VerzioLetoltoOldalMegnyitasa(k);
  return sikertelen ? FrissitesEredmeny::Sikertelen : FrissitesEredmeny::Kesz;
}

// Asks the user to leave the program before updating, then opens the download page; if that fails,
// the home page address is shown to be visited by hand.
void VerzioLetoltoOldalMegnyitasa(const FrissitesKornyezet& k) {
  Figyelmeztetes(QStringLiteral("A frissítés telepítése előtt feltétlen lépjen ki a programból!"));
  if (!WebOldal(k, GyartoHonlap() + QStringLiteral("/frissites.php?programid=1")))
    Figyelmeztetes(QStringLiteral("Az internet böngésző alkalmazás automatikus megnyitása nem sikerült!") + kCR +
                   QStringLiteral("A frissítés letöltéséhez látogasson el honlapunkra:") + kCR + GyartoHonlap());
}
