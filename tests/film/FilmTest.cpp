/*
 * Checks what a new film record holds and how many frame buffers its constructor takes. The pool
 * tests pass in a free-memory query that stands for the heap, so the limits can be tested without
 * using up memory. The constructor asks the query again for each buffer and stops once no more
 * than 20000 bytes are free, or when the pool is full.
 */
#include "film/Film.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <stdexcept>
#include <vector>

#include "display/PanelLayout.hpp"  // the player's areas, as start-up hands them to the film

namespace filmview {

namespace {

bool Same(PanelRect a, PanelRect b) {
  return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

Film PlayerFilm(const FreeMemoryQuery& freeMemory = PlentyOfMemory) {
  return Film(kFilmPanels, 6.0L, 59, 15, 127, freeMemory);
}

// A heap that shrinks by one buffer after each query, as the pool loop takes them.
FreeMemoryQuery ShrinkingHeap(std::size_t initial) {
  // The countdown lives in the returned function, so a query that has served one film is used up;
  // take a new one for the next.
  return [free = initial]() mutable {
    const std::size_t now = free;
    // Stops at 0, because an unsigned size would wrap round to a huge value and look like plenty
    // of memory.
    free = free >= sizeof(FrameBuffer) ? free - sizeof(FrameBuffer) : 0;
    return now;
  };
}

TEST(FilmRecord, New_EmptyWithDefaults) {
  const Film film = PlayerFilm();
  EXPECT_EQ(film.kind, Kind::None);
  EXPECT_TRUE(film.fileName.empty());
  EXPECT_TRUE(film.title.empty());
  EXPECT_FALSE(film.showReIm || film.showTimePanel || film.showPhasePanel);
  for (int n = 0; n <= kMaxCoefficientIndex; ++n) {
    EXPECT_EQ(film.coefficients[n].AbsSquared(), 0) << n;
    EXPECT_EQ(film.savedCoefficients[n].AbsSquared(), 0) << n;
  }
  for (const FrameShape& s : film.shapes) EXPECT_EQ(s.left + s.peak + s.right, 0);
  EXPECT_EQ(film.xmax, 6.0L);
  EXPECT_EQ(film.squeezeDegree, 0.5L);
  EXPECT_EQ(film.squeezeAngle, 0);
  EXPECT_EQ(film.alpha.re, 1);
  EXPECT_EQ(film.alpha.im, 1);
  EXPECT_EQ(film.currentFrame, 0);
  EXPECT_EQ(film.maxCoefficient, 59);
  EXPECT_EQ(film.maxFrame, 15);
  EXPECT_EQ(film.maxPoint, 127);
}

TEST(FilmRecord, Rectangles_FirstThreeAdjusted) {
  const Film film = PlayerFilm();
  struct Case {
    const char* name;
    PanelRect actual, expected;
  };
  const std::vector<Case> cases = {
      {"density", film.densityRect, {35, 25, 450, 230}},
      {"coefficient", film.coefficientRect, {40, 255, 450, 349}},
      {"time", film.timeRect, {470, 20, 639, 145}},
      {"phase", film.phaseRect, {470, 150, 639, 280}},
      {"title", film.titleRect, {0, 0, 639, 20}},
  };
  for (const Case& c : cases) EXPECT_TRUE(Same(c.actual, c.expected)) << c.name;
}

// The reserve must be exceeded, not just met. Starting at 20001 the first query allows a buffer
// and the second sees less than the reserve: one buffer. One buffer more at the start allows two.
TEST(FramePool, AboveReserve_BuffersTaken) {
  struct Case {
    const char* name;
    FreeMemoryQuery freeMemory;
    int buffers;
  };
  const std::size_t one = sizeof(FrameBuffer);
  const std::vector<Case> cases = {
      {"plenty", PlentyOfMemory, 255},
      {"reserve plus one byte", ShrinkingHeap(20001), 1},
      {"reserve plus one buffer", ShrinkingHeap(20000 + one), 1},
      {"reserve plus one buffer and a byte", ShrinkingHeap(20001 + one), 2},
      {"reserve plus ten buffers", ShrinkingHeap(20000 + 10 * one), 10},
      {"steady one byte above the reserve", [] { return std::size_t{20001}; }, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Film film = PlayerFilm(c.freeMemory);
    // maxBuffer is the highest usable index, so one less than the count.
    EXPECT_EQ(film.maxBuffer, c.buffers - 1);
    // Slots past the last buffer must be null, not merely unused.
    for (int i = 0; i < kPoolSize; ++i) {
      EXPECT_EQ(film.frames[i] != nullptr, i < c.buffers) << i;
      if (i < c.buffers) {
        EXPECT_EQ(film.frames[i]->maxPoint, 127) << i;
      }
    }
  }
}

// Exactly 20000 bytes is still too little, and a film without a single buffer cannot be
// constructed.
TEST(FramePool, NoBuffer_Refused) {
  for (std::size_t free : {std::size_t{0}, std::size_t{19999}, std::size_t{20000}}) {
    EXPECT_THROW(PlayerFilm([free] { return free; }), std::runtime_error) << free;
  }
}

TEST(FramePool, Buffers_LowByteOfPointCount) {
  const Film film({}, 6.0L, 59, 15, 255);
  EXPECT_EQ(film.frames[0]->maxPoint, 255);
  // 263 does not fit in a byte: 263 - 256 leaves 7, checked in the pool's last buffer.
  const Film wide({}, 6.0L, 59, 15, 256 + 7);
  EXPECT_EQ(wide.frames[254]->maxPoint, 7);
}

// The record takes no free-memory query, and its maxBuffer stays 0.
TEST(GeneratorRecord, New_StateFieldsNoPool) {
  const GeneratorRecord record(6.0L, 59, 127, 127);
  EXPECT_EQ(record.maxBuffer, 0);
  EXPECT_EQ(record.kind, Kind::None);
  EXPECT_EQ(record.maxFrame, 127);
  EXPECT_EQ(record.maxPoint, 127);
  EXPECT_EQ(record.squeezeDegree, 0.5L);
  EXPECT_EQ(record.alpha.re, 1);
  EXPECT_EQ(record.alpha.im, 1);
}

}  // namespace

}  // namespace filmview
