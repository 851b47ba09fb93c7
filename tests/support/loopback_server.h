// HTTP servers on 127.0.0.1 for tests that go over the wire. Both pick a free port, run on
// their own thread from construction, record what they receive, and stop and join in their
// destructor.
//
//   LoopbackServer server;                      // cpp-httplib, answers HTTP/1.1 properly
//   server.Serve("/page", 200, "<html>…");      // canned answer for every method
//   server.Route("POST", "/form", [](const httplib::Request& q, httplib::Response& r) {…});
//   FetchPageText(internet, server.Url("/page"));
//   server.Requests()[0].requestLine            // "GET /page HTTP/1.1", headers, body
//
//   RawServer fault({.silent = true});          // raw sockets, for what a proper server never
//   RawServer reset({.response = r, .resetAfter = 3000});   // does: no answer, a reset, a
//   RawServer slow({.response = r, .byteInterval = 1s});    // trickle, exact bytes
//   RawServer flood({.response = head, .repeat = filler});  // an answer without end
//   fault.Received()[0]                         // the raw request bytes of connection 1
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace tellavox::testing {

struct RecordedRequest {
  std::string requestLine;  // method, target and version as received
  std::string method;
  std::string target;                                        // path and query, undecoded
  std::vector<std::pair<std::string, std::string>> headers;  // names sorted, case folded
  std::string body;

  /// The first value of the header called name (any case), "" when there is none.
  std::string Header(std::string_view name) const;
  /// How many lines of the header called name (any case) arrived.
  size_t HeaderCount(std::string_view name) const;
};

class LoopbackServer {
 public:
  using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;
  using Headers = std::vector<std::pair<std::string, std::string>>;

  LoopbackServer();
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  /// Answers method ("*" for any) on exactly path (no query). May be called at any time.
  void Route(std::string method, std::string path, Handler handler);
  /// A canned answer to path for every method; headers are sent as written (name case kept).
  void Serve(std::string path, int status, std::string body, Headers headers = {},
             std::string contentType = "text/html");

  int Port() const { return port_; }
  /// "http://127.0.0.1:PORT"
  std::string BaseUrl() const;
  /// BaseUrl() followed by pathAndQuery.
  std::string Url(std::string_view pathAndQuery) const;
  /// Every request so far, oldest first. Unrouted paths were answered 404.
  std::vector<RecordedRequest> Requests() const;

 private:
  void Dispatch(const httplib::Request& request, httplib::Response& response);

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<std::pair<std::pair<std::string, std::string>, Handler>> routes_;
  std::vector<RecordedRequest> requests_;
};

/// What a RawServer does with each connection, one connection at a time: it reads the
/// request (up to the end of its headers and any Content-Length body), then answers.
struct RawScript {
  std::string response = {};                  // bytes sent back, exactly as given
  bool silent = false;                        // never answer; hold the connection open
  std::optional<size_t> resetAfter = {};      // send this many bytes, then reset (RST)
  std::chrono::milliseconds byteInterval{0};  // > 0: send the response a byte at a time
  // Not empty: after the response, sent again and again until the client goes away (or the
  // lifetime ends), for answers that never end.
  std::string repeat = {};
  std::chrono::milliseconds lifetime{15'000};  // the server stops by itself after this
};

class RawServer {
 public:
  explicit RawServer(RawScript script);
  ~RawServer();
  RawServer(const RawServer&) = delete;
  RawServer& operator=(const RawServer&) = delete;

  int Port() const { return port_; }
  std::string BaseUrl() const;
  /// The raw request bytes of each connection so far.
  std::vector<std::string> Received() const;
  /// Waits until `count` connections have been read (a request is read up to the end of its
  /// headers, or until the client stops sending); false when that takes longer than timeout.
  bool WaitForConnections(size_t count,
                          std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

 private:
  void Run();
  void Serve(int connection);
  bool Done() const;

  RawScript script_;
  int listener_ = -1;
  int port_ = 0;
  std::chrono::steady_clock::time_point deadline_;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<std::string> received_;
  std::thread thread_;
};

/// A port on 127.0.0.1 where nothing listens (connections are refused).
int ClosedPort();

}  // namespace tellavox::testing
