#pragma once
// The base class of every window of the program. It owns the frame (header band, accent line,
// content, button bar) and does what every window does alike:
// - the lifecycle handlers, called in this order:
//     FormCreate   once, before the window is shown the first time (controls are built in the
//                  constructor; this is for work that needs the finished object)
//     FormShow     when the window opens (after the palette and the remembered size or position
//                  were applied)
//     FormActivate every time the window is shown
//     FormClose    when the window closes (after its size or position was remembered)
//     FormDestroy  right after FormClose: release what FormCreate took
//   A window opened again after it closed runs FormCreate ... FormDestroy again.
// - the palette of the run on the frame (SzinekBeallitasa);
// - size and position remembered under the window's object name (Elrendezes);
// - keys: Esc closes (Mégse), the confirming button's key (F10 by convention) clicks it, F1 opens
//   the help topic; Enter presses a focused button, and under the "Navigálás" = "Enter" setting
//   moves to the next control (on the field named by EnterMegerosit it clicks the confirming
//   button instead); otherwise Enter clicks the confirming button.
#include <QDialog>
#include <QKeySequence>
#include <QPointer>
#include <QString>
#include <QVBoxLayout>

class AblakKeret;
class QLabel;
class QPushButton;
class QWidget;

class TAblak : public QDialog {
  Q_OBJECT

 public:
  // What is remembered of the window between openings.
  enum class Elrendezes {
    Semmi,    // nothing
    Pozicio,  // its position for the rest of the run
    Meret,    // its size in the user's settings, and its position for the run
  };

  // objectName names the window in the remembered layout and in tests ("FelhasznalokForm").
  explicit TAblak(const QString& objectName, QWidget* parent = nullptr);
  ~TAblak() override;

  virtual void FormCreate() {}
  virtual void FormShow() {}
  virtual void FormActivate() {}
  virtual void FormClose() {}
  virtual void FormDestroy() {}
  // The palette of the run on the frame; windows with pictures or colours of their own extend it.
  virtual void SzinekBeallitasa();

  AblakKeret* Keret() const { return keret_; }
  // The content area: the window's own controls go into its layout.
  QWidget* Tartalom() const;
  QVBoxLayout* TartalomLayout() const;

  // Window title and header text.
  void Cim(const QString& cim);
  // The header picture, by its name in the picture library ("BigCegek").
  void FejlecKep(const QString& kepNev);
  // A button of the bar, right-aligned in the order added; the key is a real shortcut and
  // its label is part of the caption. `ikon` names a picture of the library (may be empty).
  QPushButton* Gomb(const QString& objektumNev, const QString& felirat, const QKeySequence& billentyu = QKeySequence(),
                    const QString& ikon = QString());
  // The button that confirms the window (Rendben, Mentés): Enter clicks it while Enter navigation
  // is off.
  void MegerositoGomb(QPushButton* gomb);
  QPushButton* MegerositoGomb() const { return megerosito_; }
  // Under Enter navigation, Enter on this field (the last one) confirms instead of moving on.
  void EnterMegerosit(QWidget* mezo);
  // The help topic of the window ("felhasznalok.htm"): F1 and the header's link open it.
  void SugoTemakor(const QString& temakor);
  const QString& SugoTemakor() const { return sugo_; }
  void AblakElrendezes(Elrendezes e) { elrendezes_ = e; }
  // Esc, "Mégse" and the window's close button ask this question (caption "Figyelem", No by
  // default) when the window's input differs from what it held when it opened (or when
  // BevitelRogzites last ran); empty: they never ask.
  void BezarasKerdes(const QString& kerdes) { bezarasKerdes_ = kerdes; }
  // Takes the window's input as it stands now as the unchanged state (after a save or an export
  // that keeps the window open).
  void BevitelRogzites();
  // The values of the window's input controls in one text, to compare two moments.
  QString BevitelAllapot() const;
  // Sizes the window to what its visible controls need (at least the given width), never beyond
  // the smallest screen the program supports.
  void TartalomhozMeretez(int minSzelesseg = 0);

  // Modal windows open through the dialog service (tests script them there).
  int exec() override;
  // Esc, "Mégse" and the close button: asks first when BezarasKerdes says so.
  void reject() override;

 protected:
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void done(int r) override;

 private:
  AblakKeret* keret_;
  QLabel* sugoLink_;
  QPointer<QPushButton> megerosito_;
  QPointer<QWidget> enterMegerosito_;
  QString sugo_;
  QString bezarasKerdes_;
  QString kezdoBevitel_;
  Elrendezes elrendezes_ = Elrendezes::Pozicio;
  bool letrehozva_ = false;
  bool nyitva_ = false;
};
