/*
 * Keeps the one registered e-mail opener and forwards sends to it, or returns false.
 */
#include "core/emailatadas.h"

namespace {
EmailKuldo& kuldo() {
  static EmailKuldo k;
  return k;
}
}  // namespace

void EmailKuldoRegisztral(EmailKuldo k) { kuldo() = std::move(k); }

bool EmailKuldes(const EmailKuldesAdatok& adatok) { return kuldo() ? kuldo()(adatok) : false; }
