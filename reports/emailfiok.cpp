#include "reports/emailfiok.h"

#include "core/common.h"
#include "core/mainform_state.h"
#include "platform/settings/szovegkever.h"

namespace {
const QString kSzekcio = QStringLiteral("E-mail");

int szam(const QString& s, int alap) {
  bool ok = false;
  const int v = s.trimmed().toInt(&ok);
  return ok ? v : alap;
}
}  // namespace

QString CegUtotag() { return QStringLiteral(" CEG") + QString::number(Munkamenet().AktualisCegID); }

QString EmailBeallitas(const QString& nev, const QString& alapertek) {
  return RegistryOlvas(1, kSzekcio, nev + CegUtotag(), alapertek);
}

bool EmailBeallitasIr(const QString& nev, const QString& ertek) {
  return RegistryIr(1, kSzekcio, nev + CegUtotag(), ertek);
}

EmailFiok EmailFiokOlvasas() {
  EmailFiok f;
  f.Kiszolgalo = EmailBeallitas(QStringLiteral("Kiszolgáló"), QString());
  f.Felhasznalo = EmailBeallitas(QStringLiteral("Felhasználó"), QString());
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

QString HeloNevKeszites(const QString& szamitogepNev) {
  QString s;
  for (const QChar c : szamitogepNev.trimmed().toUpper())
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) s += c;
  return s;
}

QString EkezetekNelkul(const QString& szoveg) {
  static const QString ekezetes = QStringLiteral("ÁÉÍÓÖŐÚÜŰáéíóöőúüű");
  static const QString sima = QStringLiteral("AEIOOOUUUaeiooouuu");
  QString s = szoveg;
  for (QChar& c : s) {
    const qsizetype i = ekezetes.indexOf(c);
    if (i >= 0) c = sima.at(i);
  }
  return s;
}
