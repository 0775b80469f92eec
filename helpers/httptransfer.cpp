/*
 * Prepares a libcurl handle with fixed connection rules, lets the caller add headers, proxy, body
 * and sink, then runs the request and turns the outcome into a status or an error text. The
 * setters come before perform(), since they only store values or set options on the handle. While
 * perform() drives the transfer, libcurl calls back into the object: onHeader keeps the reason
 * phrase, and onBody passes the bytes to the sink or collects them in response_. If the handle
 * could not be created, the setters do no harm and perform() reports the failure.
 */
#include "helpers/httptransfer.h"

#include <QElapsedTimer>
#include <algorithm>

#include "platform/process/helperprotocol.h"

namespace helpers {
namespace {

const char* const kAccept = "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";
const char* const kUserAgent = "Mozilla/3.0 (compatible; Indy Library)";

struct CurlGlobal {
  CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
  ~CurlGlobal() { curl_global_cleanup(); }
};

// A local static is built once, on the first call, and cleaned up at program exit, so several
// transfers share one libcurl initialisation.
void ensureGlobal() { static CurlGlobal global; }

}  // namespace

int HttpTransfer::scaled(int ms) {
  bool ok = false;
  const int divisor = qEnvironmentVariableIntValue(platform::kHelperTestTimeDivisorEnv, &ok);
  if (!ok || divisor <= 1) return ms;
  // Never goes down to 0, which libcurl takes as "no limit" or "use the default". With divisor
  // 100, 30000 ms becomes 300 and 50 ms becomes 1.
  return std::max(1, ms / divisor);
}

HttpTransfer::HttpTransfer(const QString& url, int readTimeoutMs, int totalTimeoutMs)
    : url_(url.toUtf8()), readTimeoutMs_(scaled(readTimeoutMs)) {
  ensureGlobal();
  curl_ = curl_easy_init();
  if (!curl_) return;
  headers_ = {{"Accept", kAccept}, {"User-Agent", kUserAgent}, {"Expect", ""}};
  curl_easy_setopt(curl_, CURLOPT_URL, url_.constData());
  curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl_, CURLOPT_PROTOCOLS_STR, "https");
  // curl_easy_setopt is variadic and cannot convert its arguments: numeric options must be passed
  // as long, hence the casts and the L suffixes.
  curl_easy_setopt(curl_, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
  curl_easy_setopt(curl_, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl_, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
  curl_easy_setopt(curl_, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl_, CURLOPT_SSL_VERIFYHOST, 2L);
  // No proxy unless the settings name one: an empty proxy also keeps the environment's out.
  curl_easy_setopt(curl_, CURLOPT_PROXY, "");
  curl_easy_setopt(curl_, CURLOPT_NOPROXY, "");
  // Without this the proxy's reply to CONNECT would also reach onHeader, and its reason phrase
  // would be taken for the server's.
  curl_easy_setopt(curl_, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  curl_easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT_MS, long(scaled(platform::helperlimits::kConnectMs)));
  if (totalTimeoutMs > 0) curl_easy_setopt(curl_, CURLOPT_TIMEOUT_MS, long(scaled(totalTimeoutMs)));
  curl_easy_setopt(curl_, CURLOPT_HEADERFUNCTION, &HttpTransfer::onHeader);
  // libcurl keeps this pointer and the one to errorBuffer_, so the object must stay where it is;
  // copying is deleted for that reason.
  curl_easy_setopt(curl_, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, &HttpTransfer::onBody);
  curl_easy_setopt(curl_, CURLOPT_WRITEDATA, this);
  errorBuffer_[0] = 0;
  curl_easy_setopt(curl_, CURLOPT_ERRORBUFFER, errorBuffer_);
  const QByteArray testCa = qgetenv(platform::kHelperTestCaFileEnv);
  if (!testCa.isEmpty()) {
    curl_easy_setopt(curl_, CURLOPT_CAINFO, testCa.constData());  // copied by libcurl
    curl_easy_setopt(curl_, CURLOPT_CAPATH, nullptr);
  }
}

HttpTransfer::~HttpTransfer() {
  // The easy handle may still refer to the form, so it goes first.
  if (curl_) curl_easy_cleanup(curl_);
  if (mime_) curl_mime_free(mime_);
}

void HttpTransfer::setLowSpeedLimit(long bytesPerSecond, int overMs) {
  if (!curl_) return;
  curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_LIMIT, bytesPerSecond);
  // libcurl counts this time in whole seconds, and 0 would switch the check off: 60000 ms gives
  // 60, while anything scaled below 1000 ms gives 1.
  curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_TIME, long(std::max(1, scaled(overMs) / 1000)));
}

void HttpTransfer::setHeader(const QByteArray& name, const QByteArray& value) {
  for (auto& h : headers_)
    if (h.first.compare(name, Qt::CaseInsensitive) == 0) {
      h.second = value;
      return;
    }
  headers_.append({name, value});
}

void HttpTransfer::setProxy(const ProxyParams& proxy) {
  if (!curl_ || proxy.host.trimmed().isEmpty()) return;
  proxyHost_ = proxy.host.trimmed().toUtf8();
  curl_easy_setopt(curl_, CURLOPT_PROXY, proxyHost_.constData());
  curl_easy_setopt(curl_, CURLOPT_PROXYTYPE, long(CURLPROXY_HTTP));
  curl_easy_setopt(curl_, CURLOPT_PROXYPORT, long(proxy.port));
  curl_easy_setopt(curl_, CURLOPT_HTTPPROXYTUNNEL, 1L);
  // Credentials in the settings are left unused unless basic authentication is switched on.
  if (proxy.basicAuthentication) {
    proxyUser_ = proxy.username.toUtf8();
    proxyPassword_ = proxy.password.toUtf8();
    curl_easy_setopt(curl_, CURLOPT_PROXYUSERNAME, proxyUser_.constData());
    curl_easy_setopt(curl_, CURLOPT_PROXYPASSWORD, proxyPassword_.constData());
    curl_easy_setopt(curl_, CURLOPT_PROXYAUTH, long(CURLAUTH_BASIC));
  }
}

void HttpTransfer::setPostBody(const QByteArray& body) {
  if (!curl_) return;
  // libcurl does not copy POSTFIELDS, so the member keeps the bytes alive until the transfer is
  // over. The size is given explicitly because the body may contain zero bytes.
  postBody_ = body;
  curl_easy_setopt(curl_, CURLOPT_POST, 1L);
  curl_easy_setopt(curl_, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(postBody_.size()));
  curl_easy_setopt(curl_, CURLOPT_POSTFIELDS, postBody_.constData());
}

void HttpTransfer::setForm(const QList<std::pair<QByteArray, QByteArray>>& fields, const QByteArray& fileField,
                           const QByteArray& fileName, const QByteArray& fileContentType, const QByteArray& fileData) {
  if (!curl_) return;
  if (mime_) curl_mime_free(mime_);
  mime_ = curl_mime_init(curl_);
  for (const auto& [name, value] : fields) {
    curl_mimepart* part = curl_mime_addpart(mime_);
    curl_mime_name(part, name.constData());
    // The data is copied into the part, so the caller's arrays need not outlive this call.
    curl_mime_data(part, value.constData(), size_t(value.size()));
  }
  curl_mimepart* file = curl_mime_addpart(mime_);
  curl_mime_name(file, fileField.constData());
  curl_mime_filename(file, fileName.constData());
  curl_mime_type(file, fileContentType.constData());
  curl_mime_data(file, fileData.constData(), size_t(fileData.size()));
  curl_easy_setopt(curl_, CURLOPT_MIMEPOST, mime_);
}

void HttpTransfer::enableCookies() {
  if (curl_) curl_easy_setopt(curl_, CURLOPT_COOKIEFILE, "");
}

// The sink runs inside perform(), so whatever it captures by reference must live until that
// returns.
void HttpTransfer::setBodySink(std::function<bool(long, const char*, size_t)> sink) { sink_ = std::move(sink); }

size_t HttpTransfer::onHeader(char* data, size_t size, size_t count, void* self) {
  auto* t = static_cast<HttpTransfer*>(self);
  const size_t n = size * count;
  const QByteArray line = QByteArray(data, qsizetype(n)).trimmed();
  // A status line starts every response (interim ones too): the last one is the answer's.
  if (line.startsWith("HTTP/")) {
    // "HTTP/1.1 404 Not Found" has its spaces at 8 and 12, which leaves "Not Found". A line that
    // ends after the code gives an empty text.
    const qsizetype codeAt = line.indexOf(' ');
    const qsizetype textAt = codeAt < 0 ? -1 : line.indexOf(' ', codeAt + 1);
    t->response_.statusText = textAt < 0 ? QByteArray() : line.mid(textAt + 1);
  }
  return n;
}

size_t HttpTransfer::onBody(char* data, size_t size, size_t count, void* self) {
  auto* t = static_cast<HttpTransfer*>(self);
  const size_t n = size * count;
  if (t->sink_) {
    long status = 0;
    curl_easy_getinfo(t->curl_, CURLINFO_RESPONSE_CODE, &status);
    if (!t->sink_(status, data, n)) {
      // Returning fewer bytes than were offered makes libcurl abort with a write error; the flag
      // lets perform() name the sink as the cause.
      t->sinkFailed_ = true;
      return 0;
    }
    return n;
  }
  t->response_.body.append(data, qsizetype(n));
  return n;
}

HttpResponse HttpTransfer::perform() {
  response_ = HttpResponse();
  if (!curl_) {
    response_.error = QStringLiteral("A HTTPS kapcsolat előkészítése nem sikerült.");
    return response_;
  }
  // An empty value leaves the header out ("Expect:" keeps curl from waiting for 100-continue).
  curl_slist* headerList = nullptr;
  for (const auto& [name, value] : headers_)
    headerList = curl_slist_append(headerList, (name + ':' + (value.isEmpty() ? QByteArray() : ' ' + value)).constData());
  curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, headerList);

  // The multi interface lets the read time-out be watched closely: the transfer may stand
  // still (nothing sent, nothing received) at most readTimeoutMs_ once the connection is up.
  CURLM* multi = curl_multi_init();
  curl_multi_add_handle(multi, curl_);
  QElapsedTimer still;
  bool connected = false, stalled = false;
  curl_off_t lastMoved = -1;
  int running = 1;
  while (running) {
    if (curl_multi_perform(multi, &running) != CURLM_OK) break;
    if (!running) break;
    curl_off_t appConnect = 0;
    curl_easy_getinfo(curl_, CURLINFO_APPCONNECT_TIME_T, &appConnect);
    // This time stays 0 until the TLS handshake is done; up to then the connect limit applies.
    if (appConnect > 0) {
      curl_off_t up = 0, down = 0;
      long headerBytes = 0;
      curl_easy_getinfo(curl_, CURLINFO_SIZE_UPLOAD_T, &up);
      curl_easy_getinfo(curl_, CURLINFO_SIZE_DOWNLOAD_T, &down);
      curl_easy_getinfo(curl_, CURLINFO_HEADER_SIZE, &headerBytes);
      const curl_off_t moved = up + down + headerBytes;
      // Bytes in either direction restart the clock, so a long upload is not a stall. With a limit
      // of 300 ms, an unchanged sum is given up once more than 300 ms have passed.
      if (!connected || moved != lastMoved) {
        connected = true;
        lastMoved = moved;
        still.restart();
      } else if (still.elapsed() > readTimeoutMs_) {
        stalled = true;
        break;
      }
    }
    // Returns on socket activity or after 20 ms, so the stall check also runs while the connection
    // is silent.
    curl_multi_poll(multi, nullptr, 0, 20, nullptr);
  }
  CURLcode result = CURLE_OK;
  bool haveResult = false;
  int queued = 0;
  // The result must be fetched before the handle leaves the multi handle, which owns the message.
  // A transfer broken off above has none.
  while (CURLMsg* msg = curl_multi_info_read(multi, &queued))
    if (msg->msg == CURLMSG_DONE && msg->easy_handle == curl_) {
      result = msg->data.result;
      haveResult = true;
    }
  curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &response_.status);
  curl_multi_remove_handle(multi, curl_);
  curl_multi_cleanup(multi);
  // The handle still points to the list, so it is detached before the list is freed.
  curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, nullptr);
  curl_slist_free_all(headerList);

  // The order matters: a stall also has no result, and a refusing sink also shows up as a libcurl
  // error, so the more exact cause is tested first.
  if (stalled) {
    response_.error = QStringLiteral("Időtúllépés: a kiszolgáló %1 ms alatt nem válaszolt.").arg(readTimeoutMs_);
  } else if (!haveResult) {
    response_.error = QStringLiteral("A HTTPS kapcsolat megszakadt.");
  } else if (sinkFailed_) {
    response_.error = QStringLiteral("A válasz mentése nem sikerült.");
  } else if (result != CURLE_OK) {
    const QString what = QString::fromUtf8(errorBuffer_[0] ? errorBuffer_ : curl_easy_strerror(result));
    response_.error = result == CURLE_OPERATION_TIMEDOUT
                          ? QStringLiteral("Időtúllépés: ") + what
                          : QStringLiteral("Sikertelen HTTPS kapcsolat: ") + what;
  } else if (response_.status <= 0) {
    response_.error = QStringLiteral("A kiszolgáló válasza nem értelmezhető.");
  } else {
    // Any HTTP status counts as answered, 404 and 500 too; callers must look at the status
    // themselves.
    response_.answered = true;
  }
  return response_;
}

}  // namespace helpers
