// Runs blocking jobs (an HTTP exchange) on threads of their own and hands each result back
// to the GUI thread as a queued call, so the window never waits on them. Every job gets its
// own thread: a job stuck on a dead server never holds back a newer one.
#pragma once

#include <QMetaObject>
#include <QObject>

#include <list>
#include <thread>
#include <utility>

namespace tellavox {

class BackgroundWork : public QObject {
 public:
  BackgroundWork() = default;
  /// Waits for every job's thread: a job still running blocks it, so whoever ends the
  /// program with jobs out ends the process instead (see Busy).
  ~BackgroundWork() override;
  BackgroundWork(const BackgroundWork&) = delete;
  BackgroundWork& operator=(const BackgroundWork&) = delete;

  /// Runs job() on a new thread; then done(result) runs on the GUI thread, unless Stop() was
  /// called before. After Stop() nothing is started. job must touch nothing of the GUI;
  /// result and done must be copyable.
  template <typename Job, typename Done>
  void Run(Job job, Done done);

  /// From now on no result is handed back; jobs still running are left to finish.
  void Stop() { stopped_ = true; }
  /// Whether a job is running or its result has not been handed back yet.
  bool Busy() const { return !workers_.empty(); }

 private:
  /// Joins a thread whose job has ended and forgets it.
  void Reap(std::list<std::thread>::iterator worker);

  std::list<std::thread> workers_;  // touched on the GUI thread only
  bool stopped_ = false;
};

template <typename Job, typename Done>
void BackgroundWork::Run(Job job, Done done) {
  if (stopped_) return;
  auto worker = workers_.emplace(workers_.end());
  // The iterator stays valid until Reap: list elements never move.
  *worker = std::thread([this, worker, job = std::move(job), done = std::move(done)] {
    auto result = job();
    QMetaObject::invokeMethod(
        this,
        [this, worker, done, result] {
          Reap(worker);
          if (!stopped_) done(result);
        },
        Qt::QueuedConnection);
  });
}

}  // namespace tellavox
