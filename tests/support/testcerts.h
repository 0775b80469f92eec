#pragma once
// Certificates of the TLS tests, made with openssl in a folder: a test CA (ca.pem), a certificate
// of it for 127.0.0.1 and localhost (good.pem/.key), one of it for another host
// (wronghost.pem/.key) and a self-signed one for 127.0.0.1 (selfsigned.pem/.key).
#include <QString>

namespace testsupport {

// Empty on success, else what failed.
QString makeTestCertificates(const QString& dir);

}  // namespace testsupport
