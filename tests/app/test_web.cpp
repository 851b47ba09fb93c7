#include "tests/app/test_web.h"

#include <chrono>

namespace tellavox {

void RunEventsFor(int ms) {
  QElapsedTimer clock;
  clock.start();
  RunEventsUntil([&] { return clock.elapsed() >= ms; }, ms + 1000);
}

LoopbackInternet::LoopbackInternet()
    : CurlInternet(CurlLimits{std::chrono::milliseconds(2000), std::chrono::seconds(10), 1,
                              std::chrono::milliseconds(15'000)}) {}

TestWeb::TestWeb() : addresses(AddressesFor(server.BaseUrl())) {
  server.Route(
      "GET", "/search", [this](const httplib::Request& request, httplib::Response& response) {
        std::string word = request.get_param_value("q");
        Arrive(request);
        {
          std::lock_guard lock(mutex_);
          asked_.push_back(word);
        }
        WaitWhileHeld(word);
        std::lock_guard lock(mutex_);
        auto page = words_.find(word);
        response.set_content(page != words_.end() ? page->second : "", "text/html; charset=utf-8");
      });
}

void TestWeb::ReleaseAll() {
  std::lock_guard lock(mutex_);
  closing_ = true;
  released_.notify_all();
}

void TestWeb::Arrive(const httplib::Request& request) {
  std::lock_guard lock(mutex_);
  arrivals_.push_back({request.target, Clock::now()});
}

void TestWeb::Word(const std::string& word, const std::string& page) {
  std::lock_guard lock(mutex_);
  words_[word] = page;
}

void TestWeb::Page(const std::string& path, const std::string& body) {
  std::lock_guard lock(mutex_);
  if (pages_.count(path) == 0) {
    server.Route("GET", path,
                 [this, path](const httplib::Request& request, httplib::Response& response) {
                   Arrive(request);
                   WaitWhileHeld(path);
                   std::lock_guard pageLock(mutex_);
                   response.set_content(pages_[path], "text/html");
                 });
  }
  pages_[path] = body;
}

void TestWeb::Hold(const std::string& wordOrPath) {
  std::lock_guard lock(mutex_);
  held_.insert(wordOrPath);
}

void TestWeb::Release(const std::string& wordOrPath) {
  std::lock_guard lock(mutex_);
  held_.erase(wordOrPath);
  released_.notify_all();
}

void TestWeb::WaitWhileHeld(const std::string& key) {
  std::unique_lock lock(mutex_);
  released_.wait(lock, [&] { return closing_ || held_.count(key) == 0; });
}

std::vector<std::string> TestWeb::AskedWords() const {
  std::lock_guard lock(mutex_);
  return asked_;
}

std::vector<std::string> TestWeb::Targets() const {
  std::vector<std::string> targets;
  for (const testing::RecordedRequest& request : server.Requests())
    targets.push_back(request.target);
  return targets;
}

std::vector<TestWeb::Arrival> TestWeb::Arrivals() const {
  std::lock_guard lock(mutex_);
  return arrivals_;
}

bool TestWeb::Asked(const std::string& target) const {
  for (const std::string& t : Targets()) {
    if (t == target) return true;
  }
  return false;
}

std::string DictionaryPage(const std::string& transcription, const std::string& meaning) {
  return "<html><span class=\"phonetic\">" + transcription + "</span><ul><li>" + meaning +
         "</li></ul></html>";
}

}  // namespace tellavox
