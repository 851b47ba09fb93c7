// The web as the end-to-end tests play it: a loopback server on a fixed port that answers
// the program's built-in addresses from fixture files and logs every request it receives.
//
//   e2e_server PORT FIXTURE_DIR LOG_FILE [SECONDS]
//
// GET /PATH is answered with FIXTURE_DIR/PATH (a path ending in "/" with "index.html"; the
// dictionary's /search?q=WORD with "search-WORD.html" when there is one for WORD (lower-case
// letters, digits and '-'), else with "search.html"); anything else is a 404. Each request is
// logged as "<milliseconds since the epoch> <method> <target>". Three words of the dictionary
// are faults: "hang" is never answered (the connection is dropped after 40 seconds), "slow"
// is answered only after 25 seconds (logged as "<milliseconds> ANSWERED slow" when it is),
// and "endless" gets a body that never ends (it stops after 60 seconds, or when the client
// goes away). The voice of "huge" (/voice?audio=huge…) is 100 MB without a length: the
// fixture's /voice, then zero bytes. When FIXTURE_DIR holds a file "slow-check", the connectivity
// check ("/") is answered only after 6 seconds. The server stops by itself after SECONDS (default
// 120); the tests end it sooner with a signal.
#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

namespace {

long long NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The fixture for a dictionary query: its own page when the word has one, else the default.
std::string SearchFixture(const std::string& dir, const std::string& word) {
  bool plain = !word.empty();
  for (char c : word) {
    plain = plain && ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-');
  }
  const std::string own = "/search-" + word + ".html";
  if (plain && std::ifstream(dir + own)) return own;
  return "/search.html";
}

bool ReadFile(const std::string& path, std::string* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  *out = s.str();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s PORT FIXTURE_DIR LOG_FILE [SECONDS]\n", argv[0]);
    return 2;
  }
  int port = std::atoi(argv[1]);
  std::string dir = argv[2];
  std::string logPath = argv[3];
  int seconds = argc > 4 ? std::atoi(argv[4]) : 120;
  std::mutex logMutex;
  std::ofstream log(logPath, std::ios::app);

  httplib::Server server;
  server.Get(".*", [&](const httplib::Request& req, httplib::Response& res) {
    std::string target = req.target;
    {
      std::lock_guard<std::mutex> lock(logMutex);
      log << NowMs() << " " << req.method << " " << target << std::endl;
    }
    const std::string word = req.path == "/search" ? req.get_param_value("q") : "";
    if (word == "hang") {
      std::this_thread::sleep_for(std::chrono::seconds(40));
      return;
    }
    if (word == "endless") {
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      res.set_chunked_content_provider("text/html", [end](size_t, httplib::DataSink& sink) {
        static const std::string block(64 * 1024, 'x');
        if (std::chrono::steady_clock::now() >= end) {
          sink.done();
          return true;
        }
        return sink.write(block.data(), block.size());  // false once the client is gone
      });
      return;
    }
    if (req.path == "/voice" && req.get_param_value("audio") == "huge") {
      // 100 MB that announce no length: the fixture's recording, then filler.
      std::string start;
      ReadFile(dir + "/voice", &start);
      res.set_chunked_content_provider(
          "audio/mpeg", [start, sent = size_t{0}](size_t, httplib::DataSink& sink) mutable {
            static const std::string filler(64 * 1024, '\0');
            if (sent >= (100u << 20)) {
              sink.done();
              return true;
            }
            const std::string& block = sent == 0 && !start.empty() ? start : filler;
            sent += block.size();
            return sink.write(block.data(), block.size());  // false once the client is gone
          });
      return;
    }
    if (req.path == "/" && std::ifstream(dir + "/slow-check")) {
      std::this_thread::sleep_for(std::chrono::seconds(6));
    }
    if (word == "slow") {
      std::this_thread::sleep_for(std::chrono::seconds(25));
      std::lock_guard<std::mutex> lock(logMutex);
      log << NowMs() << " ANSWERED " << word << std::endl;
    }
    std::string path = req.path;
    if (path == "/search") path = SearchFixture(dir, req.get_param_value("q"));
    if (!path.empty() && path.back() == '/') path += "index.html";
    if (path.find("..") != std::string::npos) {
      res.status = 404;
      return;
    }
    std::string body;
    if (!ReadFile(dir + path, &body)) {
      res.status = 404;
      res.set_content("not found", "text/plain");
      return;
    }
    res.set_content(body, path.size() > 5 && path.substr(path.size() - 5) == ".html"
                              ? "text/html; charset=utf-8"
                              : "text/plain");
  });
  if (!server.bind_to_port("127.0.0.1", port)) {
    std::fprintf(stderr, "e2e_server: port %d is taken\n", port);
    return 1;
  }
  std::thread stopper([&] {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline && !server.is_running()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    while (std::chrono::steady_clock::now() < deadline && server.is_running()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    server.stop();
  });
  std::printf("listening\n");
  std::fflush(stdout);
  server.listen_after_bind();
  stopper.join();
  return 0;
}
