// The owner of a file descriptor: each descriptor closed exactly once through the seam it was
// opened with, whoever holds it last, and a failing close reported.
#include "system/File.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ScratchDirectory.hpp"  // ScratchDirectory, WriteBytes, ReadBytes

namespace filmview {

namespace {

// The real calls, recording every descriptor closed; a close can be made to report failure,
// and writes can be cut to one byte each as a slow pipe or a signal cuts them.
class RecordingCalls : public SystemCalls {
 public:
  bool Close(int fd) override {
    closed.push_back(fd);
    return SystemCalls::Close(fd) && !closeFails;
  }
  long Write(int fd, const char* data, std::size_t size) override {
    return SystemCalls::Write(fd, data, oneByteWrites && size > 0 ? 1 : size);
  }

  std::vector<int> closed;     // descriptors closed, in order
  bool closeFails = false;     // every close reports failure
  bool oneByteWrites = false;  // every write takes one byte only
};

TEST(File, Destroyed_ClosedOnce) {
  ScratchDirectory scratch("system");
  RecordingCalls calls;
  int fd = -1;
  {
    const File file = File::CreateNew("a", calls);
    ASSERT_TRUE(file.IsOpen());
    fd = file.descriptor();
  }
  EXPECT_EQ(calls.closed, std::vector<int>{fd});
}

TEST(File, Moved_ClosedOnceByLastOwner) {
  ScratchDirectory scratch("system");
  RecordingCalls calls;
  File last;
  int fd = -1;
  {
    File first = File::CreateNew("a", calls);
    fd = first.descriptor();
    File second(std::move(first));
    last = std::move(second);
    EXPECT_FALSE(first.IsOpen());   // NOLINT(bugprone-use-after-move): moved-from is empty
    EXPECT_FALSE(second.IsOpen());  // NOLINT(bugprone-use-after-move)
  }
  EXPECT_TRUE(calls.closed.empty()) << "a moved-from file closes nothing";
  EXPECT_EQ(last.descriptor(), fd);
  EXPECT_TRUE(last.Close());
  EXPECT_FALSE(last.IsOpen());
  EXPECT_EQ(calls.closed, std::vector<int>{fd});
}

TEST(File, AssignedOver_FormerFileClosed) {
  ScratchDirectory scratch("system");
  RecordingCalls calls;
  File kept = File::CreateNew("a", calls);
  File taken = File::CreateNew("b", calls);
  const int former = kept.descriptor(), fd = taken.descriptor();
  kept = std::move(taken);
  EXPECT_EQ(calls.closed, std::vector<int>{former});
  EXPECT_EQ(kept.descriptor(), fd);
}

TEST(File, CloseFails_ReportedNotRepeated) {
  ScratchDirectory scratch("system");
  RecordingCalls calls;
  calls.closeFails = true;
  int fd = -1;
  {
    File file = File::CreateNew("a", calls);
    fd = file.descriptor();
    EXPECT_FALSE(file.Close());
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(file.Close()) << "a closed file cannot be closed again";
  }
  EXPECT_EQ(calls.closed, std::vector<int>{fd}) << "the descriptor closed once";
}

TEST(File, ExistingName_NotOpenedNorTouched) {
  ScratchDirectory scratch("system");
  RecordingCalls calls;
  WriteBytes("a", "someone's");
  {
    File file = File::CreateNew("a", calls);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(file.WriteAll("x"));
  }
  EXPECT_EQ(ReadBytes("a"), "someone's");
  EXPECT_TRUE(calls.closed.empty());
}

TEST(File, ShortWrites_EveryByteWritten) {
  ScratchDirectory scratch("system");
  RecordingCalls calls;
  calls.oneByteWrites = true;
  File file = File::CreateNew("a", calls);
  EXPECT_TRUE(file.WriteAll("several bytes"));
  EXPECT_TRUE(file.Sync());
  EXPECT_TRUE(file.Close());
  EXPECT_EQ(ReadBytes("a"), "several bytes");
}

}  // namespace

}  // namespace filmview
