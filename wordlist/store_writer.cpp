#include "wordlist/store_writer.h"

namespace tellavox {

StoreWriter::StoreWriter(std::unique_ptr<WordStore> store,
                         std::function<void(const StoreStatus&)> failed)
    : store_(std::move(store)), failed_(std::move(failed)), thread_([this] { Run(); }) {}

StoreWriter::~StoreWriter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void StoreWriter::Add(WordRow row) {
  Enqueue([row = std::move(row)](WordStore& store) { return store.Add(row); });
}

void StoreWriter::Add(std::vector<WordRow> oldestFirst) {
  Enqueue([rows = std::move(oldestFirst)](WordStore& store) { return store.Add(rows); });
}

void StoreWriter::Remove(std::vector<std::string> words) {
  Enqueue([words = std::move(words)](WordStore& store) { return store.Remove(words); });
}

void StoreWriter::Clear() {
  Enqueue([](WordStore& store) { return store.Clear(); });
}

void StoreWriter::Flush() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void StoreWriter::Enqueue(std::function<StoreStatus(WordStore&)> operation) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(operation));
  }
  wake_.notify_one();
}

void StoreWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping, and everything asked for is done
    auto operation = std::move(queue_.front());
    queue_.pop_front();
    busy_ = true;
    lock.unlock();
    const StoreStatus status = operation(*store_);
    if (!status.ok() && failed_) failed_(status);
    lock.lock();
    busy_ = false;
    if (queue_.empty()) idle_.notify_all();
  }
}

}  // namespace tellavox
