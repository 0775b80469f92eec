/*
 * Keeps the mail account, the address checks and the default look of a mail body on top of the
 * settings store. Account values are named with the current company's suffix, so each company has
 * its own, while the look is stored without it and shared by the companies. The suffix is built
 * anew on each call, so a change of company takes effect at the next read or write. The address
 * check writes the field's text back in the one form that its split relies on.
 */
#include "reports/emailfiok.h"

#include <QLineEdit>
#include <QTextCursor>
#include <QTextEdit>
#include <QRegularExpression>

#include "core/common.h"
#include "core/mainform_state.h"
#include "platform/mail/smtp.h"
#include "platform/settings/szovegkever.h"

namespace {
const QString kSzekcio = QStringLiteral("E-mail");
// The number the settings have always held for the automatic window-text colour.
constexpr qint64 kAutomatikusSzin = -16777208;

// Parses the trimmed text as a whole number; empty or non-numeric text gives `alap`. Zero and
// negative numbers pass as they are, so range checks stay with the caller.
int szam(const QString& s, int alap) {
  bool ok = false;
  const int v = s.trimmed().toInt(&ok);
  return ok ? v : alap;
}
}  // namespace

// The blank belongs to the stored name: for company 3 the port is kept as "Port CEG3".
QString CegUtotag() { return QStringLiteral(" CEG") + QString::number(Munkamenet().AktualisCegID); }

QString EmailBeallitas(const QString& nev, const QString& alapertek) {
  return RegistryOlvas(1, kSzekcio, nev + CegUtotag(), alapertek);
}

bool EmailBeallitasIr(const QString& nev, const QString& ertek) {
  return RegistryIr(1, kSzekcio, nev + CegUtotag(), ertek);
}

// A value missing from the settings falls back to the default in its line. A switch counts as on
// only when the text is exactly "1".
EmailFiok EmailFiokOlvasas() {
  EmailFiok f;
  f.Kiszolgalo = EmailBeallitas(QStringLiteral("Kiszolgáló"), QString());
  f.Felhasznalo = EmailBeallitas(QStringLiteral("Felhasználó"), QString());
  // The stored form is kept beside the readable one: the direct sender uses Jelszo, the relay's
  // job file takes JelszoKevert.
  f.JelszoKevert = EmailBeallitas(QStringLiteral("Jelszó"), QString());
  f.Jelszo = platform::szovegVisszaallit(f.JelszoKevert);
  f.Port = szam(EmailBeallitas(QStringLiteral("Port"), QStringLiteral("25")), 25);
  f.Hitelesites = EmailBeallitas(QStringLiteral("Hitelesítés"), QStringLiteral("1")) == QLatin1String("1");
  f.SSL = EmailBeallitas(QStringLiteral("SSL"), QStringLiteral("0")) == QLatin1String("1");
  f.TLSMode = EmailBeallitas(QStringLiteral("TLSMODE"), QStringLiteral("0")) == QLatin1String("1");
  f.Kodolas = EmailBeallitas(QStringLiteral("Kódolás"), QStringLiteral("ISO-8859-2 (Latin-2/közép-európai, magyar)"));
  f.FeladoEmail = EmailBeallitas(QStringLiteral("Feladó e-mail"), QString());
  f.FeladoNev = EmailBeallitas(QStringLiteral("Feladó neve"), QString());
  f.BoundIP = EmailBeallitas(QStringLiteral("BoundIP"), QString());
  f.BoundPort = szam(EmailBeallitas(QStringLiteral("BoundPort"), QStringLiteral("0")), 0);
  f.HeloName = EmailBeallitas(QStringLiteral("HeloName"), HeloNevKeszites(Munkamenet().Szamitogepnev));
  f.TimeOutMp = szam(EmailBeallitas(QStringLiteral("Timeout"), QStringLiteral("20")), 20);
  f.UseEhlo = EmailBeallitas(QStringLiteral("UseEhlo"), QStringLiteral("1")) == QLatin1String("1");
  return f;
}

// "pc-01.iroda" becomes "PC01IRODA". Accented letters are dropped, not replaced, and a name with
// no usable character gives an empty string.
QString HeloNevKeszites(const QString& szamitogepNev) {
  QString s;
  for (const QChar c : szamitogepNev.trimmed().toUpper())
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) s += c;
  return s;
}

QString EkezetekNelkul(const QString& szoveg) {
  // The two strings run in parallel: "ő" stands at index 14 of the first and becomes the "o" at
  // index 14 of the second. Both must keep the same length and order.
  static const QString ekezetes = QStringLiteral("ÁÉÍÓÖŐÚÜŰáéíóöőúüű");
  static const QString sima = QStringLiteral("AEIOOOUUUaeiooouuu");
  QString s = szoveg;
  for (QChar& c : s) {
    const qsizetype i = ekezetes.indexOf(c);
    if (i >= 0) c = sima.at(i);
  }
  return s;
}

bool EmailCimFormaOk(const QString& cim) {
  if (cim.size() < 6 || cim.indexOf('@') < 1) return false;
  for (const char* tiltott : {"..", ",", ".@", "@-", "@@", ".-", " "})
    if (cim.contains(QLatin1String(tiltott))) return false;
  return platform::mail::plainAddress(cim);
}

bool EmailCimEllenorzesOk(QLineEdit* mezo, QStringList* lista) {
  lista->clear();
  QString s = mezo->text();
  // Blanks go first, so that the ", " put in below is the only one in the text and the split finds
  // exact borders: "x ;y" becomes "x, y" and two entries. A separator at the end leaves an empty
  // entry, which fails the length test.
  s.remove(QRegularExpression(QStringLiteral("\\s")));
  if (s.isEmpty()) {
    mezo->setText(s);
    return true;
  }
  s.replace(';', ',');
  s.replace(',', QLatin1String(", "));
  mezo->setText(s);
  const QStringList cimek = s.split(QLatin1String(", "));
  bool ok = true;
  for (const QString& c : cimek) ok = ok && EmailCimFormaOk(c);
  if (!ok) {
    mezo->setFocus();
    Figyelmeztetes(QStringLiteral("Kérem, hogy a mezőbe csak valós e-mail címet adjon meg!\nTöbb e-mail cím esetén "
                                  "vesszővel vagy pontosvesszővel válassza el a címeket!"));
    return false;
  }
  *lista = cimek;
  return true;
}

void AlapStilusBetoltese(QTextEdit* szerkeszto) {
  const QString sz = QStringLiteral("E-mail");
  QFont font(RegistryOlvas(1, sz, QStringLiteral("FontName"), QStringLiteral("Tahoma")));
  bool ok = false;
  const int meret = RegistryOlvas(1, sz, QStringLiteral("FontSize"), QStringLiteral("10")).toInt(&ok);
  font.setPointSize(ok && meret > 0 ? meret : 10);
  szerkeszto->document()->setDefaultFont(font);
  QTextCharFormat f;
  f.setFontFamilies({font.family()});
  f.setFontPointSize(font.pointSize());
  f.setFontWeight(RegistryOlvas(1, sz, QStringLiteral("FontBold"), QStringLiteral("0")) == QLatin1String("1")
                      ? QFont::Bold
                      : QFont::Normal);
  f.setFontItalic(RegistryOlvas(1, sz, QStringLiteral("FontItalic"), QStringLiteral("0")) == QLatin1String("1"));
  const QString szin = RegistryOlvas(1, sz, QStringLiteral("FontColor"), QString::number(kAutomatikusSzin));
  bool szinOk = false;
  const qint64 szam = szin.toLongLong(&szinOk);
  // the number holds red in its lowest byte, then green and blue; any other number (the system's
  // window-text colour) is the automatic colour
  if (szinOk && szam >= 0 && szam <= 0xFFFFFF) f.setForeground(QColor(int(szam & 0xFF), int((szam >> 8) & 0xFF), int((szam >> 16) & 0xFF)));
  // Text already in the document gets the format through the cursor; the editor's current format
  // then covers what is typed next, which matters when the document is empty.
  QTextCursor c(szerkeszto->document());
  c.select(QTextCursor::Document);
  c.mergeCharFormat(f);
  szerkeszto->setCurrentCharFormat(f);
}

void AlapStilusMentese(QTextEdit* szerkeszto) {
  QTextCursor c(szerkeszto->document());
  // A cursor reports the format of the character before it, so position 1 reads the first
  // character. An empty document has a character count of 1, which gives position 0.
  c.setPosition(qMin(1, szerkeszto->document()->characterCount() - 1));
  const QTextCharFormat f = c.charFormat();
  const QString sz = QStringLiteral("E-mail");
  const QStringList fam = f.fontFamilies().toStringList();
  RegistryIr(1, sz, QStringLiteral("FontName"),
             !fam.isEmpty() && !fam.first().isEmpty() ? fam.first() : szerkeszto->document()->defaultFont().family());
  const double pt = f.fontPointSize() > 0 ? f.fontPointSize() : szerkeszto->document()->defaultFont().pointSizeF();
  RegistryIr(1, sz, QStringLiteral("FontSize"), QString::number(qRound(pt)));
  if (f.foreground().style() == Qt::NoBrush) {
    RegistryIr(1, sz, QStringLiteral("FontColor"), QString::number(kAutomatikusSzin));
  } else {
    const QColor szin = f.foreground().color();
    // Packed as AlapStilusBetoltese unpacks it: red 255, green 128 and blue 0 give 255 + 128 * 256
    // = 33023.
    RegistryIr(1, sz, QStringLiteral("FontColor"),
               QString::number(uint(szin.red()) | (uint(szin.green()) << 8) | (uint(szin.blue()) << 16)));
  }
  RegistryIr(1, sz, QStringLiteral("FontBold"), LogikaiSzoveg(f.fontWeight() > QFont::Medium));
  RegistryIr(1, sz, QStringLiteral("FontItalic"), LogikaiSzoveg(f.fontItalic()));
}

// Built on the first call and kept until the program ends, so the reference stays valid. A macro
// added here also needs its value in TEmailKuldesForm::MakrokFelismerese, or the mail goes out
// with the raw macro text.
const QList<QPair<QString, QString>>& MakroLista() {
  static const QList<QPair<QString, QString>> l = {
      {"Aktuális dátum", "#MAKRO.DATUM"},
      {"Aktuális dátum és idő", "#MAKRO.RENDSZERIDO"},
      {"Bizonylat sorszáma", "#MAKRO.BIZONYLATSZAM"},
      {"Cég neve", "#MAKRO.CEGNEV"},
      {"Címzett (kapcsolattartó) neve", "#MAKRO.CIMZETT"},
      {"Felhasználó neve", "#MAKRO.FELHASZNALO"},
      {"Fizetendő végösszeg", "#MAKRO.FIZETENDO"},
      {"Fizetési határidő", "#MAKRO.FIZHATARIDO"},
      {"Fizetési mód", "#MAKRO.FIZMOD"},
  };
  return l;
}
