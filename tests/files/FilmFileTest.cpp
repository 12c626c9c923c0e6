/*
 * Tests how films are written to and read from .osz files, byte for byte. Most tests fill a film
 * from a seed or with known values, save it in a scratch directory, sometimes alter the bytes, and
 * then load or parse them again. Two rules run through the refusals: a failed load leaves the film
 * as it was, and a failed save leaves the file on disk as it was with nothing extra beside it. The
 * offsets used to damage files rest on one layout: a 35-byte fixed header, a block that depends on
 * the kind, then the half-width and the body.
 */
#include "files/FilmFile.hpp"

#include <gtest/gtest.h>
#include <signal.h>        // SIGXFSZ ignored, so that an oversized write fails instead of killing
#include <sys/resource.h>  // RLIMIT_FSIZE: a disk that fills up part-way
#include <sys/stat.h>      // mkfifo

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>

#include "FailingCalls.hpp"
#include "FilesTestSupport.hpp"
#include "files/Extended80.hpp"

namespace filmview {

namespace {

using Bytes10 = std::array<unsigned char, 10>;

// Ten bytes are the whole value of an x87 extended real; the rest of a long double is padding with
// no fixed content and must stay out of the comparison. Comparing bytes instead of values also
// lets a NaN equal itself and tells -0 from 0.
Bytes10 Bits(long double value) {
  Bytes10 bytes{};
  std::memcpy(bytes.data(), &value, bytes.size());
  return bytes;
}

// One draw in eight gives a special value, so that signed zero, denormals, infinity and NaN pass
// through the file too. Otherwise a 64-bit draw divided by 2^64 gives a mantissa in [0, 1), scaled
// by an exponent from -16000 to 15999, which stays inside the range of the extended format.
long double RandomReal(std::mt19937_64& random) {
  using Limits = std::numeric_limits<long double>;
  const long double unusual[] = {
      0.0L, -0.0L, Limits::denorm_min(), -Limits::max(), Limits::infinity(), Limits::quiet_NaN(),
      6.0L, -0.5L};
  if (random() % 8 == 0) return unusual[random() % 8];
  const long double mantissa = static_cast<long double>(random()) / 18446744073709551616.0L;
  const int exponent = static_cast<int>(random() % 32000) - 16000;
  return (random() % 2 ? -1 : 1) * std::ldexp(mantissa, exponent);
}

// Fills every field a film file holds, and the others, with values of this seed.
void FillFilm(Film& film, StateKind kind, int n, int f, int p, unsigned seed) {
  std::mt19937_64 random(seed);
  film.kind = kind;
  film.maxCoefficient = static_cast<std::uint8_t>(n);
  film.maxFrame = static_cast<std::uint8_t>(f);
  film.maxPoint = static_cast<std::uint16_t>(p);
  film.alpha = {RandomReal(random), RandomReal(random)};
  film.squeezeAngle = RandomReal(random);
  film.squeezeDegree = RandomReal(random);
  // A film file holds a positive half-width; anything else is refused as damaged.
  const long double xmax = RandomReal(random);
  // Zero, infinity and NaN become 6, and a negative draw loses its sign, so -0.5 is stored as 0.5.
  // Without this some seeds would make films that save but cannot be loaded.
  film.xmax = std::isfinite(xmax) && xmax != 0 ? std::fabs(xmax) : 6.0L;
  film.meanN = RandomReal(random);
  film.varN = RandomReal(random);
  film.title.clear();
  // The length runs from 40 to 239 characters, below the 255 the file can hold, so these titles
  // come back uncut. The characters may be any byte, zero included.
  for (int i = 0; i < 40 + static_cast<int>(seed % 200); ++i) {
    film.title += static_cast<char>(random() % 256);
  }
  film.showTimePanel = random() % 2;
  film.showPhasePanel = random() % 2;
  film.showReIm = random() % 2;
  film.currentFrame = static_cast<std::uint8_t>(random() % 256);
  for (auto& c : film.coefficients) c = {RandomReal(random), RandomReal(random)};
  for (auto& c : film.savedCoefficients) c = {RandomReal(random), RandomReal(random)};
  for (auto& s : film.shapes) {
    s = {static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
         static_cast<std::uint8_t>(random())};
  }
  // The remainder keeps both frame numbers within 0..F; a larger one would make the loader refuse
  // the file as damaged.
  film.extremePeakFrame = static_cast<std::uint8_t>(random() % (f + 1));
  film.extremeWidthFrame = static_cast<std::uint8_t>(random() % (f + 1));
  // All buffers of the pool are filled, not just those up to F, so that a load which touches a
  // frame or level outside the file's range can be noticed.
  for (int i = 0; i <= film.maxBuffer; ++i) {
    for (auto& level : film.frames[i]->levels) level = static_cast<std::uint8_t>(random());
    for (auto& d : film.frames[i]->densities) d = static_cast<float>(random() % 1000);
    // Deliberately unrelated to P: a load has to set the point count of each frame it reads, and a
    // leftover value here would show that it did not.
    film.frames[i]->maxPoint = static_cast<std::uint8_t>(random());
  }
}

// The fields the file holds for the loaded film's kind are those of the saved one, bit for bit.
void ExpectStoredFieldsEqual(const Film& saved, const Film& loaded) {
  EXPECT_EQ(loaded.kind, saved.kind);
  EXPECT_EQ(loaded.maxCoefficient, saved.maxCoefficient);
  EXPECT_EQ(loaded.maxFrame, saved.maxFrame);
  EXPECT_EQ(loaded.maxPoint, saved.maxPoint);
  EXPECT_EQ(Bits(loaded.xmax), Bits(saved.xmax));
  EXPECT_EQ(Bits(loaded.meanN), Bits(saved.meanN));
  EXPECT_EQ(Bits(loaded.varN), Bits(saved.varN));
  // The kind decides which blocks a file has. A field the file does not hold keeps the loaded
  // film's earlier value, so comparing it here would fail.
  if (CarriesAlpha(saved.kind)) {
    EXPECT_EQ(Bits(loaded.alpha.re), Bits(saved.alpha.re));
    EXPECT_EQ(Bits(loaded.alpha.im), Bits(saved.alpha.im));
  }
  if (CarriesSqueeze(saved.kind)) {
    EXPECT_EQ(Bits(loaded.squeezeAngle), Bits(saved.squeezeAngle));
    EXPECT_EQ(Bits(loaded.squeezeDegree), Bits(saved.squeezeDegree));
  }
  if (CarriesTitle(saved.kind)) {
    // The title's length is stored in one byte, so anything after 255 characters is lost on
    // saving.
    EXPECT_EQ(loaded.title, saved.title.substr(0, 255));
    EXPECT_EQ(loaded.showTimePanel, saved.showTimePanel);
    EXPECT_EQ(loaded.showPhasePanel, saved.showPhasePanel);
  }
  if (CarriesCoefficients(saved.kind)) {
    // Coefficients are stored for 0..N inclusive, N + 1 in all; those above N are not in the file.
    for (int n = 0; n <= saved.maxCoefficient; ++n) {
      EXPECT_EQ(Bits(loaded.coefficients[n].re), Bits(saved.coefficients[n].re)) << n;
      EXPECT_EQ(Bits(loaded.coefficients[n].im), Bits(saved.coefficients[n].im)) << n;
    }
  }
  for (int i = 0; i <= saved.maxFrame; ++i) {
    EXPECT_EQ(loaded.frames[i]->maxPoint, static_cast<std::uint8_t>(saved.maxPoint));
    // Only the P + 1 levels of a frame are stored, so the comparison stops there and ignores the
    // rest of the buffer.
    EXPECT_TRUE(std::equal(saved.frames[i]->levels.begin(),
                           saved.frames[i]->levels.begin() + saved.maxPoint + 1,
                           loaded.frames[i]->levels.begin()))
        << "frame " << i;
    EXPECT_EQ(loaded.shapes[i].left, saved.shapes[i].left);
    EXPECT_EQ(loaded.shapes[i].peak, saved.shapes[i].peak);
    EXPECT_EQ(loaded.shapes[i].right, saved.shapes[i].right);
  }
  EXPECT_EQ(loaded.extremePeakFrame, saved.extremePeakFrame);
  EXPECT_EQ(loaded.extremeWidthFrame, saved.extremeWidthFrame);
}

struct KindCase {
  StateKind kind;
  int n, f, p;
};

// Covers usual sizes, the upper limits (N = 80, F = 254, P = 255), the smallest film with all
// counts 0, and the kinds 7 and 255, which have no name here but must still survive a round trip.
constexpr KindCase kEveryKind[] = {
    {Kind::None, 59, 15, 127},
    {Kind::Coherent, 59, 15, 127},
    {Kind::Squeezed, 59, 15, 127},
    {Kind::NumberStates, 59, 15, 127},
    {Kind::CoefficientFile, 59, 15, 127},
    {Kind::CoefficientFile, 80, 254, 255},
    {Kind::Squeezed, 0, 0, 0},
    {7, 3, 2, 5},
    {255, 80, 0, 255},
};

// GoogleTest builds a new fixture for each test, so each has its own scratch directory. The tests
// use relative names and compare whole directory listings, which works only if they start in an
// empty current directory.
class FilmFile : public ::testing::Test {
 protected:
  ScratchDirectory scratch_;
};

TEST_F(FilmFile, EveryKind_RoundTripsBitForBit) {
  unsigned seed = 1;
  for (const auto& c : kEveryKind) {
    auto film = MakeFilm();
    FillFilm(*film, c.kind, c.n, c.f, c.p, seed++);
    ASSERT_TRUE(SaveFilm(*film, "round").ok());
    EXPECT_EQ(film->fileName, "round.osz");
    const std::string bytes = ReadBytes("round.osz");
    EXPECT_EQ(bytes.size(), FilmFileSize(c.n, c.f, c.p, c.kind));

    auto loaded = MakeFilm();
    // The target is filled with other values and other counts first. A stored field that the load
    // forgot would then differ from the saved film instead of matching by a shared default.
    FillFilm(*loaded, Kind::Coherent, 10, 10, 10, seed++);
    const Status result = LoadFilm(*loaded, "round");
    ASSERT_TRUE(result.ok()) << result.message();
    EXPECT_TRUE(result.message().empty());
    EXPECT_EQ(loaded->fileName, "round.osz");
    ExpectStoredFieldsEqual(*film, *loaded);

    ASSERT_TRUE(SaveFilm(*loaded, "again").ok());
    // Saving the loaded film must give the same bytes, which also covers stored data that the
    // field comparison might overlook.
    EXPECT_EQ(ReadBytes("again.osz"), bytes) << "kind " << int{c.kind};
  }
}

TEST_F(FilmFile, Load_LeavesFieldsNotHeld) {
  for (const StateKind kind : {Kind::None, Kind::Coherent, Kind::NumberStates}) {
    auto film = MakeFilm();
    FillFilm(*film, kind, 5, 3, 9, 40 + kind);
    ASSERT_TRUE(SaveFilm(*film, "kept").ok());
    auto loaded = MakeFilm();
    // The target has N, F and P of 20, larger than the file's 5, 3 and 9, so it has values on both
    // sides of each limit.
    FillFilm(*loaded, Kind::Squeezed, 20, 20, 20, 77);
    const std::string title = loaded->title;
    const Complex c3 = loaded->coefficients[3], c30 = loaded->coefficients[30];
    const long double angle = loaded->squeezeAngle, alphaRe = loaded->alpha.re;
    const std::uint8_t current = loaded->currentFrame;
    const float density = loaded->frames[2]->densities[7];
    const std::uint8_t level200 = loaded->frames[0]->levels[200];
    ASSERT_TRUE(LoadFilm(*loaded, "kept").ok());
    EXPECT_EQ(loaded->title, title);
    EXPECT_EQ(Bits(loaded->squeezeAngle), Bits(angle));
    // A coherent file does carry alpha and overwrites it, so only the other two kinds can be
    // checked for an untouched value.
    if (kind != Kind::Coherent) {
      EXPECT_EQ(Bits(loaded->alpha.re), Bits(alphaRe));
    }
    // Index 3 lies within N = 5, yet number state files store no coefficients at all, so even this
    // one has to stay.
    if (kind == Kind::NumberStates) {
      EXPECT_EQ(Bits(loaded->coefficients[3].re), Bits(c3.re));
    }
    EXPECT_EQ(Bits(loaded->coefficients[30].im), Bits(c30.im));  // above N
    EXPECT_EQ(loaded->currentFrame, current);
    EXPECT_EQ(loaded->frames[2]->densities[7], density);
    EXPECT_EQ(loaded->frames[0]->levels[200], level200);  // beyond P
  }
}

// The size for N = 59, F = 15, P = 127 without a kind block is 35 header + 10 half-width + 60 * 20
// coefficients + 16 * 128 levels + 16 * 3 shapes + 2 extreme frames + 20 for varN and meanN =
// 3363. Coherent adds 20, squeezed 40 and a coefficient file 258; number states drop the 1200
// bytes of coefficients, leaving 2163.
TEST_F(FilmFile, Save_SizesOfOldFiles) {
  const struct {
    StateKind kind;
    std::size_t size;
  } cases[] = {{Kind::None, 3363},
               {Kind::Coherent, 3383},
               {Kind::Squeezed, 3403},
               {Kind::NumberStates, 2163},
               {Kind::CoefficientFile, 3621}};
  for (const auto& c : cases) {
    auto film = MakeFilm();
    FillFilm(*film, c.kind, 59, 15, 127, 5);
    ASSERT_TRUE(SaveFilm(*film, "size").ok());
    EXPECT_EQ(std::filesystem::file_size("size.osz"), c.size) << int{c.kind};
    EXPECT_EQ(FilmFileSize(59, 15, 127, c.kind), c.size);
  }
}

// Bytes of the reals used below, as the old files hold them.
const std::string kSix("\0\0\0\0\0\0\0\xC0\x01\x40", 10);
// The length is passed explicitly because the literals contain zero bytes, at which a plain C
// string would end.
const std::string kHalf("\0\0\0\0\0\0\0\x80\xFE\x3F", 10);
const std::string kOne("\0\0\0\0\0\0\0\x80\xFF\x3F", 10);
const std::string kMinusOne("\0\0\0\0\0\0\0\x80\xFF\xBF", 10);
const std::string kZero(10, '\0');
// 28 characters of text and two bytes 0x1A make the 30 bytes that precede the counts.
const std::string kSignature("Harmonischer Oszillator Film\x1A\x1A", 30);

// A film with N = 0, F = 0, P = 1 and known values.
std::unique_ptr<Film> SmallFilm(StateKind kind) {
  auto film = MakeFilm();
  film->kind = kind;
  film->maxCoefficient = 0;
  film->maxFrame = 0;
  film->maxPoint = 1;
  film->alpha = {6, 0.5};
  film->squeezeAngle = 1;
  film->squeezeDegree = -1;
  film->xmax = 6;
  film->coefficients[0] = {0.5, -1};
  film->frames[0]->levels[0] = 0x11;
  film->frames[0]->levels[1] = 0x22;
  film->shapes[0] = {1, 2, 3};
  film->extremePeakFrame = 0;
  film->extremeWidthFrame = 0;
  // varN and meanN get different values so that exchanging them in the file would be noticed.
  film->varN = 0;
  film->meanN = 1;
  film->title = "Test";
  film->showTimePanel = true;
  film->showPhasePanel = false;
  return film;
}

TEST_F(FilmFile, Save_LayoutOfOldFiles) {
  // N and F take one byte each, P two with the low byte first, so P = 1 is 01 00. The kind byte
  // after them is added as a char, since appending the string literal "\x00" would add nothing.
  const std::string counts("\x00\x00\x01\x00", 4);
  // The order is half-width, real and imaginary part of each coefficient, levels, shape, the two
  // extreme frames, and then varN before meanN. Number states cannot use this tail because they
  // have no coefficients between the half-width and the levels.
  const std::string tail =
      kSix + kHalf + kMinusOne + std::string("\x11\x22\x01\x02\x03\x00\x00", 7) + kZero + kOne;
  // A length byte, 255 bytes of text and two panel flags give 258 bytes. Appending the last
  // literal stops at its zero, so this string has 257 characters; the table takes 258 from data(),
  // and the terminating zero serves as the flag of the hidden phase panel.
  const std::string title = std::string("\x04Test", 5) + std::string(251, '\0') + "\x01\x00";
  const struct {
    StateKind kind;
    std::string bytes;
  } cases[] = {
      {Kind::None, kSignature + counts + '\x00' + tail},
      {Kind::Coherent, kSignature + counts + '\x01' + kSix + kHalf + tail},
      {Kind::Squeezed, kSignature + counts + '\x02' + kSix + kHalf + kOne + kMinusOne + tail},
      {Kind::NumberStates, kSignature + counts + '\x03' + kSix +
                               std::string("\x11\x22\x01\x02\x03\x00\x00", 7) + kZero + kOne},
      {Kind::CoefficientFile, kSignature + counts + '\x04' + std::string(title.data(), 258) + tail},
  };
  for (const auto& c : cases) {
    auto film = SmallFilm(c.kind);
    ASSERT_TRUE(SaveFilm(*film, "layout").ok());
    EXPECT_EQ(ReadBytes("layout.osz"), c.bytes) << "kind " << int{c.kind};
  }
}

TEST_F(FilmFile, Title_CutAndBlockZeroed) {
  auto film = SmallFilm(Kind::CoefficientFile);
  film->title = std::string(300, 'x');
  ASSERT_TRUE(SaveFilm(*film, "long").ok());
  const std::string bytes = ReadBytes("long.osz");
  // Offset 35 is the first byte after the fixed header, here the title's length. 300 characters
  // are cut to 255, the most that byte can express.
  EXPECT_EQ(static_cast<unsigned char>(bytes[35]), 255);
  EXPECT_EQ(bytes.substr(36, 255), std::string(255, 'x'));
  film->title = "ab";
  ASSERT_TRUE(SaveFilm(*film, "short").ok());
  // The unused part of the text block has to be zero, so that equal films give equal files. The
  // literal is split because "\x02ab" would be read as one long hex escape.
  EXPECT_EQ(ReadBytes("short.osz").substr(35, 256), std::string("\x02"
                                                                "ab",
                                                                3) +
                                                        std::string(253, '\0'));
}

// Both kinds of slash end a directory part, which is dropped, and only the last extension is
// replaced, so "two.dots.txt" becomes "two.dots.osz". Loading by the same name must arrive at the
// same file.
TEST_F(FilmFile, AnyPath_BaseNameHere) {
  std::filesystem::create_directory("sub");
  const struct {
    const char* name;
    const char* fileName;
  } cases[] = {{"C:\\FILME\\kohaer.ber", "kohaer.osz"},
               {"sub/test.ber", "test.osz"},
               {"plain", "plain.osz"},
               {"two.dots.txt", "two.dots.osz"}};
  for (const auto& c : cases) {
    auto film = SmallFilm(Kind::Coherent);
    ASSERT_TRUE(SaveFilm(*film, c.name).ok());
    EXPECT_EQ(film->fileName, c.fileName);
    EXPECT_TRUE(std::filesystem::exists(c.fileName));
    auto loaded = MakeFilm();
    EXPECT_TRUE(LoadFilm(*loaded, c.name).ok());
    EXPECT_EQ(loaded->fileName, c.fileName);
  }
  EXPECT_TRUE(std::filesystem::is_empty("sub"));
}

TEST_F(FilmFile, UpperCaseName_FoundAndReplaced) {
  auto film = SmallFilm(Kind::Coherent);
  ASSERT_TRUE(SaveFilm(*film, "x").ok());
  std::filesystem::rename("x.osz", "SQUEEZE1.OSZ");
  auto loaded = MakeFilm();
  ASSERT_TRUE(LoadFilm(*loaded, "squeeze1").ok());
  // The film takes the name as it was asked for, not the spelling found on disk.
  EXPECT_EQ(loaded->fileName, "squeeze1.osz");
  film->meanN = 42;
  ASSERT_TRUE(SaveFilm(*film, "squeeze1").ok());
  // Saving has to replace the file that differs only in case and keep its spelling; a second file
  // "squeeze1.osz" would leave two films for one name.
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"SQUEEZE1.OSZ"});
  ASSERT_TRUE(LoadFilm(*loaded, "Squeeze1.osz").ok());
  EXPECT_EQ(loaded->meanN, 42);
}

// Loads the bytes as f.osz into a film of `buffers` buffers and expects a refusal that
// changes nothing.
void ExpectRefused(const std::string& bytes, const std::string& message, int buffers = 255) {
  WriteBytes("f.osz", bytes);
  auto film = MakeFilm(buffers);
  // F must fit the pool: with 10 buffers it stays 7, and a smaller pool would lower it to its last
  // buffer.
  FillFilm(*film, Kind::Squeezed, 7, std::min(7, buffers - 1), 9, 99);
  film->fileName = "previous.osz";
  const std::string before = FilmSnapshot(*film);
  const Status result = LoadFilm(*film, "f");
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(result.message(), message);
  EXPECT_EQ(FilmSnapshot(*film), before) << "the film changed";
}

// The seed is fixed, so the same arguments give the same bytes. Failures are reported with EXPECT
// because ASSERT leaves the function without a value, which one that returns a string cannot do.
std::string SavedBytes(StateKind kind, int n, int f, int p) {
  auto film = MakeFilm();
  FillFilm(*film, kind, n, f, p, 1234);
  EXPECT_TRUE(SaveFilm(*film, "source").ok());
  const std::string bytes = ReadBytes("source.osz");
  // Removed so that the caller's directory holds only the files it writes itself.
  std::filesystem::remove("source.osz");
  return bytes;
}

// The messages of a refused load of f.osz.
const std::string kNotFilm = "f.osz keine Harmonischer Oszillator Film Datei";
// The literal is split after the hex escape because the following "e" is itself a hex digit and
// would be taken into it; the "d" in the next message needs the same.
const std::string kTooLarge =
    "Zu gro\xE1"
    "er Film";
const std::string kDamaged =
    "f.osz besch\x84"
    "digte Harmonischer Oszillator Film Datei";

TEST_F(FilmFile, OtherFirstByte_NotFilm) {
  std::string film = SavedBytes(Kind::Coherent, 5, 3, 9);
  ExpectRefused("X" + film.substr(1), kNotFilm);
  ExpectRefused("h" + film.substr(1), kNotFilm);
}

// Each file is lengthened to the size its raised count calls for, so the count alone is the reason
// for the refusal: one more coefficient is 20 bytes, one more level in each of 3 frames is 3, and
// one more frame with P = 4 is 5 levels and 3 shape bytes.
TEST_F(FilmFile, CountsAboveLimits_TooLarge) {
  std::string n81 = SavedBytes(Kind::Squeezed, 80, 2, 4);
  n81[30] = 81;
  ExpectRefused(n81 + std::string(20, '\0'), kTooLarge);

  std::string p256 = SavedBytes(Kind::None, 3, 2, 255);
  // P is stored low byte first, so 0 and 1 make 256, one more than allowed.
  p256[32] = 0;
  p256[33] = 1;
  ExpectRefused(p256 + std::string(3, '\0'), kTooLarge);

  std::string f10 = SavedBytes(Kind::NumberStates, 3, 9, 4);
  f10[31] = 10;
  // Ten buffers hold frames 0 to 9. F = 10 is refused because of this film's pool, although a
  // larger pool could take it.
  ExpectRefused(f10 + std::string(5 + 3, '\0'), kTooLarge, 10);
}

TEST_F(FilmFile, ExtremeFrameBeyondF_Damaged) {
  std::string peak = SavedBytes(Kind::Coherent, 2, 3, 4);
  // The file ends with the peak frame, the width frame and two reals of 10 bytes, which puts the
  // peak frame 22 bytes before the end and the width frame 21. With F = 3, the value 4 is the
  // first one out of range.
  peak[peak.size() - 22] = 4;  // an extreme frame beyond F
  ExpectRefused(peak, kDamaged);
  std::string width = SavedBytes(Kind::Coherent, 2, 3, 4);
  width[width.size() - 21] = static_cast<char>(200);
  ExpectRefused(width, kDamaged);
}

// The counterpart of the refusals above: N = 80, P = 255 and F equal to the last buffer still
// load, as does a film of one frame in a pool of one buffer.
TEST_F(FilmFile, CountsAtLimits_Loaded) {
  const struct {
    StateKind kind;
    int n, f, p, buffers;
  } cases[] = {{Kind::Squeezed, 80, 2, 4, 255},
               {Kind::None, 3, 2, 255, 255},
               {Kind::NumberStates, 3, 9, 4, 10},
               {Kind::Coherent, 0, 0, 0, 1}};
  for (const auto& c : cases) {
    WriteBytes("f.osz", SavedBytes(c.kind, c.n, c.f, c.p));
    auto film = MakeFilm(c.buffers);
    const Status result = LoadFilm(*film, "f.osz");
    EXPECT_TRUE(result.ok()) << result.message();
    EXPECT_EQ(film->maxFrame, c.f);
  }
}

// Loading is more lenient than HasFilmSignature: with the first byte intact, the other 29 may hold
// anything.
TEST_F(FilmFile, Signature_OnlyFirstByteCompared) {
  std::string bytes = SavedBytes(Kind::Squeezed, 4, 1, 3);
  for (int i = 1; i < 30; ++i) bytes[i] = static_cast<char>(i * 7);
  WriteBytes("f.osz", bytes);
  auto film = MakeFilm();
  EXPECT_TRUE(LoadFilm(*film, "f").ok());
}

TEST_F(FilmFile, AnyTruncation_Refused) {
  const std::string shortFile = "f.osz unvollst\x84ndige Harmonischer Oszillator Film Datei";
  for (const StateKind kind :
       {Kind::None, Kind::Coherent, Kind::Squeezed, Kind::NumberStates, Kind::CoefficientFile}) {
    const std::string bytes = SavedBytes(kind, 59, 15, 127);
    auto film = MakeFilm();
    FillFilm(*film, Kind::Squeezed, 7, 7, 9, 99);
    film->fileName = "previous.osz";
    const std::string before = FilmSnapshot(*film);
    WriteBytes("f.osz", bytes);
    // The test comes before the decrement, so the body sees each length from one byte short down
    // to 0. Going downwards lets resize_file shorten the same file again and again without writing
    // it anew.
    for (std::size_t length = bytes.size(); length-- > 0;) {
      std::filesystem::resize_file("f.osz", length);
      const Status result = LoadFilm(*film, "f");
      ASSERT_FALSE(result.ok()) << length;
      ASSERT_EQ(result.message(), shortFile) << length;
    }
    ASSERT_EQ(FilmSnapshot(*film), before) << "kind " << int{kind};
    // The complete bytes load into the same film, which shows that the refusals came from the
    // length alone.
    WriteBytes("f.osz", bytes);
    EXPECT_TRUE(LoadFilm(*film, "f").ok());
  }
}

TEST_F(FilmFile, MissingOrDirectory_Refused) {
  auto film = MakeFilm();
  FillFilm(*film, Kind::Coherent, 3, 3, 3, 8);
  const std::string before = FilmSnapshot(*film);
  const Status missing = LoadFilm(*film, "missing.ber");
  EXPECT_FALSE(missing.ok());
  // The message names the file that was looked for, with its .osz extension, not the name that was
  // passed in.
  EXPECT_EQ(missing.message(), "missing.osz nicht gefunden");
  std::filesystem::create_directory("dir.osz");
  EXPECT_EQ(LoadFilm(*film, "dir").message(), "dir.osz keine Harmonischer Oszillator Film Datei");
  // An empty name fails without a message, unlike the other refusals, so there is nothing to show
  // the user.
  const Status empty = LoadFilm(*film, "");
  EXPECT_FALSE(empty.ok());
  EXPECT_TRUE(empty.message().empty());
  EXPECT_EQ(FilmSnapshot(*film), before);
}

TEST_F(FilmFile, SaveIntoDirectory_Refused) {
  auto film = SmallFilm(Kind::Squeezed);
  FillFilm(*film, Kind::Squeezed, 59, 15, 127, 3);
  std::filesystem::create_directory("dir.osz");
  const Status intoDirectory = SaveFilm(*film, "dir");
  EXPECT_FALSE(intoDirectory.ok());
  EXPECT_EQ(intoDirectory.message(), "dir.osz konnte nicht gespeichert werden");
  EXPECT_TRUE(std::filesystem::is_directory("dir.osz"));
  // The listing also shows that no temporary file stays behind after the refusal.
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"dir.osz"});
}

TEST_F(FilmFile, FullDisk_OldFileKept) {
  auto film = SmallFilm(Kind::Squeezed);
  FillFilm(*film, Kind::Squeezed, 59, 15, 127, 3);
  WriteBytes("old.osz", "the old film");

  // A disk that fills up after 1000 bytes.
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  // Exceeding the limit raises SIGXFSZ, which ends the process by default; when it is ignored, the
  // write returns an error that SaveFilm can handle.
  const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
  // again afterwards.
  small.rlim_cur = 1000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // The limit applies to the whole process, so it and the signal handler are put back directly
  // after the save, before any result is checked or reported.
  const Status full = SaveFilm(*film, "old");
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(full.ok());
  EXPECT_EQ(full.message(), "old.osz konnte nicht gespeichert werden");
  EXPECT_EQ(ReadBytes("old.osz"), "the old film");
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"old.osz"});

  ASSERT_TRUE(SaveFilm(*film, "old").ok());  // and the program goes on
  // The full file needs 3403 bytes, well above the 1000 allowed before, so the failed save did
  // break off part-way.
  EXPECT_EQ(std::filesystem::file_size("old.osz"), 3403u);
}

TEST_F(FilmFile, FailingStep_OldFileKept) {
  auto old = SmallFilm(Kind::Squeezed);
  FillFilm(*old, Kind::Squeezed, 59, 15, 127, 3);
  auto film = SmallFilm(Kind::Coherent);
  FillFilm(*film, Kind::Coherent, 20, 15, 127, 4);
  for (const Failing step : kEveryFailingStep) {
    SCOPED_TRACE(static_cast<int>(step));
    // A directory of its own for each step, so that files from one step cannot hide or cause a
    // failure in the next.
    ScratchDirectory scratch;
    ASSERT_TRUE(SaveFilm(*old, "lesson").ok());
    const std::string before = ReadBytes("lesson.osz");
    FailingCalls full(step);
    // The different case makes this a replacement of lesson.osz, while the message keeps the
    // spelling that was asked for.
    const Status replaced = SaveFilm(*film, "LESSON.ber", full);
    EXPECT_FALSE(replaced.ok());
    EXPECT_EQ(replaced.message(), "LESSON.osz konnte nicht gespeichert werden");
    EXPECT_EQ(ReadBytes("lesson.osz"), before);
    // The same failing step is tried again without an existing file: a failed first save must not
    // leave a new file behind.
    const Status created = SaveFilm(*film, "neu", full);
    EXPECT_FALSE(created.ok());
    EXPECT_EQ(created.message(), "neu.osz konnte nicht gespeichert werden");
    EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"lesson.osz"}) << "nothing half-written";
    ASSERT_TRUE(SaveFilm(*film, "lesson").ok()) << "the next save works again";
    // The two films differ in kind and N, so changed bytes show that the last save really replaced
    // the file.
    EXPECT_NE(ReadBytes("lesson.osz"), before);
  }
}

TEST_F(FilmFile, LargerThanPool_NotSaved) {
  auto film = MakeFilm(4);
  FillFilm(*film, Kind::Coherent, 3, 3, 3, 1);
  // Four buffers hold frames 0 to 3, so F = 4 asks for a fifth. It is raised only after filling,
  // which would otherwise run with a frame count the pool cannot hold.
  film->maxFrame = 4;
  EXPECT_FALSE(SaveFilm(*film, "big").ok());
  EXPECT_FALSE(std::filesystem::exists("big.osz"));
}

TEST_F(FilmFile, Header_ReadForCatalog) {
  auto squeezed = SmallFilm(Kind::Squeezed);
  ASSERT_TRUE(SaveFilm(*squeezed, "s").ok());
  // The catalog's lookup ignores case as well: the file was saved as s.osz.
  const auto header = ReadFilmHeader("S.OSZ");
  ASSERT_TRUE(header.ok());
  EXPECT_EQ(header.message(), "");
  EXPECT_EQ(header->kind, Kind::Squeezed);
  EXPECT_EQ(header->maxPoint, 1);
  EXPECT_EQ(header->alpha.re, 6);
  EXPECT_EQ(header->alpha.im, 0.5L);
  EXPECT_EQ(header->squeezeAngle, 1);
  EXPECT_EQ(header->squeezeDegree, -1);

  auto titled = SmallFilm(Kind::CoefficientFile);
  ASSERT_TRUE(SaveFilm(*titled, "t").ok());
  const auto titleHeader = ReadFilmHeader("t.osz");
  ASSERT_TRUE(titleHeader.ok());
  EXPECT_EQ(titleHeader->title, "Test");
  EXPECT_TRUE(titleHeader->showTimePanel);

  // Only the header needs to be there.
  const std::string bytes = ReadBytes("t.osz");
  // 35 fixed bytes and the 258-byte title block are the whole header of a coefficient file; the
  // half-width and everything after it may be absent.
  WriteBytes("h.osz", bytes.substr(0, 35 + 258));
  EXPECT_TRUE(ReadFilmHeader("h.osz").ok());
}

TEST_F(FilmFile, BadHeader_RefusedWithMessage) {
  auto titled = SmallFilm(Kind::CoefficientFile);
  ASSERT_TRUE(SaveFilm(*titled, "t").ok());
  const std::string bytes = ReadBytes("t.osz");
  std::filesystem::create_directory("d.osz");
  const struct {
    const char* name;
    std::string content;
    std::string message;
  } cases[] = {
      {"short.osz", bytes.substr(0, 35 + 257),
       "short.osz unvollst\x84ndige Harmonischer Oszillator Film Datei"},
      {"tiny.osz", bytes.substr(0, 34),
       "tiny.osz unvollst\x84ndige Harmonischer Oszillator Film Datei"},
      {"empty.osz", "", "empty.osz unvollst\x84ndige Harmonischer Oszillator Film Datei"},
      {"text.osz", "Koeffizienten", "text.osz keine Harmonischer Oszillator Film Datei"},
  };
  // The first byte is judged before the length: "Koeffizienten" has only 13 bytes but counts as no
  // film, whereas an empty file or one cut after 34 or 292 bytes counts as incomplete.
  for (const auto& c : cases) {
    WriteBytes(c.name, c.content);
    const auto header = ReadFilmHeader(c.name);
    EXPECT_FALSE(header.ok()) << c.name;
    EXPECT_EQ(header.message(), c.message);
  }
  const auto directory = ReadFilmHeader("d.osz");
  EXPECT_FALSE(directory.ok());
  EXPECT_EQ(directory.message(), "d.osz keine Harmonischer Oszillator Film Datei");
  const auto missing = ReadFilmHeader("none.osz");
  EXPECT_FALSE(missing.ok());
  EXPECT_EQ(missing.message(), "none.osz nicht gefunden");
}

TEST_F(FilmFile, Parse_BytesIntoFields) {
  auto film = MakeFilm();
  FillFilm(*film, Kind::Squeezed, 6, 9, 40, 77);
  ASSERT_TRUE(SaveFilm(*film, "source").ok());
  const FilmFileContent content = ParseFilmFile(ReadBytes("source.osz"));
  ASSERT_EQ(content.fault, FilmFileFault::None);
  EXPECT_EQ(content.announcedSize, FilmFileSize(6, 9, 40, Kind::Squeezed));
  EXPECT_EQ(content.header.kind, Kind::Squeezed);
  EXPECT_EQ(Bits(content.header.squeezeDegree), Bits(film->squeezeDegree));
  EXPECT_EQ(Bits(content.xmax), Bits(film->xmax));
  EXPECT_EQ(Bits(content.coefficients[6].im), Bits(film->coefficients[6].im));
  // F = 9 means ten frames, and each is compared over P + 1 = 41 levels.
  ASSERT_EQ(content.levels.size(), 10u);
  for (int i = 0; i <= 9; ++i) {
    EXPECT_TRUE(std::equal(film->frames[i]->levels.begin(), film->frames[i]->levels.begin() + 41,
                           content.levels[i].begin()))
        << "frame " << i;
    EXPECT_EQ(content.shapes[i].right, film->shapes[i].right) << "frame " << i;
  }
  EXPECT_EQ(content.extremeWidthFrame, film->extremeWidthFrame);
  EXPECT_EQ(Bits(content.meanN), Bits(film->meanN));
  // The second argument is the highest frame number the caller can take, not a number of frames:
  // the file's F = 9 fails with 8 and passes with 9.
  EXPECT_EQ(ParseFilmFile(ReadBytes("source.osz"), 8).fault, FilmFileFault::TooLarge);
  EXPECT_EQ(ParseFilmFile(ReadBytes("source.osz"), 9).fault, FilmFileFault::None);
}

TEST_F(FilmFile, ParseFault_NamedWhatWasReadKept) {
  const std::string film = SavedBytes(Kind::Coherent, 2, 3, 4);
  std::string n81 = film;
  n81[30] = 81;
  std::string peak = film;
  peak[peak.size() - 22] = 4;
  const struct {
    const char* what;
    std::string bytes;
    FilmFileFault fault;
    // This stays at the 35 bytes of the fixed header until the counts have been accepted. For N =
    // 2, F = 3, P = 4 it then becomes 35 + 20 + 10 + 60 + 20 + 12 + 2 + 20 = 179.
    std::size_t announcedSize;
    int maxCoefficient;  // as read; 0 before the counts
    // Stays 0 when the file is one byte short, even though its byte is present, because the length
    // is checked before the body is read. In the damaged file the bad value 4 is kept. A surplus
    // byte at the end is no fault.
    int extremePeakFrame;
  } cases[] = {
      {"empty", "", FilmFileFault::ShorterThanHeader, 35, 0, 0},
      {"34 bytes", film.substr(0, 34), FilmFileFault::ShorterThanHeader, 35, 0, 0},
      {"other first byte", "X" + film.substr(1), FilmFileFault::NotFilm, 35, 0, 0},
      {"N above 80", n81, FilmFileFault::TooLarge, 35, 81, 0},
      {"one byte short", film.substr(0, film.size() - 1), FilmFileFault::ShorterThanAnnounced,
       film.size(), 2, 0},
      {"extreme frame beyond F", peak, FilmFileFault::Damaged, film.size(), 2, 4},
      {"one byte long", film + "x", FilmFileFault::None, film.size(), 2,
       static_cast<std::uint8_t>(film[film.size() - 22])},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const FilmFileContent content = ParseFilmFile(c.bytes);
    EXPECT_EQ(content.fault, c.fault);
    EXPECT_EQ(content.announcedSize, c.announcedSize);
    EXPECT_EQ(content.header.maxCoefficient, c.maxCoefficient);
    EXPECT_EQ(content.extremePeakFrame, c.extremePeakFrame);
  }
}

// All thirty bytes count here: 29 are too few, and a space in place of the last 0x1A is enough to
// fail.
TEST_F(FilmFile, HasSignature_NeedsAllThirtyBytes) {
  const std::string film = SavedBytes(Kind::Coherent, 2, 3, 4);
  EXPECT_TRUE(HasFilmSignature(film));
  EXPECT_FALSE(HasFilmSignature(film.substr(0, 29)));
  EXPECT_FALSE(HasFilmSignature("Harmonischer Oszillator Film\x1A "));
}

// Where the half-width xmax stands in the file of a film of this kind.
std::size_t HalfWidthOffset(StateKind kind) {
  // The half-width follows the kind block directly, at 55 for coherent, 75 for squeezed and 35 for
  // number states. Coefficient files have a block of 258 bytes that is not covered, so this must
  // not be used for them.
  const std::size_t kindBlock = kind == Kind::Coherent ? 20 : kind == Kind::Squeezed ? 40 : 0;
  return 35 + kindBlock;
}

std::string WithHalfWidth(std::string bytes, StateKind kind, long double xmax) {
  const Extended80Bytes raw = EncodeExtended(xmax);
  // Ten bytes replace ten, so the length still matches the counts and only the half-width can be
  // the reason for a refusal.
  bytes.replace(HalfWidthOffset(kind), raw.size(), reinterpret_cast<const char*>(raw.data()),
                raw.size());
  return bytes;
}

// The half-width must be finite and greater than zero: the smallest denormal passes, while -0
// fails like 0. Parsing reports BadWidth, but the user sees the same message as for other damage.
TEST_F(FilmFile, NonPositiveHalfWidth_Refused) {
  using Limits = std::numeric_limits<long double>;
  const struct {
    long double xmax;
    bool loads;
  } cases[] = {
      {6, true},
      {Limits::denorm_min(), true},
      {Limits::max(), true},
      {0, false},
      {-0.0L, false},
      {-6, false},
      {Limits::infinity(), false},
      {-Limits::infinity(), false},
      {Limits::quiet_NaN(), false},
  };
  for (const StateKind kind : {Kind::Coherent, Kind::Squeezed, Kind::NumberStates}) {
    const std::string film = SavedBytes(kind, 3, 2, 4);
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << "kind " << int{kind} << ", xmax " << c.xmax);
      const std::string bytes = WithHalfWidth(film, kind, c.xmax);
      EXPECT_EQ(ParseFilmFile(bytes).fault,
                c.loads ? FilmFileFault::None : FilmFileFault::BadWidth);
      if (c.loads) {
        WriteBytes("f.osz", bytes);
        auto loaded = MakeFilm();
        EXPECT_TRUE(LoadFilm(*loaded, "f").ok());
        EXPECT_EQ(Bits(loaded->xmax), Bits(c.xmax));
      } else {
        ExpectRefused(bytes, kDamaged);
      }
    }
  }
}

TEST_F(FilmFile, LoadFrom_PathAsGiven) {
  auto here = SmallFilm(Kind::Coherent);
  ASSERT_TRUE(SaveFilm(*here, "same").ok());
  auto there = MakeFilm();
  FillFilm(*there, Kind::NumberStates, 4, 5, 6, 21);
  ASSERT_TRUE(SaveFilm(*there, "other").ok());
  std::filesystem::create_directory("Sub");
  // Two different films now share a base name in two directories, so the loaded fields tell which
  // of them was read.
  std::filesystem::rename("other.osz", "Sub/same.osz");

  auto film = MakeFilm();
  // Case is ignored in the directory part as well as in the file name, since what exists is
  // Sub/same.osz.
  ASSERT_TRUE(LoadFilmFrom(*film, "sub/SAME.osz").ok());
  ExpectStoredFieldsEqual(*there, *film);
  EXPECT_EQ(film->fileName, "SAME.osz") << "shown and saved under its base name";
  ASSERT_TRUE(LoadFilm(*film, "sub/same.osz").ok()) << "the catalog's rule: the current directory";
  ExpectStoredFieldsEqual(*here, *film);

  std::filesystem::copy_file("Sub/same.osz", "Sub/film.dat");
  ASSERT_TRUE(LoadFilmFrom(*film, "Sub/film.dat").ok()) << "any extension";
  // The extension read from disk is not kept: the film's name gets .osz, the form under which a
  // later save would write it.
  EXPECT_EQ(film->fileName, "film.osz");
  ExpectStoredFieldsEqual(*there, *film);

  WriteBytes("Sub/bad.osz", WithHalfWidth(ReadBytes("same.osz"), Kind::Coherent, -1));
  ASSERT_EQ(::mkfifo("Sub/pipe.osz", 0600), 0);
  const struct {
    const char* path;
    std::string message;
  } refused[] = {
      {"Sub/none.osz", "Sub/none.osz nicht gefunden"},
      {"Sub", "Sub keine Harmonischer Oszillator Film Datei"},
      {"Sub/pipe.osz", "Sub/pipe.osz keine Harmonischer Oszillator Film Datei"},
      {"Sub/bad.osz",
       "Sub/bad.osz besch\x84"
       "digte Harmonischer Oszillator Film Datei"},
  };
  const std::string before = FilmSnapshot(*film);
  for (const auto& c : refused) {
    // Opening a named pipe for reading normally blocks until a writer appears, so the call runs
    // inside a helper that keeps a wrong implementation from hanging the test run.
    const Status result =
        WithoutWaitingOnPipe("Sub/pipe.osz", [&] { return LoadFilmFrom(*film, c.path); });
    EXPECT_FALSE(result.ok()) << c.path;
    EXPECT_EQ(result.message(), c.message);
  }
  // One comparison after the loop covers all four refusals, because the film was not reloaded in
  // between.
  EXPECT_EQ(FilmSnapshot(*film), before);
  EXPECT_FALSE(LoadFilmFrom(*film, "").ok());
}

TEST_F(FilmFile, NamedPipe_NoFilm) {
  ASSERT_EQ(::mkfifo("pipe.osz", 0600), 0);
  auto film = MakeFilm();
  const Status result = WithoutWaitingOnPipe("pipe.osz", [&] { return LoadFilm(*film, "pipe"); });
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(result.message(), "pipe.osz keine Harmonischer Oszillator Film Datei");
  // Reading only the header opens the file too, so it needs the same refusal of pipes as a full
  // load.
  const auto header = WithoutWaitingOnPipe("pipe.osz", [] { return ReadFilmHeader("pipe.osz"); });
  EXPECT_FALSE(header.ok());
  EXPECT_EQ(header.message(), "pipe.osz keine Harmonischer Oszillator Film Datei");
}

}  // namespace

}  // namespace filmview
