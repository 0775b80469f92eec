#pragma once
// What the main program and the helper programs (taxlink, docpost, webget) agree on besides the
// name:"value" arguments: where the helpers lie, how an answer file is named, how long a helper
// may take at most, and the two variables that only the tests set.
// Header only: the helper programs include it without linking the process layer.
#include <QString>

namespace platform {

namespace helperlimits {
// Connecting, TLS handshake included.
inline constexpr int kConnectMs = 15000;
// Read time-outs: how long a transfer may stand still.
inline constexpr int kTaxlinkReadMs = 15000;
inline constexpr int kTaxlinkQueryReadMs = 60000;  // invoice data and digest queries
inline constexpr int kDocpostReadMs = 15000;
inline constexpr int kWebgetReadMs = 60000;
// Whole transfer, connecting included: taxlink and docpost never run longer than this.
inline constexpr int kTaxlinkTotalMs = 180000;
inline constexpr int kDocpostTotalMs = 120000;
// webget carries update packages of any size over slow lines, so it has no whole-transfer
// limit: it gives up when fewer than kWebgetLowSpeedBytes arrive per second over
// kWebgetLowSpeedMs (besides the connect and read limits).
inline constexpr int kWebgetLowSpeedBytes = 1024;
inline constexpr int kWebgetLowSpeedMs = 60000;
// What the caller adds to a helper's own limit before it gives up waiting.
inline constexpr int kWaitMarginMs = 30000;
}  // namespace helperlimits

// Test-only: a PEM file of the certificate authorities the helpers trust instead of the system's.
inline constexpr const char* kHelperTestCaFileEnv = "BRENVIK_TEST_CA_FILE";
// Test-only: every time limit of the helpers is divided by this whole number.
inline constexpr const char* kHelperTestTimeDivisorEnv = "BRENVIK_TEST_HELPER_TIME_DIVISOR";

// The helpers lie in the "SSL" sub-folder of the program folder.
inline QString helperProgramPath(const QString& programDir, const QString& exeName) {
  QString dir = programDir;
  while (dir.endsWith('/') || dir.endsWith('\\')) dir.chop(1);
  return dir + QStringLiteral("/SSL/") + exeName;
}

// The answer file lies beside the input file: in the input file's name (not its folder) the
// first occurrence of the extension (".xml" or ".pdf", compared with regard to case) is replaced
// by the answer ending ("-ok.xml" or "-ok.dat"). Empty when the name holds no such extension:
// the answer would overwrite the input.
inline QString helperAnswerPath(const QString& inputPath, const QString& extension, const QString& answerEnding) {
  const qsizetype cut = inputPath.lastIndexOf('/');
  QString name = inputPath.mid(cut + 1);
  const qsizetype at = name.indexOf(extension, 0, Qt::CaseSensitive);
  if (at < 0) return QString();
  name.replace(at, extension.size(), answerEnding);
  return inputPath.left(cut + 1) + name;
}

}  // namespace platform
