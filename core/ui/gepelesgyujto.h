#pragma once
// Keys typed into a field that opens a picker with the typed text. A modal window drops the keys
// that reach the window it blocks before it has the focus itself, and a picker takes a moment to
// read its rows: opened at the first key, it would miss what a fast typist typed meanwhile and
// open on the wrong row. So the keys are gathered here, shown at the field, and the picker opens
// once the typing pauses or at Enter, with all of them.
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

class QKeyEvent;
class QWidget;

class TGepelesGyujto : public QObject {
 public:
  TGepelesGyujto(QWidget* mezo, std::function<void(const QString&)> nyitas, int szunetMs = 350);

  // A key on the field that opens the picker: a printable one is gathered; while keys are
  // gathered, Enter (or any key that moves on) opens the picker at once, Backspace takes the
  // last one back and Esc drops them. False for a key it leaves to the field.
  bool Billentyu(QKeyEvent* k);
  bool Gyujt() const { return !szoveg_.isEmpty(); }
  const QString& Szoveg() const { return szoveg_; }
  // Opens the picker now with what was gathered; nothing gathered: nothing happens.
  void Most();
  // The picker opens by another way (its key or button): it takes the gathered keys when it
  // brings no text of its own, and the pause opens nothing more.
  QString Atvetel(const QString& sajat);
  void Elvet();

 private:
  void mutat();
  QWidget* mezo_;
  std::function<void(const QString&)> nyitas_;
  QTimer szunet_;
  QString szoveg_;
};
