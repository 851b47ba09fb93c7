// Tasks run on a thread of their own, one after another in the order they were posted: for
// work that must not run on the caller's thread (a commit waiting for the disk) or that must
// run on one thread only (a library that is not thread-safe).
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace tellavox {

class SerialQueue {
 public:
  SerialQueue();
  /// Runs every task still queued (none after DropPending), then ends the thread.
  ~SerialQueue();
  SerialQueue(const SerialQueue&) = delete;
  SerialQueue& operator=(const SerialQueue&) = delete;

  /// Queues task; false, and task dropped at once, after DropPending.
  bool Post(std::function<void()> task);
  /// Returns once every task posted before has run. Not from a task.
  void Flush();
  /// Drops the tasks not started (destroyed on the caller's thread) and refuses new ones; the
  /// one running finishes.
  void DropPending();

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> tasks_;
  bool busy_ = false;
  bool refusing_ = false;
  bool stopping_ = false;
  std::thread thread_;  // last: starts once the members it reads are made
};

}  // namespace tellavox
