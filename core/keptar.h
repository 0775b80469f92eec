#pragma once
// The picture library: a form that is never shown and holds the named pictures that every
// window copies onto its buttons and headers. The pictures are icons of the Breeze theme;
// a name without a fitting icon gets a plain drawn glyph.
#include <QDialog>
#include <QIcon>
#include <QMap>
#include <QPixmap>
#include <QStringList>

class TKepTarForm : public QDialog {
  Q_OBJECT

 public:
  explicit TKepTarForm(QWidget* parent = nullptr);
  // The 116 picture names in the library's order.
  static const QStringList& KepNevek();
  // The theme icon behind a picture name; empty when the name has a drawn glyph.
  static QString TemaIkon(const QString& nev);
  bool Letezik(const QString& nev) const;
  // Never empty for a name of the library; an empty icon for an unknown name.
  QIcon Ikon(const QString& nev) const;
  // Header pictures ("Big...") are 48 pixels, the small ones 16, the rest 24.
  QPixmap Kep(const QString& nev) const;
  static int Meret(const QString& nev);

 private:
  QMap<QString, QIcon> ikonok_;
};

// The one picture library of the run (created on first use).
TKepTarForm& KepTar();
