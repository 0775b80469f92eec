#pragma once
// The main window's e-mail routine: what a caller (invoice, draft, certificate, general mail)
// hands to the e-mail window. The window lives in a later subsystem; it registers the routine
// that opens it, so callers need only this header.
#include <QString>
#include <functional>

struct EmailKuldesAdatok {
  int PartnerAzonosito = 0;
  QString CimzettCim;
  QString Kapcsolattarto;
  QString PartnerCegnev;
  QString Hely;
  QString Targy;
  QString Melleklet;  // path of the file to attach; empty: none
  QString BizonylatSzam;
  QString FizetendoOsszeg;
  QString FizetesiMod;
  QString FizetesiHatarido;
};

using EmailKuldo = std::function<bool(const EmailKuldesAdatok&)>;

// The e-mail window's subsystem registers its opener here at start-up.
void EmailKuldoRegisztral(EmailKuldo kuldo);

// TMainForm.EmailKuldes: opens the e-mail window preset with the data; true when the mail went
// out. False without a registered window.
bool EmailKuldes(const EmailKuldesAdatok& adatok);
