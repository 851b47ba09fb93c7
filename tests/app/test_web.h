// What tests of the running window need around it: a bounded wait that keeps the event loop
// running (results come back as queued calls), and the program's web on a loopback server
// (the dictionary, the update page, the download pages) whose answers can be held back.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "app/built_in_addresses.h"
#include "platform/linux/curl_http.h"
#include "tests/support/loopback_server.h"

namespace tellavox {

/// Runs events until done() holds or timeoutMs pass; gives done().
template <typename Done>
bool RunEventsUntil(Done done, int timeoutMs = 5000) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < timeoutMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
  }
  return done();
}

/// Runs events for ms milliseconds.
void RunEventsFor(int ms);

/// The real HTTP client, short on patience, that takes the machine to be online whatever
/// its network interfaces say: every test server is on 127.0.0.1.
class LoopbackHttp : public CurlHttp {
 public:
  LoopbackHttp();
  bool HasNetwork() override { return true; }
};

class TestWeb {
 public:
  using Clock = std::chrono::steady_clock;
  struct Arrival {
    std::string target;  // path and query
    Clock::time_point at;
  };

  TestWeb();
  /// Lets every held answer go.
  ~TestWeb() { ReleaseAll(); }
  TestWeb(const TestWeb&) = delete;
  TestWeb& operator=(const TestWeb&) = delete;

  /// The dictionary's page for word (its "q" value); an unknown word gets an empty page.
  void Word(const std::string& word, const std::string& page);
  /// A page at path for every request of it, until the next Page for the same path.
  void Page(const std::string& path, const std::string& body);
  /// Answers to word (or to path, for a page) wait until Release.
  void Hold(const std::string& wordOrPath);
  void Release(const std::string& wordOrPath);
  /// Lets every held answer go, now and from now on.
  void ReleaseAll();

  /// The words the dictionary was asked for, oldest first.
  std::vector<std::string> AskedWords() const;
  /// The targets (path and query) of every request, oldest first.
  std::vector<std::string> Targets() const;
  /// When each request for the dictionary or a page arrived, oldest first.
  std::vector<Arrival> Arrivals() const;
  /// Whether a request for target (path and query) has arrived.
  bool Asked(const std::string& target) const;

  testing::LoopbackServer server;
  Addresses addresses;  // all five on the server

 private:
  void Arrive(const httplib::Request& request);
  void WaitWhileHeld(const std::string& key);

  mutable std::mutex mutex_;
  std::condition_variable released_;
  std::map<std::string, std::string> words_;
  std::map<std::string, std::string> pages_;
  std::set<std::string> held_;
  std::vector<std::string> asked_;
  std::vector<Arrival> arrivals_;
  bool closing_ = false;
};

/// A dictionary page with this transcription and first meaning (UTF-8).
std::string DictionaryPage(const std::string& transcription, const std::string& meaning);

}  // namespace tellavox
