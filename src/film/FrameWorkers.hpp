// Threads that share out the frames of a film computation with the thread that asks for it.
// They are started once, with every signal blocked so that signals reach the program's own
// thread only, wait between computations and end with the object.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <vector>

namespace filmview {

/// The threads that setting (FILMVIEW_THREADS) asks for, at most kMaxComputeThreads; nothing
/// when it is not a whole number from 1 up.
std::optional<int> ThreadSetting(const char* setting);

/// The threads a computation uses: what setting asks for, else (when it is missing, empty or
/// not understood) the processors, at most kDefaultComputeThreads.
int ThreadCountFor(const char* setting, int processors);

/// The processors this process may run on.
int UsableProcessors();

/// ThreadCountFor the environment's FILMVIEW_THREADS and the UsableProcessors.
int ComputeThreadCount();

inline constexpr int kDefaultComputeThreads = 8;  // more gain little on a film of 255 frames
inline constexpr int kMaxComputeThreads = 64;

class FrameWorkers {
 public:
  /// threads counts the calling thread as well: 1 starts none. Fewer start when the system
  /// refuses more.
  explicit FrameWorkers(int threads);
  ~FrameWorkers();
  FrameWorkers(const FrameWorkers&) = delete;
  FrameWorkers& operator=(const FrameWorkers&) = delete;

  /// The threads that compute, the calling thread included.
  int Threads() const { return static_cast<int>(workers_.size()) + 1; }

  /// Runs compute(i) for i = 0..last spread over the threads, the calling thread among them,
  /// and finished(i) on the calling thread in the order of i, each as soon as compute(i) and
  /// every finished before it are done. When finished throws, the frames not yet begun are
  /// left out, and the exception leaves Run once no thread works for it any more.
  template <class Compute, class Finished>
  void Run(int last, Compute&& compute, Finished&& finished) {
    RunTasks(last, Task::Of(compute), Task::Of(finished));
  }

 private:
  // A call of compute(i) or finished(i) without owning or copying the callable.
  struct Task {
    void* object = nullptr;
    void (*call)(void*, int) = nullptr;
    template <class F>
    static Task Of(F& f) {
      using Callable = std::remove_reference_t<F>;
      return {const_cast<void*>(static_cast<const void*>(&f)),
              [](void* o, int i) { (*static_cast<Callable*>(o))(i); }};
    }
    void operator()(int i) const { call(object, i); }
  };

  void RunTasks(int last, Task compute, Task finished);
  void Work();
  void WorkerLoop();
  void ComputeAll(Task compute, Task finished);

  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable wake_;  // a new computation, or the end
  std::condition_variable idle_;  // the last worker left the computation
  std::uint64_t generation_ = 0;  // counts the computations started
  int busy_ = 0;                  // workers that have not yet left the current computation
  bool stopping_ = false;
  // The computation under way: the next index to take and which indices are done.
  Task compute_;
  int last_ = -1;
  std::atomic<int> next_{0};
  std::unique_ptr<std::atomic<bool>[]> done_;
  int doneCapacity_ = 0;
};

}  // namespace filmview
