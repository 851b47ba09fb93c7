// The internet client on libcurl. Sessions and connections only hold settings; sending a
// request runs its whole exchange on a curl easy handle that is freed when it ends. Cookies
// live in one in-memory store per CurlInternet (the program makes one, so one per process),
// shared by every request that does not carry the no-cookies flag. TLS certificates and host
// names are always verified, and every wait is bounded by the limits below. Calls may come
// from more than one thread, but each handle from one thread at a time.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/internet.h"

namespace tellavox {

/// Bounds on every wait of an exchange. The defaults keep the window from freezing for long
/// on a dead or crawling server; tests lower them.
struct CurlLimits {
  std::chrono::milliseconds connect{10'000};  // name lookup and TCP/TLS connect
  // A stall ends the exchange: fewer than stallBytesPerSecond for stallTime on end, waiting
  // for the answer included.
  std::chrono::seconds stallTime{10};
  long stallBytesPerSecond = 100;
  std::chrono::milliseconds total{20'000};  // the whole exchange, redirects included
};

class CurlInternet : public Internet {
 public:
  /// caFile: a PEM file of certificates trusted instead of the system's store (tests give
  /// their loopback server's own); empty: the system's store.
  explicit CurlInternet(CurlLimits limits = {}, std::string caFile = {});
  ~CurlInternet() override;
  CurlInternet(const CurlInternet&) = delete;
  CurlInternet& operator=(const CurlInternet&) = delete;

  InternetHandle Open(const char* agent, uint32_t accessType, const char* proxy,
                      const char* proxyBypass, uint32_t flags) override;
  InternetHandle Connect(InternetHandle internet, const char* host, uint16_t port, const char* user,
                         const char* password, uint32_t service, uint32_t flags,
                         uintptr_t context) override;
  InternetHandle OpenRequest(InternetHandle connection, const char* verb, const char* path,
                             const char* version, const char* referrer,
                             const char* const* acceptTypes, uint32_t flags,
                             uintptr_t context) override;
  /// Runs the exchange: the body is buffered for ReadFile. True when a response came back
  /// (even one cut short: the part received stays readable).
  bool SendRequest(InternetHandle request, const char* headers, uint32_t headersLength,
                   const void* body, uint32_t bodyLength) override;
  bool ReadFile(InternetHandle request, void* buffer, uint32_t toRead, uint32_t* read) override;
  std::optional<std::string> QueryRawHeaders(InternetHandle request, uint32_t query,
                                             uint32_t bufferSize) override;
  bool CloseHandle(InternetHandle handle) override;
  /// True when a non-loopback interface is up and has an IPv4 or IPv6 address.
  bool GetConnectedState() override;
  InternetHandle OpenUrl(InternetHandle internet, const char* url, const char* headers,
                         uint32_t headersLength, uint32_t flags, uintptr_t context) override;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace tellavox
