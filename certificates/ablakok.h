#pragma once
// The openers of the certificate windows.
void CertificatesAblakokRegisztralasa();
