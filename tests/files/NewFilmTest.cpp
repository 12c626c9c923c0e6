// A new state computed into the one film and saved: a refused state gives the film its old
// state back and says why in German, a film that cannot be saved stays computed, and the
// film's kind decides whether its frames are the number states.
#include "files/NewFilm.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "FilesTestSupport.hpp"       // ScratchDirectory, MakeFilm
#include "TestWorkers.hpp"            // the test program's frame workers
#include "files/CoefficientFile.hpp"  // a coefficient-file film
#include "files/FilmFile.hpp"         // LoadFilm, to read back what was saved
#include "film/FrameWorkers.hpp"      // films computed on chosen numbers of threads
#include "film/States.hpp"            // MakeCoherentState
#include "numerics/OscEigen.hpp"

namespace filmview {

namespace {

/// The bytes of every state field and of the levels of every frame, to compare a film before
/// and after.
std::string Snapshot(const Film& film) {
  // The separators keep neighbouring fields apart: without them maxCoefficient 1 with maxFrame 23
  // would read the same as 12 with 3.
  std::string s = film.fileName + '|' + film.title + '|' + std::to_string(film.kind) + ' ' +
                  std::to_string(film.maxCoefficient) + ' ' + std::to_string(film.maxFrame) + ' ' +
                  std::to_string(film.maxPoint) + ' ' + std::to_string(film.currentFrame);
  const auto add = [&s](const void* p, std::size_t n) { s.append(static_cast<const char*>(p), n); };
  // An x87 long double keeps its value in the first 10 bytes; the rest of its storage is padding
  // that may differ between equal numbers.
  for (const auto& c : film.coefficients) {
    add(&c.re, 10);
    add(&c.im, 10);
  }
  for (const long double* v : {&film.xmax, &film.alpha.re, &film.alpha.im, &film.squeezeDegree,
                               &film.squeezeAngle, &film.meanN, &film.varN})
    add(v, 10);
  add(film.shapes.data(), sizeof film.shapes);
  // Runs over the whole pool, not just up to maxFrame, so a write into a buffer the film does not
  // use shows as well. Two films can therefore only compare equal if their pools have the same
  // size.
  for (int i = 0; i <= film.maxBuffer; ++i) add(film.frames[i]->levels.data(), 256);
  return s;
}

// Starts each test with a film already computed and saved, so that a refusal has an old state and
// old frames to go back to. The relative file names land in the scratch directory, which is
// declared before the film and so exists before SetUp writes shown.osz.
class NewFilm : public ::testing::Test {
 protected:
  void SetUp() override {
    InitOscEigen();
    // The film shown: a coherent film, computed and saved.
    film_->alpha = {1, 0.5L};
    MakeCoherentState(*film_);
    film_->fileName = "shown.osz";
    // True as soon as the film is computed; whether it was also written is told separately by the
    // result's saved member. A failure here is fatal, and gtest then skips the test body.
    ASSERT_TRUE(ComputeAndSaveFilm(*film_, film_->KeepState(), TestWorkers()));
  }

  ScratchDirectory scratch_;
  std::unique_ptr<Film> film_ = MakeFilm(20);  // frames 0..19
};

TEST_F(NewFilm, RefusedState_FilmAsBeforeAndWhySaid) {
  // The counts are last indexes, so each is one step past its limit: maxPoint 0 is a single point,
  // maxFrame 20 asks for 21 frames from a pool of 20, and maxCoefficient 81 means 82 coefficients.
  const struct {
    const char* what;
    std::function<void(Film&)> store;
    std::string message;
  } cases[] = {
      {"coefficients without a norm",
       [](Film& f) {
         // The kind matters: for number states the same zero coefficients are accepted, as
         // NumberStateKind_FramesAreEigenstates shows.
         f.kind = Kind::Squeezed;
         for (auto& c : f.coefficients) c = {};
       },
       "Film nicht berechnet: Koeffizienten nicht normierbar"},
      {"no sample points", [](Film& f) { f.maxPoint = 0; },
       "Film nicht berechnet: Anzahl Punkte nicht zwischen 2 und 256"},
      {"more frames than the pool holds", [](Film& f) { f.maxFrame = 20; },
       "Film nicht berechnet: mehr Bilder als Bildspeicher"},
      {"more than 81 coefficients", [](Film& f) { f.maxCoefficient = 81; },
       "Film nicht berechnet: mehr als 81 Koeffizienten"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string shown = Snapshot(*film_);
    // Must be taken before any field changes, since it is what a refusal restores. Every case
    // starts from the film the previous refusal gave back.
    const StateRecord before = film_->KeepState();
    // These fields have no part in the refusal, yet they must return to their old values too.
    film_->fileName = "new.osz";
    film_->title = "neu";
    film_->xmax = 2;
    c.store(*film_);
    int framesShown = 0;
    const auto made = ComputeAndSaveFilm(*film_, before, TestWorkers(),
                                         [&](const FrameBuffer&) { ++framesShown; });
    ASSERT_FALSE(made);
    EXPECT_EQ(made.message(), c.message);
    // The snapshot includes the levels, so the old picture must be intact along with the state
    // fields.
    EXPECT_EQ(Snapshot(*film_), shown);
    EXPECT_EQ(framesShown, 0);
    EXPECT_FALSE(std::filesystem::exists("new.osz"));
  }
}

TEST_F(NewFilm, SaveRefused_FilmStaysComputed) {
  std::filesystem::create_directory("new.osz");  // a directory where the film file should go
  const std::string shown = Snapshot(*film_);
  const StateRecord before = film_->KeepState();
  film_->alpha = {-2, 0};
  MakeCoherentState(*film_);
  film_->fileName = "new.osz";
  const auto made = ComputeAndSaveFilm(*film_, before, TestWorkers());
  // Two results are nested here: the outer one says the film was computed, the inner one that
  // saving it failed. Only a failure of the outer one brings back the old state.
  ASSERT_TRUE(made) << made.message();
  EXPECT_FALSE(made->saved);
  EXPECT_EQ(made->saved.message(), "new.osz konnte nicht gespeichert werden");
  EXPECT_NE(Snapshot(*film_), shown) << "the new frames are kept";
  EXPECT_EQ(film_->alpha.re, -2);
  EXPECT_EQ(film_->fileName, "new.osz");
  EXPECT_TRUE(std::filesystem::is_directory("new.osz"));
}

TEST_F(NewFilm, Computed_SavedUnderItsBaseNameHere) {
  // The directory has to exist, or the missing sub/neu.osz checked below would prove nothing about
  // where the film was saved.
  std::filesystem::create_directory("sub");
  const StateRecord before = film_->KeepState();
  film_->alpha = {0, 2};
  MakeCoherentState(*film_);
  film_->fileName = "sub/neu.osz";  // a directory typed in the dialog
  int framesShown = 0;
  const auto made =
      ComputeAndSaveFilm(*film_, before, TestWorkers(), [&](const FrameBuffer&) { ++framesShown; });
  ASSERT_TRUE(made) << made.message();
  EXPECT_TRUE(made->saved) << made->saved.message();
  EXPECT_EQ(framesShown, film_->maxFrame + 1);
  EXPECT_EQ(film_->fileName, "neu.osz");
  EXPECT_FALSE(std::filesystem::exists("sub/neu.osz"));
  // The pool is as large as that of film_, because Snapshot covers every buffer. The file name is
  // compared as well, so loading must set it to neu.osz.
  auto loaded = MakeFilm(20);
  ASSERT_TRUE(LoadFilm(*loaded, "neu.osz").ok());
  EXPECT_EQ(Snapshot(*loaded), Snapshot(*film_));
}

TEST_F(NewFilm, NumberStateKind_FramesAreEigenstates) {
  // Frame i of a number-state film is eigenstate i, whatever the coefficients held before; the
  // same coefficients have no norm for any other kind.
  const StateRecord before = film_->KeepState();
  for (auto& c : film_->coefficients) c = {};
  film_->kind = Kind::NumberStates;
  film_->fileName = "zahl.osz";
  const auto made = ComputeAndSaveFilm(*film_, before, TestWorkers());
  ASSERT_TRUE(made) << made.message();
  // Computing overwrites the zeroed coefficients, and those of the last frame remain in the film
  // afterwards.
  EXPECT_EQ(film_->coefficients[film_->maxFrame].re, 1) << "the last frame's eigenstate";
  EXPECT_TRUE(std::filesystem::exists("zahl.osz"));
}

// The saved film file and every field of the film, computed on the given number of threads.
struct ThreadedFilm {
  std::string file;
  std::string film;
  std::vector<int> shown;  // the frames handed to the preview, by their index
};

// Stores a state in a new film, computes it with its own workers and returns everything the run
// produced. Both branches end with state.osz on disk, by way of state.ber if the film is of the
// coefficient-file kind.
ThreadedFilm ComputeOnThreads(int threads, const std::function<void(Film&)>& store) {
  auto film = MakeFilm();
  FrameWorkers workers(threads);
  store(*film);
  ThreadedFilm out;
  // Finds a frame's index by its address, so the preview must be handed the film's own buffer; a
  // copy would not be recorded.
  const auto shown = [&](const FrameBuffer& frame) {
    for (int i = 0; i <= film->maxFrame; ++i) {
      if (film->frames[i].get() == &frame) out.shown.push_back(i);
    }
  };
  if (film->kind == Kind::CoefficientFile) {
    EXPECT_TRUE(SaveCoefficientFile(*film, "state.ber"));
    const CoefficientLoad loaded = LoadCoefficientFile(*film, "state", workers, shown);
    EXPECT_TRUE(loaded.computed);
  } else {
    film->fileName = "state.osz";
    const auto made = ComputeAndSaveFilm(*film, film->KeepState(), workers, shown);
    EXPECT_TRUE(made && made->saved);
  }
  out.file = ReadBytes("state.osz");
  out.film = FilmSnapshot(*film);
  // Removed so that the next run cannot pass off this run's file as its own.
  std::filesystem::remove("state.osz");
  return out;
}

TEST(ThreadedFilm, EveryKind_SameFileOnAnyThreads) {
  // There is no fixture here, so the eigenfunction setup and the scratch directory are made by
  // hand before the first film.
  InitOscEigen();
  const ScratchDirectory scratch;
  const auto counts = [](Film& f, int n, int frames, int points, long double xmax) {
    f.maxCoefficient = static_cast<std::uint8_t>(n);
    f.maxFrame = static_cast<std::uint8_t>(frames);
    f.maxPoint = static_cast<std::uint16_t>(points);
    f.xmax = xmax;
  };
  const struct {
    const char* what;
    std::function<void(Film&)> store;
  } cases[] = {
      {"the largest squeezed film",
       [&](Film& f) {
         // Fills everything to the limit: 81 coefficients, 256 points and 255 frames, which is
         // every buffer MakeFilm provides by default.
         counts(f, 80, 254, 255, 6);
         f.alpha = {1, 1};
         f.squeezeDegree = 0.5L;
         MakeSqueezedState(f);
       }},
      {"a coherent film on an odd grid",
       [&](Film& f) {
         counts(f, 59, 15, 127, 6);
         f.alpha = {-2, 0.5L};
         MakeCoherentState(f);
       }},
      {"number states beyond N",
       [&](Film& f) {
         // Frames 21 to 40 are eigenstates above maxCoefficient 20.
         counts(f, 20, 40, 100, 5);
         f.kind = Kind::NumberStates;
       }},
      {"a coefficient file on a grid that is not symmetric",
       [&](Film& f) {
         counts(f, 40, 30, 77, 0.3L);
         f.alpha = {0.5L, -1};
         f.squeezeDegree = 0.8L;
         f.squeezeAngle = 1;
         MakeSqueezedState(f);
         // Set after MakeSqueezedState has filled the coefficients; this kind sends
         // ComputeOnThreads through the coefficient file.
         f.kind = Kind::CoefficientFile;
         f.title = "Zustand";
         f.showTimePanel = true;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ThreadedFilm one = ComputeOnThreads(1, c.store);
    ASSERT_FALSE(one.file.empty());
    std::vector<int> inOrder;
    for (int i = 0; i < static_cast<int>(one.shown.size()); ++i) inOrder.push_back(i);
    EXPECT_EQ(one.shown, inOrder);
    // The cases have 255, 16, 41 and 31 frames. None of these divides by 7 and only 255 by 3, so
    // the threads cannot all get equal shares.
    for (int threads : {2, 3, 7}) {
      SCOPED_TRACE(testing::Message() << threads << " threads");
      const ThreadedFilm many = ComputeOnThreads(threads, c.store);
      // Compared inside EXPECT_TRUE because EXPECT_EQ would print both binary strings on a
      // mismatch.
      EXPECT_TRUE(many.file == one.file) << "the saved film files differ";
      EXPECT_TRUE(many.film == one.film) << "the films differ";
      // The preview order must stay that of one thread, even though several threads may finish
      // frames out of turn.
      EXPECT_EQ(many.shown, one.shown);
    }
  }
}

// Checks the status texts directly, without a film; RefusedState_FilmAsBeforeAndWhySaid expects
// the same four from ComputeAndSaveFilm.
TEST(NotComputedMessage, EachRefusal_SaysWhyInGerman) {
  const struct {
    ComputeStatus status;
    const char* message;
  } cases[] = {
      {ComputeStatus::ZeroNorm, "Film nicht berechnet: Koeffizienten nicht normierbar"},
      {ComputeStatus::BadPointCount,
       "Film nicht berechnet: Anzahl Punkte nicht zwischen 2 und 256"},
      {ComputeStatus::TooManyFrames, "Film nicht berechnet: mehr Bilder als Bildspeicher"},
      {ComputeStatus::TooManyCoefficients, "Film nicht berechnet: mehr als 81 Koeffizienten"},
  };
  for (const auto& c : cases) EXPECT_EQ(NotComputedMessage(c.status), c.message);
}

}  // namespace

}  // namespace filmview
