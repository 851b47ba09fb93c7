#include "text/serial_queue.h"

#include <utility>

namespace tellavox {

SerialQueue::SerialQueue() : thread_([this] { Run(); }) {}

SerialQueue::~SerialQueue() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

bool SerialQueue::Post(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    if (refusing_) return false;
    tasks_.push_back(std::move(task));
  }
  wake_.notify_one();
  return true;
}

void SerialQueue::Flush() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return tasks_.empty() && !busy_; });
}

void SerialQueue::DropPending() {
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard lock(mutex_);
    refusing_ = true;
    dropped.swap(tasks_);
  }
  idle_.notify_all();
  dropped.clear();  // outside the lock: a task's captures may take time to go
}

void SerialQueue::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
    if (tasks_.empty()) return;  // stopping, and everything posted has run
    std::function<void()> task = std::move(tasks_.front());
    tasks_.pop_front();
    busy_ = true;
    lock.unlock();
    task();
    task = nullptr;  // its captures go before the queue counts as idle
    lock.lock();
    busy_ = false;
    if (tasks_.empty()) idle_.notify_all();
  }
}

}  // namespace tellavox
