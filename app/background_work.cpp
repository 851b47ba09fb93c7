#include "app/background_work.h"

namespace tellavox {

BackgroundWork::~BackgroundWork() {
  for (std::thread& worker : workers_) worker.join();
}

void BackgroundWork::Reap(std::list<std::thread>::iterator worker) {
  worker->join();
  workers_.erase(worker);
}

}  // namespace tellavox
