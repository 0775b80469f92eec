#pragma once
// The certificates of the HTTPS tests, made with openssl: a test CA (ca.pem), a certificate of it
// for 127.0.0.1 (good.pem, good.key), one of it for another host (wronghost.*) and a
// self-signed one (selfsigned.*).
#include <QString>

namespace helpertest {

// Writes them into dir; empty on success, else what failed.
QString makeTestCertificates(const QString& dir);

}  // namespace helpertest
