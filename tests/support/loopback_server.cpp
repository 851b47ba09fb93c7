#include "tests/support/loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>

namespace tellavox::testing {
namespace {

bool SameNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

constexpr auto kSlice = std::chrono::milliseconds(20);  // how often a waiting thread looks up

}  // namespace

std::string RecordedRequest::Header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (SameNoCase(key, name)) return value;
  }
  return "";
}

size_t RecordedRequest::HeaderCount(std::string_view name) const {
  return std::count_if(headers.begin(), headers.end(),
                       [&](const auto& header) { return SameNoCase(header.first, name); });
}

// ---- LoopbackServer --------------------------------------------------------------------

LoopbackServer::LoopbackServer() {
  auto dispatch = [this](const httplib::Request& q, httplib::Response& r) { Dispatch(q, r); };
  server_.Get(".*", dispatch);  // HEAD comes here too
  server_.Post(".*", dispatch);
  server_.Put(".*", dispatch);
  server_.Delete(".*", dispatch);
  server_.Patch(".*", dispatch);
  server_.Options(".*", dispatch);
  // Short idle times so that stopping never waits long on a kept-alive connection.
  server_.set_keep_alive_timeout(1);
  server_.set_read_timeout(2, 0);
  server_.set_write_timeout(2, 0);
  port_ = server_.bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("LoopbackServer: cannot bind 127.0.0.1");
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  // stop() is a no-op until the accept loop runs, so wait for it (bounded).
  for (int i = 0; i < 5000 && !server_.is_running(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

LoopbackServer::~LoopbackServer() {
  server_.stop();
  thread_.join();
}

void LoopbackServer::Route(std::string method, std::string path, Handler handler) {
  std::lock_guard lock(mutex_);
  routes_.insert(routes_.begin(), {{std::move(method), std::move(path)}, std::move(handler)});
}

void LoopbackServer::Serve(std::string path, int status, std::string body, Headers headers,
                           std::string contentType) {
  Route("*", std::move(path),
        [status, body = std::move(body), headers = std::move(headers),
         contentType = std::move(contentType)](const httplib::Request&, httplib::Response& r) {
          r.status = status;
          for (const auto& [name, value] : headers) r.headers.emplace(name, value);
          r.set_content(body, contentType.c_str());
        });
}

std::string LoopbackServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::string LoopbackServer::Url(std::string_view pathAndQuery) const {
  return BaseUrl() + std::string(pathAndQuery);
}

std::vector<RecordedRequest> LoopbackServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void LoopbackServer::Dispatch(const httplib::Request& request, httplib::Response& response) {
  RecordedRequest recorded{request.method + " " + request.target + " " + request.version,
                           request.method,
                           request.target,
                           {request.headers.begin(), request.headers.end()},
                           request.body};
  Handler handler;
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(std::move(recorded));
    for (const auto& [key, candidate] : routes_) {
      if ((key.first == "*" || key.first == request.method ||
           (key.first == "GET" && request.method == "HEAD")) &&
          key.second == request.path) {
        handler = candidate;
        break;
      }
    }
  }
  if (handler) {
    handler(request, response);
  } else {
    response.status = 404;
    response.set_content("not found", "text/plain");
  }
}

// ---- RawServer -------------------------------------------------------------------------

RawServer::RawServer(RawScript script) : script_(std::move(script)) {
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      listen(listener_, 8) != 0 ||
      getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    if (listener_ >= 0) close(listener_);
    throw std::runtime_error("RawServer: cannot listen on 127.0.0.1");
  }
  port_ = ntohs(address.sin_port);
  deadline_ = std::chrono::steady_clock::now() + script_.lifetime;
  thread_ = std::thread([this] { Run(); });
}

RawServer::~RawServer() {
  stop_ = true;
  thread_.join();
  close(listener_);
}

std::string RawServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::vector<std::string> RawServer::Received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

bool RawServer::WaitForConnections(size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return received_.size() >= count; });
}

bool RawServer::Done() const { return stop_ || std::chrono::steady_clock::now() >= deadline_; }

void RawServer::Run() {
  while (!Done()) {
    pollfd waiting{listener_, POLLIN, 0};
    if (poll(&waiting, 1, static_cast<int>(kSlice.count())) <= 0) continue;
    const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    Serve(connection);
  }
}

void RawServer::Serve(int connection) {
  // Read the request: its header block, then as many body bytes as Content-Length says.
  std::string request;
  size_t wanted = std::string::npos;
  bool peerClosed = false;
  while (!Done() && request.size() < wanted) {
    pollfd readable{connection, POLLIN, 0};
    if (poll(&readable, 1, static_cast<int>(kSlice.count())) <= 0) continue;
    char buffer[4096];
    const ssize_t n = recv(connection, buffer, sizeof buffer, 0);
    if (n <= 0) {
      peerClosed = true;
      break;
    }
    request.append(buffer, static_cast<size_t>(n));
    const size_t end = request.find("\r\n\r\n");
    if (end != std::string::npos && wanted == std::string::npos) {
      size_t body = 0;
      std::string lower = request.substr(0, end);
      std::transform(lower.begin(), lower.end(), lower.begin(),
                     [](unsigned char c) { return std::tolower(c); });
      const size_t field = lower.find("\r\ncontent-length:");
      if (field != std::string::npos) body = std::strtoul(lower.c_str() + field + 17, nullptr, 10);
      wanted = end + 4 + body;
    }
  }
  {
    std::lock_guard lock(mutex_);
    received_.push_back(request);
  }
  changed_.notify_all();

  if (script_.silent) {
    while (!peerClosed && !Done()) {  // hold the connection until the client gives up
      pollfd readable{connection, POLLIN, 0};
      if (poll(&readable, 1, static_cast<int>(kSlice.count())) <= 0) continue;
      char buffer[512];
      peerClosed = recv(connection, buffer, sizeof buffer, 0) <= 0;
    }
    close(connection);
    return;
  }

  const std::string_view response(script_.response);
  const size_t toSend = std::min(response.size(), script_.resetAfter.value_or(response.size()));
  const size_t step = script_.byteInterval.count() > 0 ? 1 : toSend;
  for (size_t sent = 0; sent < toSend && !Done();) {
    const ssize_t n =
        send(connection, response.data() + sent, std::min(step, toSend - sent), MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<size_t>(n);
    if (script_.byteInterval.count() > 0) {
      for (auto waited = std::chrono::milliseconds(0); waited < script_.byteInterval && !Done();
           waited += kSlice) {
        std::this_thread::sleep_for(kSlice);
      }
    }
  }
  // The client's reading paces the flood; one that stops reading is waited on in slices.
  const std::string_view repeat(script_.repeat);
  for (size_t at = 0; !repeat.empty() && !Done();) {
    pollfd writable{connection, POLLOUT, 0};
    if (poll(&writable, 1, static_cast<int>(kSlice.count())) <= 0) continue;
    if (writable.revents & (POLLERR | POLLHUP)) break;
    const ssize_t n =
        send(connection, repeat.data() + at, repeat.size() - at, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && errno != EAGAIN) break;
    if (n > 0) at = (at + static_cast<size_t>(n)) % repeat.size();
  }
  if (script_.resetAfter) {
    linger abort{1, 0};  // closing now sends RST instead of FIN
    setsockopt(connection, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
  } else {
    shutdown(connection, SHUT_WR);
  }
  close(connection);
}

int ClosedPort() {
  const int probe = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  bind(probe, reinterpret_cast<sockaddr*>(&address), length);
  getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  close(probe);  // bound but never listening, then released: connects are refused
  return ntohs(address.sin_port);
}

}  // namespace tellavox::testing
