// A recording fake of the internet client, for tests of the code that drives it. Every call
// is remembered with every argument (strings copied; a null pointer is std::nullopt, so null
// and "" stay apart) and answered from the script below: the handle each opening call gives
// (0 to make it fail), the body as a list of read results, the header block.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/internet.h"

namespace tellavox {

class FakeInternet : public Internet {
 public:
  using Str = std::optional<std::string>;  // nullopt: the call got a null pointer

  struct OpenCall {
    Str agent;
    uint32_t accessType;
    Str proxy;
    Str proxyBypass;
    uint32_t flags;
    bool operator==(const OpenCall&) const = default;
  };
  struct ConnectCall {
    InternetHandle internet;
    Str host;
    uint16_t port;
    Str user;
    Str password;
    uint32_t service;
    uint32_t flags;
    uintptr_t context;
    bool operator==(const ConnectCall&) const = default;
  };
  struct OpenRequestCall {
    InternetHandle connection;
    Str verb;
    Str path;
    Str version;
    Str referrer;
    bool acceptTypesGiven;
    uint32_t flags;
    uintptr_t context;
    bool operator==(const OpenRequestCall&) const = default;
  };
  struct SendCall {
    InternetHandle request;
    Str headers;  // headersLength bytes from the pointer
    uint32_t headersLength;
    Str body;  // bodyLength bytes from the pointer
    uint32_t bodyLength;
    bool operator==(const SendCall&) const = default;
  };
  struct ReadCall {
    InternetHandle request;
    uint32_t toRead;
    bool operator==(const ReadCall&) const = default;
  };
  struct QueryCall {
    InternetHandle request;
    uint32_t query;
    uint32_t bufferSize;
    bool operator==(const QueryCall&) const = default;
  };
  struct OpenUrlCall {
    InternetHandle internet;
    Str url;
    Str headers;
    uint32_t headersLength;
    uint32_t flags;
    uintptr_t context;
    bool operator==(const OpenUrlCall&) const = default;
  };

  InternetHandle Open(const char* agent, uint32_t accessType, const char* proxy,
                      const char* proxyBypass, uint32_t flags) override;
  InternetHandle Connect(InternetHandle internet, const char* host, uint16_t port, const char* user,
                         const char* password, uint32_t service, uint32_t flags,
                         uintptr_t context) override;
  InternetHandle OpenRequest(InternetHandle connection, const char* verb, const char* path,
                             const char* version, const char* referrer,
                             const char* const* acceptTypes, uint32_t flags,
                             uintptr_t context) override;
  bool SendRequest(InternetHandle request, const char* headers, uint32_t headersLength,
                   const void* body, uint32_t bodyLength) override;
  bool ReadFile(InternetHandle request, void* buffer, uint32_t toRead, uint32_t* read) override;
  std::optional<std::string> QueryRawHeaders(InternetHandle request, uint32_t query,
                                             uint32_t bufferSize) override;
  bool CloseHandle(InternetHandle handle) override;
  bool GetConnectedState() override;
  InternetHandle OpenUrl(InternetHandle internet, const char* url, const char* headers,
                         uint32_t headersLength, uint32_t flags, uintptr_t context) override;

  // ---- Script ----
  InternetHandle openAnswer = 0x11;     // 0: Open fails
  InternetHandle connectAnswer = 0x22;  // 0: Connect fails
  InternetHandle requestAnswer = 0x33;  // 0: OpenRequest fails
  InternetHandle openUrlAnswer = 0x44;  // 0: OpenUrl fails
  bool sendAnswer = true;
  /// One entry per read: bytes handed out (a longer entry is handed out over several reads,
  /// toRead bytes at a time), or nullopt for a failed read. Exhausted: reads deliver 0.
  std::deque<std::optional<std::string>> bodyReads;
  /// The header block; a query fails when there is none or when it with its NUL does not
  /// fit the caller's buffer size, as the real client does.
  std::optional<std::string> headerBlock;
  bool connectedState = true;

  // ---- Record ----
  std::vector<std::string> calls;  // call names in order: "Open", "Connect", ..., "Close"
  std::vector<OpenCall> opens;
  std::vector<ConnectCall> connects;
  std::vector<OpenRequestCall> openRequests;
  std::vector<SendCall> sends;
  std::vector<ReadCall> reads;
  std::vector<QueryCall> queries;
  std::vector<InternetHandle> closed;
  std::vector<OpenUrlCall> openUrls;
  int connectedStateQueries = 0;
};

}  // namespace tellavox
