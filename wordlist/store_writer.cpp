/*
 * Runs each store operation on a serial queue, off the caller's thread. The constructor posts the
 * open first, so it runs before any operation posted later. Each public call wraps a WordStore
 * call as an Operation, and Enqueue posts it together with its report. Run replays the failed
 * operations before the new one. A kGone result drops the store, and every later call then reports
 * notKept_.
 */
#include "wordlist/store_writer.h"

#include <utility>

namespace tellavox {

StoreWriter::StoreWriter(std::string path, Opened opened, FileAccess& files) {
  queue_.Post([this, path = std::move(path), opened = std::move(opened), &files] {
    OpenedStore store = WordStore::Open(path, files);
    store_ = std::move(store.store);
    if (!store_) {
      // Only a failed open reports its own failure; the other outcomes that keep nothing (newer,
      // not a file, unreadable) get a generic I/O error.
      notKept_ = store.opening.found == StoreOpening::Found::kFailed
                     ? store.opening.failure
                     : Status::Error(Status::Code::kIoError, "the list is not kept");
    }
    if (opened) opened(std::move(store.opening), store_ != nullptr);
  });
}

StoreWriter::~StoreWriter() { queue_.Flush(); }

void StoreWriter::Add(WordRow row, Done done) {
  Enqueue([row = std::move(row)](WordStore& store) { return store.Add(row); }, std::move(done));
}

void StoreWriter::Add(std::vector<WordRow> oldestFirst, Done done) {
  Enqueue([rows = std::move(oldestFirst)](WordStore& store) { return store.Add(rows); },
          std::move(done));
}

void StoreWriter::Remove(std::vector<std::string> words, Done done) {
  Enqueue([words = std::move(words)](WordStore& store) { return store.Remove(words); },
          std::move(done));
}

void StoreWriter::Clear(Done done) {
  Enqueue([](WordStore& store) { return store.Clear(); }, std::move(done));
}

void StoreWriter::Flush() { queue_.Flush(); }

void StoreWriter::Enqueue(Operation operation, Done done) {
  queue_.Post([this, operation = std::move(operation), done = std::move(done)] {
    const Status status = Run(operation);
    if (done) done(status);
  });
}

Status StoreWriter::Run(const Operation& operation) {
  if (!store_) return notKept_;
  // Example: unsaved_ holds A then B, and C arrives. A commits and is dropped, but B fails again
  // on a full disk. C is then queued behind B without being tried, and C's report carries B's
  // failure.
  while (!unsaved_.empty()) {
    const Status again = unsaved_.front()(*store_);
    if (!again.ok()) {
      if (again.code() == Status::Code::kGone) {
        unsaved_.clear();
        notKept_ = again;
        store_.reset();
        return again;
      }
      unsaved_.push_back(operation);  // after them, to keep the order
      return again;
    }
    unsaved_.pop_front();
  }
  const Status status = operation(*store_);
  if (status.code() == Status::Code::kGone) {
    notKept_ = status;
    store_.reset();
  } else if (!status.ok()) {
    // A failure other than kGone keeps the operation for the next call, which tries it again
    // first.
    unsaved_.push_back(operation);
  }
  return status;
}

}  // namespace tellavox
