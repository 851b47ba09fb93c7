// The store's work off the caller's thread: opening it (reading up to 10,000 rows) and every
// commit, which waits for the disk (a full sync) and, with another program writing, for its
// turn; the window must not. Operations run on a serial queue in the order asked for, and each
// reports how it went, on the writer's thread. One that failed (a full disk) is tried again,
// in its place before the operations after it, at each later operation: rows added while the
// disk was full are saved once it has room. Once the file is gone (kGone) nothing more is
// written.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "text/serial_queue.h"
#include "text/status.h"
#include "wordlist/word_store.h"

namespace tellavox {

class StoreWriter {
 public:
  /// How an operation went: ok once it and every one before it are committed.
  using Done = std::function<void(const Status&)>;
  /// What the open found; kept says whether operations go to a store.
  using Opened = std::function<void(StoreOpening opening, bool kept)>;

  /// Opens the store at path on the writer's thread; opened runs there first, before any
  /// operation's report. When nothing is kept, every operation reports why not.
  StoreWriter(std::string path, Opened opened, FileAccess& files = SystemFiles());
  /// Finishes every operation asked for, then closes the store.
  ~StoreWriter();

  void Add(WordRow row, Done done = {});
  /// Rows oldest first, in one commit.
  void Add(std::vector<WordRow> oldestFirst, Done done = {});
  void Remove(std::vector<std::string> words, Done done = {});
  void Clear(Done done = {});
  /// Returns once every operation asked for before has been committed (or has failed).
  void Flush();

 private:
  using Operation = std::function<Status(WordStore&)>;
  void Enqueue(Operation operation, Done done);
  // On the writer's thread: the operations not saved yet, then operation.
  Status Run(const Operation& operation);

  // Touched only on the writer's thread.
  std::unique_ptr<WordStore> store_;
  Status notKept_;                 // why there is no store, when there is none
  std::deque<Operation> unsaved_;  // failed, to be tried again in this order
  SerialQueue queue_;              // last: its thread stops before the members it reaches go
};

}  // namespace tellavox
