// The web as the network end-to-end tests play it, hostile answers included. Raw sockets, so
// that it can send what no proper server does; one thread per connection, so that a lookup
// that is still being flooded does not hold up the next one.
//
//   fault_server PORT LOG_FILE [SECONDS]
//
// PORT 0 picks a free port; "listening PORT" on standard output says it is ready. Each
// request is logged as "<milliseconds since the epoch> <method> <target>" in LOG_FILE, and
// its whole head (request line and header lines, as received) in LOG_FILE.heads. An
// absolute target ("http://host:port/path", as a client sends it to a proxy) is answered
// like its path, so the same program stands in for a proxy.
//
//   /                   a small page (the connectivity check)
//   /search?q=trailers  a chunked answer whose trailer lines never end
//   /search?q=endless   a body that never ends
//   /search?q=huge      "Content-Length: 1073741824", then a body that never ends
//   /search?q=WORD      a result page: transcription "[WORD]", meaning "meaning of WORD"
//   /update-info        version v9.9, whose download address has CR LF and a header inside
//   /download           the download page, whose frame points below /share/
//   anything else       a small page
//
// The server stops by itself after SECONDS (default 90); the tests end it sooner.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::atomic<bool> g_stop{false};
Clock::time_point g_deadline;
int g_port = 0;
std::mutex g_logMutex;
std::ofstream g_log, g_heads;

bool Done() { return g_stop || Clock::now() >= g_deadline; }

long long NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Sends all of data, waiting in slices while the client does not read; false once the client
// has gone (or the server's time is up).
bool SendAll(int connection, std::string_view data) {
  while (!data.empty() && !Done()) {
    pollfd writable{connection, POLLOUT, 0};
    if (poll(&writable, 1, 20) <= 0) continue;
    if (writable.revents & (POLLERR | POLLHUP)) return false;
    const ssize_t n = send(connection, data.data(), data.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && errno != EAGAIN) return false;
    if (n > 0) data.remove_prefix(static_cast<size_t>(n));
  }
  return data.empty();
}

// Sends piece again and again until the client goes away, some 64 KB at a time.
void Flood(int connection, const std::string& piece) {
  std::string batch;
  while (batch.size() < 64 * 1024) batch += piece;
  while (SendAll(connection, batch)) {
  }
}

std::string Page(std::string_view body, std::string_view type = "text/html; charset=utf-8") {
  return "HTTP/1.1 200 OK\r\nContent-Type: " + std::string(type) +
         "\r\nConnection: close\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
         std::string(body);
}

// The value of query parameter q, undecoded.
std::string QueryWord(std::string_view target) {
  const size_t q = target.find("?q=");
  if (q == std::string_view::npos) return "";
  const std::string_view rest = target.substr(q + 3);
  return std::string(rest.substr(0, rest.find('&')));
}

void Answer(int connection, std::string_view path) {
  const std::string_view route = path.substr(0, path.find('?'));
  if (route == "/search") {
    const std::string word = QueryWord(path);
    if (word == "trailers") {
      SendAll(connection,
              "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nTransfer-Encoding: chunked\r\n\r\n"
              "5\r\nhello\r\n0\r\n");
      Flood(connection, "X-Trailer: " + std::string(50, 't') + "\r\n");
    } else if (word == "endless") {
      SendAll(connection, "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n");
      Flood(connection, std::string(1024, 'e'));
    } else if (word == "huge") {
      SendAll(connection,
              "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n"
              "Content-Length: 1073741824\r\n\r\n");
      Flood(connection, std::string(1024, 'h'));
    } else {
      SendAll(connection, Page("<html><span class=\"phonetic\">[" + word + "]</span><ul><li>" +
                               "meaning of " + word + "</li></ul></html>"));
    }
  } else if (route == "/update-info") {
    // Code page 936: the full-width brackets are A1 BE and A1 BF.
    const std::string open = "\xA1\xBE", close = "\xA1\xBF";
    SendAll(connection, Page(open + "number" + close + "v9.9" + open + "/number" + close + open +
                                 "paper" + close + "notes" + open + "/paper" + close + open +
                                 "website" + close + "x\r\nX-Injected: 1\r\nhttp://127.0.0.1:" +
                                 std::to_string(g_port) + "/download" + open + "/website" + close,
                             "text/html; charset=gbk"));
  } else if (route == "/download") {
    SendAll(connection, Page("<html><iframe src=\"f/1.html\" frameborder=\"0\"></iframe></html>"));
  } else {
    SendAll(connection, Page("<html>home</html>"));
  }
}

void Serve(int connection) {
  std::string head;
  while (!Done() && head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
    pollfd readable{connection, POLLIN, 0};
    if (poll(&readable, 1, 20) <= 0) continue;
    char buffer[4096];
    const ssize_t n = recv(connection, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    head.append(buffer, static_cast<size_t>(n));
  }
  head.resize(std::min(head.size(), head.find("\r\n\r\n") + 4));
  const size_t space = head.find(' ');
  const size_t second = head.find(' ', space + 1);
  if (space != std::string::npos && second != std::string::npos) {
    const std::string method = head.substr(0, space);
    const std::string target = head.substr(space + 1, second - space - 1);
    {
      std::lock_guard lock(g_logMutex);
      g_log << NowMs() << " " << method << " " << target << std::endl;
      g_heads << head << std::flush;
    }
    std::string_view path = target;
    if (path.starts_with("http://")) {
      const size_t slash = path.find('/', 7);
      path = slash == std::string_view::npos ? "/" : path.substr(slash);
    }
    Answer(connection, path);
  }
  // The client closes first (every answer ends with the connection), so the port's closed
  // connections wait out their time on its side and the next test can listen here at once.
  const auto until = Clock::now() + std::chrono::seconds(2);
  while (!Done() && Clock::now() < until) {
    pollfd readable{connection, POLLIN, 0};
    if (poll(&readable, 1, 20) <= 0) continue;
    char buffer[4096];
    if (recv(connection, buffer, sizeof buffer, 0) <= 0) break;
  }
  close(connection);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s PORT LOG_FILE [SECONDS]\n", argv[0]);
    return 2;
  }
  const int seconds = argc > 3 ? std::atoi(argv[3]) : 90;
  g_deadline = Clock::now() + std::chrono::seconds(seconds);
  g_log.open(argv[2], std::ios::app);
  g_heads.open(std::string(argv[2]) + ".heads", std::ios::app);

  const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int yes = 1;
  // Both: the previous test's server (cpp-httplib sets only SO_REUSEPORT) leaves connections
  // in TIME_WAIT on this port, and a bind conflicts with them unless it shares their option.
  setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  setsockopt(listener, SOL_SOCKET, SO_REUSEPORT, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(std::atoi(argv[1])));
  socklen_t length = sizeof address;
  if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      listen(listener, 16) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    std::fprintf(stderr, "fault_server: cannot listen on 127.0.0.1:%s\n", argv[1]);
    return 1;
  }
  g_port = ntohs(address.sin_port);
  std::printf("listening %d\n", g_port);
  std::fflush(stdout);

  std::vector<std::thread> connections;
  while (!Done() && connections.size() < 256) {
    pollfd waiting{listener, POLLIN, 0};
    if (poll(&waiting, 1, 20) <= 0) continue;
    const int connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection >= 0) connections.emplace_back(Serve, connection);
  }
  g_stop = true;
  for (std::thread& t : connections) t.join();
  close(listener);
  return 0;
}
