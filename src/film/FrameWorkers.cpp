#include "film/FrameWorkers.hpp"

#include <pthread.h>
#include <sched.h>  // sched_getaffinity: the processors this process may run on
#include <signal.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>  // getenv
#include <cstring>
#include <system_error>

namespace filmview {

std::optional<int> ThreadSetting(const char* setting) {
  if (setting == nullptr) return std::nullopt;
  int value = 0;
  const char* end = setting + std::strlen(setting);
  const auto [at, error] = std::from_chars(setting, end, value);
  if (at != end || setting == end) return std::nullopt;
  if (error == std::errc::result_out_of_range && *setting != '-') return kMaxComputeThreads;
  if (error != std::errc() || value < 1) return std::nullopt;
  return std::min(value, kMaxComputeThreads);
}

int ThreadCountFor(const char* setting, int processors) {
  return ThreadSetting(setting).value_or(std::clamp(processors, 1, kDefaultComputeThreads));
}

int UsableProcessors() {
#if defined(__EMSCRIPTEN__)
  return 1;  // a web page computes on its one thread: threads need headers web spaces lack
#else
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) return CPU_COUNT(&allowed);
  return static_cast<int>(std::thread::hardware_concurrency());
#endif
}

int ComputeThreadCount() {
  return ThreadCountFor(std::getenv("FILMVIEW_THREADS"), UsableProcessors());
}

FrameWorkers::FrameWorkers(int threads) {
  // The workers inherit the mask of the thread that starts them: with every signal blocked
  // from their first instruction on, no signal is ever handled on one of them.
  sigset_t all, previous;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &previous);
  try {
    for (int i = 1; i < threads; ++i) workers_.emplace_back([this] { WorkerLoop(); });
  } catch (const std::system_error&) {
    // The system gives no more threads: those started do the work.
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

FrameWorkers::~FrameWorkers() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void FrameWorkers::WorkerLoop() {
  std::uint64_t seen = 0;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
      if (stopping_) return;
      seen = generation_;
    }
    Work();
    const std::lock_guard lock(mutex_);
    if (--busy_ == 0) idle_.notify_one();
  }
}

void FrameWorkers::Work() {
  for (;;) {
    const int i = next_.fetch_add(1, std::memory_order_relaxed);
    if (i > last_) return;
    compute_(i);
    done_[i].store(true, std::memory_order_release);
    done_[i].notify_one();
  }
}

void FrameWorkers::RunTasks(int last, Task compute, Task finished) {
  if (last < 0) return;
  if (last >= doneCapacity_) {
    done_ = std::make_unique<std::atomic<bool>[]>(static_cast<std::size_t>(last) + 1);
    doneCapacity_ = last + 1;
  }
  for (int i = 0; i <= last; ++i) done_[i].store(false, std::memory_order_relaxed);
  compute_ = compute;
  last_ = last;
  next_.store(0, std::memory_order_relaxed);
  {
    const std::lock_guard lock(mutex_);
    busy_ = static_cast<int>(workers_.size());
    ++generation_;
  }
  wake_.notify_all();

  const auto waitForWorkers = [this] {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return busy_ == 0; });
  };
  try {
    ComputeAll(compute, finished);
  } catch (...) {
    next_.store(last + 1, std::memory_order_relaxed);  // nothing new is begun
    waitForWorkers();
    throw;
  }
  waitForWorkers();
}

void FrameWorkers::ComputeAll(Task compute, Task finished) {
  // Between two frames of its own, the calling thread hands on every frame finished in order.
  int handed = 0;
  for (;;) {
    const int i = next_.fetch_add(1, std::memory_order_relaxed);
    if (i > last_) break;
    compute(i);
    done_[i].store(true, std::memory_order_release);
    while (handed <= last_ && done_[handed].load(std::memory_order_acquire)) finished(handed++);
  }
  for (; handed <= last_; ++handed) {
    done_[handed].wait(false, std::memory_order_acquire);
    finished(handed);
  }
}

}  // namespace filmview
