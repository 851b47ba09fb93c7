// The store's writes off the caller's thread: a commit waits for the disk (a full sync) and,
// with another program writing, for its turn, which the window must not. Operations run on a
// thread of their own in the order they were asked for; a failure is reported to the
// callback, on that thread.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "wordlist/word_store.h"

namespace tellavox {

class StoreWriter {
 public:
  /// Takes the store; failed(status) runs on the writer's thread for each failed operation.
  StoreWriter(std::unique_ptr<WordStore> store, std::function<void(const StoreStatus&)> failed);
  /// Finishes every operation asked for, then closes the store.
  ~StoreWriter();

  void Add(WordRow row);
  /// Rows oldest first, in one commit.
  void Add(std::vector<WordRow> oldestFirst);
  void Remove(std::vector<std::string> words);
  void Clear();
  /// Returns once every operation asked for before has been committed (or has failed).
  void Flush();

 private:
  void Enqueue(std::function<StoreStatus(WordStore&)> operation);
  void Run();

  std::unique_ptr<WordStore> store_;
  std::function<void(const StoreStatus&)> failed_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<StoreStatus(WordStore&)>> queue_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread thread_;  // last: starts once the members it reads are made
};

}  // namespace tellavox
