// The threads of the film computation: every index is computed once, whatever the number of
// threads; what is finished is handed on on the calling thread in order; no signal is taken on
// a worker; an exception in a hand-over leaves the workers sound; and the thread count follows
// FILMVIEW_THREADS or the processors.
#include "film/FrameWorkers.hpp"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace filmview {

namespace {

TEST(FrameWorkers, EveryIndexOnce_HandedOnInOrder) {
  for (int threads : {1, 2, 3, 7}) {
    for (int last : {0, 1, 6, 254}) {
      SCOPED_TRACE(testing::Message() << threads << " threads, last " << last);
      FrameWorkers workers(threads);
      EXPECT_EQ(workers.Threads(), threads);
      std::vector<std::atomic<int>> computed(last + 1);
      std::vector<int> handed;
      bool handedElsewhere = false;
      bool handedEarly = false;
      const std::thread::id caller = std::this_thread::get_id();
      workers.Run(
          last, [&](int i) { ++computed[i]; },
          [&](int i) {
            handedElsewhere |= std::this_thread::get_id() != caller;
            handedEarly |= computed[i].load() != 1;
            handed.push_back(i);
          });
      for (int i = 0; i <= last; ++i) EXPECT_EQ(computed[i].load(), 1) << i;
      std::vector<int> inOrder(last + 1);
      for (int i = 0; i <= last; ++i) inOrder[i] = i;
      EXPECT_EQ(handed, inOrder);
      EXPECT_FALSE(handedElsewhere);
      EXPECT_FALSE(handedEarly);
    }
  }
}

TEST(FrameWorkers, SameWorkers_ManyRuns) {
  FrameWorkers workers(3);
  std::atomic<long> sum = 0;
  for (int run = 0; run < 200; ++run) {
    workers.Run(
        run % 17, [&](int i) { sum += i; }, [](int) {});
  }
  long expected = 0;
  for (int run = 0; run < 200; ++run) expected += (run % 17) * (run % 17 + 1) / 2;
  EXPECT_EQ(sum.load(), expected);
}

TEST(FrameWorkers, Workers_BlockEverySignal) {
  FrameWorkers workers(4);
  std::mutex mutex;
  std::condition_variable recorded;
  std::vector<sigset_t> masks;
  const std::thread::id caller = std::this_thread::get_id();
  workers.Run(
      63,
      [&](int) {
        std::unique_lock lock(mutex);
        if (std::this_thread::get_id() == caller) {
          // The calling thread leaves the work to the workers until one of them took some.
          recorded.wait_for(lock, std::chrono::seconds(10), [&] { return !masks.empty(); });
          return;
        }
        sigset_t mask;
        pthread_sigmask(SIG_BLOCK, nullptr, &mask);
        masks.push_back(mask);
        recorded.notify_all();
      },
      [](int) {});
  ASSERT_FALSE(masks.empty());
  for (const sigset_t& mask : masks) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGCHLD, SIGUSR1, SIGALRM}) {
      EXPECT_EQ(sigismember(&mask, signal), 1) << signal;
    }
  }
  sigset_t own;
  pthread_sigmask(SIG_BLOCK, nullptr, &own);
  EXPECT_EQ(sigismember(&own, SIGINT), 0);  // the caller's mask is as it was
}

TEST(FrameWorkers, HandOverThrows_RethrownWorkersSound) {
  FrameWorkers workers(3);
  std::atomic<int> computed = 0;
  EXPECT_THROW(workers.Run(
                   200, [&](int) { ++computed; },
                   [](int i) {
                     if (i == 5) throw std::runtime_error("window closed");
                   }),
               std::runtime_error);
  EXPECT_GE(computed.load(), 6);
  std::vector<int> handed;
  workers.Run(
      9, [](int) {}, [&](int i) { handed.push_back(i); });
  EXPECT_EQ(handed, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(ComputeThreads, Setting_OrProcessorsCapped) {
  const struct {
    const char* setting;
    int processors;
    int expected;
  } cases[] = {
      {nullptr, 1, 1},
      {nullptr, 2, 2},
      {nullptr, 15, 8},
      {nullptr, 0, 1},
      {"", 4, 4},
      {"1", 15, 1},
      {"3", 2, 3},
      {"12", 4, 12},
      {"64", 4, 64},
      {"65", 4, 64},
      {"99999999999", 4, 64},  // beyond int: as many as allowed
      {"0", 4, 4},
      {"-2", 4, 4},
      {"two", 4, 4},
      {"3x", 4, 4},
      {" 3", 4, 4},
      {"-99999999999", 4, 4},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ThreadCountFor(c.setting, c.processors), c.expected)
        << (c.setting ? c.setting : "(unset)") << ", " << c.processors << " processors";
  }
}

}  // namespace

}  // namespace filmview
