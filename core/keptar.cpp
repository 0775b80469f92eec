/*
 * Gives the program its icons by picture name. The constructor registers the built-in resources
 * and the icon folders, then turns the table into a map: an own picture, a theme icon, or a drawn
 * glyph when neither yields an image. Later lookups read that map, while the pixel size follows
 * from the name alone. The shared instance is a widget, so the QApplication must exist before
 * KepTar is first called.
 */
#include "core/keptar.h"

#include <QFont>
#include <QPainter>

namespace {

// A value of ikon that begins with ':' is a resource path, other text is a theme icon name. nev is
// the lookup key and is case-sensitive.
struct KepBejegyzes {
  const char* nev;
  const char* ikon;  // nullptr: a drawn glyph
};

// Every picture of the library, in its order, with the Breeze icon that shows the same thing.
const KepBejegyzes kKepek[] = {
    {"Elozo", "go-previous"}, {"Kovetkezo", "go-next"}, {"Frissit", "view-refresh"}, {"Modosit", "document-edit"},
    {"Nyomtatas", "document-print"}, {"Rendben", "dialog-ok"}, {"BigPartnerek", "system-users"},
    {"Szures", "view-filter"}, {"Torles", "edit-delete"}, {"Uj", "document-new"}, {"MenuKep", "open-menu-symbolic"},
    {"SMKereses", "edit-find"}, {"BigSzures", "view-filter"}, {"SzuresKi", "edit-clear"}, {"BigNyomtat", "document-print"},
    {"BigElokep", "document-preview"}, {"ElsoOldal", "go-first"}, {"ElozoOldal", "go-previous"},
    {"KovetkezoOldal", "go-next"}, {"UtolsoOldal", "go-last"}, {"igazitszel", "zoom-fit-width"},
    {"igazithossz", "zoom-fit-height"}, {"nagyit", "zoom-in"}, {"kicsinyit", "zoom-out"}, {"pdf", "application-pdf"},
    {"ComboClear", "edit-clear"}, {"BigTermekek", "package"}, {"Masolas", "edit-copy"},
    {"BigXlsImport", "document-import"}, {"Xlskep", "x-office-spreadsheet"}, {"SMPartnernyilv", "system-users"},
    {"blueelokep", "document-preview"}, {"SMtermekek", "package"}, {"BigBizonylatLeker", "document-open"},
    {"BigVisszajaro", "view-refresh"}, {"SMEmail", "mail-message-new"}, {"BigKiegyenlit", "wallet-open"},
    {"Kiegyenlit", "wallet-open"}, {"BoritekLA4", nullptr}, {"BoritekLC5", nullptr}, {"BoritekLC6", nullptr},
    {"BoritekLC65", nullptr}, {"BigBoritekcimzes", "mail-send"}, {"bizonylatleker", "document-open"},
    {"BigForgalmiKimut", "office-chart-bar"}, {"BigCimAdatokBlue", "user-identity"},
    {"BigAltBeallBlue", "preferences-system"}, {"BigKezeles", "configure"}, {"BigSzinek", "preferences-desktop-color"},
    {"BigCegek", "view-list-details"}, {"BigBejelentkezes", "dialog-password"}, {"TeljesJog", "object-unlocked"},
    {"Szamla", "view-financial-list"}, {"ForgalmiKimut", "office-chart-bar"}, {"TorzsKarb", "document-properties"},
    {"BigTorzsKarb", "document-properties"}, {"Ikon", ":/kepek/brenvik.svg"}, {"cegmentes", "document-save"},
    {"cegtoltes", "document-open"}, {"smhelp16", "help-contents"}, {"BigUj", "document-new"},
    {"BigModosit", "document-edit"}, {"BigAtAfazas", "tools-wizard"}, {"smnaptar", "view-calendar"},
    {"SMlock", "object-locked"}, {"SMUnlock", "object-unlocked"}, {"BigKilep", "application-exit"},
    {"Sablonok", "document-multiple"}, {"BigEmail", "mail-message-new"}, {"BigSablonok", "document-multiple"},
    {"Felretesz", "archive-insert"}, {"GrafikonMent", "document-save"}, {"GrafikonNezet", "office-chart-line"},
    {"smGrafAlMenu", "office-chart-pie"}, {"BigGrafikon", "office-chart-bar"}, {"BigFeladas", "document-export"},
    {"SMAlairas", "document-sign"}, {"Email", "mail-message-new"}, {"sminfo", "dialog-information"},
    {"bejelentkezes", "dialog-password"}, {"Partnerek", "system-users"}, {"Termekek", "package"},
    {"beallitasok", "configure"}, {"Megse", "dialog-cancel"}, {"Kilep", "application-exit"},
    {"BigBeallitasok", "configure"}, {"orangeelokep", "document-preview"}, {"BlueNyomtatas", "document-print"},
    {"BigSzamlaSetBlue", "view-financial-list"}, {"BigCimAdatok", "user-identity"},
    {"BigAltBeall", "preferences-system"}, {"BigSzamla", "view-financial-list"}, {"Bluebeallitasok", "configure"},
    {"FontFelkover", "format-text-bold"}, {"FontDolt", "format-text-italic"}, {"FontAlahuzott", "format-text-underline"},
    {"FontAthuzott", "format-text-strikethrough"}, {"IgazitasBalra", "format-justify-left"},
    {"IgazitasKozepre", "format-justify-center"}, {"IgazitasJobbra", "format-justify-right"},
    {"FontSzin", "format-text-color"}, {"VagolapKivag", "edit-cut"}, {"VagolapMasolas", "edit-copy"},
    {"VagolapPaste", "edit-paste"}, {"GreenNyomtatas", "document-print"}, {"GreenKovetkezo", "go-next"},
    {"GreenGrayRendben", "dialog-ok"}, {"smuj", "document-new"}, {"BigSzamlaSet", "view-financial-list"},
    {"Jogosultsagok", "user-group-properties"}, {"BigJogosultsagok", "user-group-properties"},
    {"MainImageClose", "window-close"}, {"Homokora", "chronometer"}, {"Rendben20", "dialog-ok"},
    {"Megse20", "dialog-cancel"}, {"BigIgazolas", "view-pim-tasks"},
};

// A plain glyph: a rounded square in the accent colour with the picture's own letters.
QIcon rajzoltKep(const QString& nev) {
  QString betuk;
  // mid(8) cuts off "BoritekL", so BoritekLC65 gives C65. Other names fall through to their first
  // letter as a capital.
  if (nev.startsWith(QLatin1String("Boritek"))) betuk = nev.mid(8);  // the envelope size: A4, C5, C6, C65
  if (betuk.isEmpty()) betuk = nev.left(1).toUpper();
  QIcon icon;
  // These are the three sizes Meret can return, so Kep finds a glyph drawn for its size and need
  // not scale one.
  for (int size : {16, 24, 48}) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0xFF, 0x80, 0x00));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 6.0, size / 6.0);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    // Several letters need a smaller font to fit the square: at 16 pixels one letter gets 10,
    // while C65 gets 6.67 cut to 6, which is also the lower limit.
    f.setPixelSize(qMax(6, int(size / (betuk.size() > 1 ? 2.4 : 1.6))));
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, betuk);
    // The painter must let go of the pixmap before it is handed to the icon.
    p.end();
    icon.addPixmap(pm);
  }
  return icon;
}

}  // namespace

const QStringList& TKepTarForm::KepNevek() {
  // Filled once and kept for the life of the program, so the returned reference stays valid.
  static const QStringList nevek = [] {
    QStringList l;
    for (const KepBejegyzes& k : kKepek) l << QString::fromLatin1(k.nev);
    return l;
  }();
  return nevek;
}

// An empty result has two meanings: the name is unknown, or its picture is a drawn glyph. For
// "Ikon" the result is a resource path and not a theme name.
QString TKepTarForm::TemaIkon(const QString& nev) {
  for (const KepBejegyzes& k : kKepek)
    if (nev == QLatin1String(k.nev)) return k.ikon ? QString::fromLatin1(k.ikon) : QString();
  return QString();
}

// The program's own pictures lie in the resource file of the database scripts.
static void SajatKepek() { Q_INIT_RESOURCE(scripts); }

TKepTarForm::TKepTarForm(QWidget* parent) : QDialog(parent) {
  // Has to run before the loop below opens the ':' paths; resources linked in from a static
  // library are not registered by themselves.
  SajatKepek();
  setObjectName(QStringLiteral("KepTarForm"));
  // Some platforms (offscreen, minimal) know no icon folders: add the system's own.
  QStringList utak = QIcon::themeSearchPaths();
  // A colon-separated list: the entry /usr/share adds /usr/share/icons, unless that folder is
  // already searched. The default applies when the variable is not set.
  const QString xdg = qEnvironmentVariable("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
  for (const QString& d : xdg.split(':', Qt::SkipEmptyParts))
    if (!utak.contains(d + QStringLiteral("/icons"))) utak << d + QStringLiteral("/icons");
  QIcon::setThemeSearchPaths(utak);
  // Comes after the search paths, because hasThemeIcon looks into them. "document-new" is the
  // probe: a theme that cannot supply it is replaced by breeze.
  if (QIcon::themeName().isEmpty() || !QIcon::hasThemeIcon(QStringLiteral("document-new")))
    QIcon::setThemeName(QStringLiteral("breeze"));
  for (const KepBejegyzes& k : kKepek) {
    const QString nev = QString::fromLatin1(k.nev);
    QIcon icon;
    if (k.ikon && k.ikon[0] == ':')
      icon = QIcon(QString::fromLatin1(k.ikon));  // a picture of the program's own
    else if (k.ikon)
      icon = QIcon::fromTheme(QString::fromLatin1(k.ikon));
    // An icon can exist and still yield no image, so the pixmap is tested too. Entries with
    // nullptr arrive here with a null icon. Thus the names of the table always get something
    // visible.
    if (icon.isNull() || icon.pixmap(16).isNull()) icon = rajzoltKep(nev);
    ikonok_.insert(nev, icon);
  }
}

bool TKepTarForm::Letezik(const QString& nev) const { return ikonok_.contains(nev); }

// An unknown name gives a null icon, and Kep then an empty pixmap, without any message; Letezik
// tells beforehand whether the name is known.
QIcon TKepTarForm::Ikon(const QString& nev) const { return ikonok_.value(nev); }

// BigUj gives 48, smuj and Rendben20 give 16, Uj gives 24. "Big" must match in case, "SM" need
// not. The table is not consulted, so a new picture gets its size by the choice of its name.
int TKepTarForm::Meret(const QString& nev) {
  if (nev.startsWith(QLatin1String("Big"))) return 48;
  if (nev.startsWith(QLatin1String("SM"), Qt::CaseInsensitive) || nev.endsWith(QLatin1String("20"))) return 16;
  return 24;
}

QPixmap TKepTarForm::Kep(const QString& nev) const {
  const int m = Meret(nev);
  return Ikon(nev).pixmap(m, m);
}

TKepTarForm& KepTar() {
  // Created at the first call and deliberately held by pointer: no destructor runs at exit, when
  // the QApplication may already be gone.
  static TKepTarForm* tar = new TKepTarForm();
  return *tar;
}
