// The HTTP client the page fetch talks to: open a session, connect to a host, open a
// request, send it, read the body, query the raw response headers, close each handle; plus
// the two calls of the connectivity check. It is an interface, shaped one-to-one on the
// calls the fetch makes (same arguments, same results, same flag values), so that the
// fetch reads like its description, the real client (libcurl, platform/linux/) stays out
// of net/, and tests can hand in a recording fake (platform/fake/) that checks every
// argument and scripts every failure.
//
// Strings are NUL-terminated and may be null: a null pointer ("none") and "" (an empty
// value) mean different things to some calls, e.g. the proxy bypass list.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tellavox {

/// An opaque handle; 0 means the call failed.
using InternetHandle = std::uintptr_t;

// Access types of Internet::Open.
inline constexpr uint32_t kInternetOpenTypePreconfig = 0;  // the system's proxy settings
inline constexpr uint32_t kInternetOpenTypeDirect = 1;     // never a proxy
inline constexpr uint32_t kInternetOpenTypeProxy = 3;      // the proxy given to Open

// Service of Internet::Connect.
inline constexpr uint32_t kInternetServiceHttp = 3;

// Request flags of Internet::OpenRequest (and OpenUrl).
inline constexpr uint32_t kInternetFlagReload = 0x80000000;     // never from a cache
inline constexpr uint32_t kInternetFlagNeedFile = 0x00000010;   // (no cache: no effect)
inline constexpr uint32_t kInternetFlagNoCookies = 0x00080000;  // no cookie store at all
inline constexpr uint32_t kInternetFlagNoAutoRedirect = 0x00200000;
inline constexpr uint32_t kInternetFlagSecure = 0x00800000;                 // HTTPS
inline constexpr uint32_t kInternetFlagIgnoreRedirectToHttps = 0x00004000;  // http->https ok

// Query code of Internet::QueryRawHeaders: the whole header block, lines ended by CR LF.
inline constexpr uint32_t kHttpQueryRawHeadersCrlf = 22;

class Internet {
 public:
  virtual ~Internet() = default;

  /// A session with its user agent and proxy settings; 0 on failure.
  virtual InternetHandle Open(const char* agent, uint32_t accessType, const char* proxy,
                              const char* proxyBypass, uint32_t flags) = 0;
  /// A connection to host:port within a session; 0 on failure.
  virtual InternetHandle Connect(InternetHandle internet, const char* host, uint16_t port,
                                 const char* user, const char* password, uint32_t service,
                                 uint32_t flags, uintptr_t context) = 0;
  /// A request on a connection; acceptTypes is a null-terminated list or null. 0 on failure.
  virtual InternetHandle OpenRequest(InternetHandle connection, const char* verb, const char* path,
                                     const char* version, const char* referrer,
                                     const char* const* acceptTypes, uint32_t flags,
                                     uintptr_t context) = 0;
  /// Sends the request with headers (CR LF separated lines, headersLength bytes) and a body;
  /// false when no response came back.
  virtual bool SendRequest(InternetHandle request, const char* headers, uint32_t headersLength,
                           const void* body, uint32_t bodyLength) = 0;
  /// Copies up to toRead body bytes into buffer and sets *read; *read == 0 with true is the
  /// end of the body, false a failed read.
  virtual bool ReadFile(InternetHandle request, void* buffer, uint32_t toRead, uint32_t* read) = 0;
  /// The header block of the final response for query kHttpQueryRawHeadersCrlf; nothing
  /// when there is none or when it and its terminating NUL need more than bufferSize bytes.
  virtual std::optional<std::string> QueryRawHeaders(InternetHandle request, uint32_t query,
                                                     uint32_t bufferSize) = 0;
  /// Frees a handle of any kind; false for a handle that is not open.
  virtual bool CloseHandle(InternetHandle handle) = 0;

  /// True when the machine has a network connection that could reach the web.
  virtual bool GetConnectedState() = 0;
  /// Opens url within a session and runs the request at once; a request handle when a
  /// response came back, else 0.
  virtual InternetHandle OpenUrl(InternetHandle internet, const char* url, const char* headers,
                                 uint32_t headersLength, uint32_t flags, uintptr_t context) = 0;
};

}  // namespace tellavox
