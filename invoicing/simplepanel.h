#pragma once
// The closing panel of a document: asks whether to finish the invoice or certificate and offers
// printing and sending it by e-mail at once. The last choices are remembered per document kind.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "core/ui/ablak.h"

class TSimplePanelForm : public TAblak {
  Q_OBJECT

 public:
  explicit TSimplePanelForm(QWidget* parent = nullptr);

  // Set by the caller before showing.
  QString PanelNev = QStringLiteral("BizonylatZarPanel");
  QString HivoAblak;  // "SzamlaKiallitForm" or "TigkiallitForm"
  QString Opciok;     // "|ESZAMLA|", "|MODOSITASMODE|" or empty

  void FormShow() override;
  void RendbenActExecute();

  QLabel* KerdesLabel;
  QLabel* MegjegyzesLabel;
  QCheckBox* CBNyomtatasKell;
  QCheckBox* CBEmailKell;
  QPushButton* RendbenBtn;
  QPushButton* MegseBtn;

 private:
  bool tig() const;
  bool eszamla() const;
  QString ertekNev(const QString& doboz) const;
};
