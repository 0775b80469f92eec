#pragma once
// One HTTPS request with libcurl, as the helpers make it: TLS 1.2 or newer with the chain and
// the host name verified, HTTPS only, HTTP/1.1, no redirects followed, no proxy unless one is
// given (never one from the environment), the program's Accept and User-Agent headers, a
// connect limit, a read limit (how long the transfer may stand still) and a limit on the whole.
#include <curl/curl.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <utility>

#include "helpers/helperframe.h"

namespace helpers {

struct HttpResponse {
  // True when the request was answered completely; otherwise error says why.
  bool answered = false;
  long status = 0;
  QByteArray statusText;  // the reason phrase of the status line
  QByteArray body;        // empty when a body sink took it
  QString error;
};

class HttpTransfer {
 public:
  // Limits are divided by the test-only divisor when it is set.
  // totalTimeoutMs <= 0: no whole-transfer limit.
  HttpTransfer(const QString& url, int readTimeoutMs, int totalTimeoutMs);
  ~HttpTransfer();
  HttpTransfer(const HttpTransfer&) = delete;
  HttpTransfer& operator=(const HttpTransfer&) = delete;

  bool ok() const { return curl_ != nullptr; }

  // Replaces or adds a request header ("Accept", "text/xml").
  // Gives up when fewer than bytesPerSecond arrive per second over overMs.
  void setLowSpeedLimit(long bytesPerSecond, int overMs);
  void setHeader(const QByteArray& name, const QByteArray& value);
  void setProxy(const ProxyParams& proxy);
  void setPostBody(const QByteArray& body);
  // Multipart form: fields in order, then one file field.
  void setForm(const QList<std::pair<QByteArray, QByteArray>>& fields, const QByteArray& fileField,
               const QByteArray& fileName, const QByteArray& fileContentType, const QByteArray& fileData);
  // Keeps the server's cookies for the run.
  void enableCookies();
  // Body bytes go to the sink (status known by then) instead of HttpResponse::body; a sink
  // that returns false ends the transfer as failed.
  void setBodySink(std::function<bool(long status, const char* data, size_t size)> sink);

  HttpResponse perform();
  // The reason phrase of the status line received so far (known once the body starts).
  const QByteArray& statusText() const { return response_.statusText; }

  static int scaled(int ms);

 private:
  static size_t onHeader(char* data, size_t size, size_t count, void* self);
  static size_t onBody(char* data, size_t size, size_t count, void* self);

  CURL* curl_ = nullptr;
  curl_mime* mime_ = nullptr;
  QList<std::pair<QByteArray, QByteArray>> headers_;
  QByteArray url_, postBody_, proxyHost_, proxyUser_, proxyPassword_;
  int readTimeoutMs_;
  std::function<bool(long, const char*, size_t)> sink_;
  HttpResponse response_;
  bool sinkFailed_ = false;
  char errorBuffer_[CURL_ERROR_SIZE];
};

}  // namespace helpers
