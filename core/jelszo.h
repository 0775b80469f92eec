#pragma once
// User passwords in their safe form: empty text for no password, otherwise a salted PBKDF2
// hash ("pbkdf2-sha256$<iterations>$<salt>$<hash>", Base64 parts). A value in neither form is
// a clear-text password of an older installation.
#include <QString>

QString JelszoHash(const QString& jelszo);
bool JelszoHashForma(const QString& tarolt);
// Whether the typed password matches the stored value. `regiForma` tells that the stored value
// was clear text (the caller then stores the hash of the typed password).
bool JelszoEgyezik(const QString& tarolt, const QString& beirt, bool* regiForma = nullptr);
// The value to store for a typed password (empty for no password).
QString JelszoTarolasiForma(const QString& jelszo);
