// The film record: one film's state, its frame pool and its shapes; and the
// generator's record, the same state without frames and panel rectangles.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "film/PanelRect.hpp"  // PanelRect, FilmPanels
#include "numerics/ComplexMath.hpp"

namespace filmview {

/// Kind of a state or film as stored in film files; any byte value can arrive from a file.
using StateKind = std::uint8_t;
namespace Kind {
inline constexpr StateKind None = 0;
inline constexpr StateKind Coherent = 1;
inline constexpr StateKind Squeezed = 2;
inline constexpr StateKind NumberStates = 3;  // frame i shows eigenstate n = i
inline constexpr StateKind CoefficientFile = 4;
}  // namespace Kind

/// Whether a film of this kind has a coherent amplitude α: coherent and squeezed films.
constexpr bool CarriesAlpha(StateKind kind) {
  return kind == Kind::Coherent || kind == Kind::Squeezed;
}

/// Whether a film of this kind has a squeezing degree and angle: squeezed films.
constexpr bool CarriesSqueeze(StateKind kind) {
  return kind == Kind::Squeezed;
}

/// Whether a film of this kind has a title and its own panel flags: coefficient-file films.
constexpr bool CarriesTitle(StateKind kind) {
  return kind == Kind::CoefficientFile;
}

/// Whether a film of this kind keeps its coefficients: all but number-state films, whose frame
/// i is eigenstate i whatever the coefficients.
constexpr bool CarriesCoefficients(StateKind kind) {
  return kind != Kind::NumberStates;
}

/// Whether a film of this kind shows its time or its phase-space panel, flag being that panel's
/// flag: films with α always show both, coefficient-file films as their flags say, the others
/// neither.
constexpr bool ShowsPanel(StateKind kind, bool flag) {
  return CarriesAlpha(kind) || (CarriesTitle(kind) && flag);
}

/// Whether a film of this kind evolves one state over a period, so that its frames are times:
/// coherent, squeezed and coefficient-file films. A number-state film's frames are different
/// states at t = 0.
constexpr bool HasTime(StateKind kind) {
  return CarriesAlpha(kind) || CarriesTitle(kind);
}

inline constexpr int kMaxCoefficientIndex = 80;  // coefficients 0..80
inline constexpr int kMaxSampleIndex = 255;      // samples 0..255 of a frame
inline constexpr int kPoolSize = 255;            // frames 0..254
inline constexpr std::size_t kMemoryReserve = 20000;

/// Where one frame's density first reaches half height, peaks, and falls below half height
/// again, on the 0..255 position scale.
struct FrameShape {
  std::uint8_t left = 0;
  std::uint8_t peak = 0;
  std::uint8_t right = 0;
};

/// One frame of a film.
struct FrameBuffer {
  explicit FrameBuffer(std::uint8_t points) : maxPoint(points) {}

  std::array<std::uint8_t, kMaxSampleIndex + 1> levels{};  // what is drawn and stored, 0..255
  std::array<float, kMaxSampleIndex + 1> densities{};  // |ψ|² as computed; only during Compute
  std::uint8_t maxPoint;                               // samples 0..maxPoint are valid
};

/// Working storage of the film computation: φ_k(x_j) for every sample j and index k, evaluated
/// once per computation because it does not depend on the frame.
struct EigenSamples {
  using Row = std::array<long double, kMaxCoefficientIndex + 1>;
  using SplitRow = std::array<double, kMaxCoefficientIndex + 1>;
  std::array<Row, kMaxSampleIndex + 1> phi{};  // φ_k(x_j) in [j][k]
  // φ_k(x_j) as high + low double, whose x87 sum restores it exactly and loads faster
  std::array<SplitRow, kMaxSampleIndex + 1> phiHigh{};
  std::array<SplitRow, kMaxSampleIndex + 1> phiLow{};
  bool splitExact = false;  // every phi of the latest computation is restored exactly by its split
  // every phi of the latest computation is zero or within the range double-double keeps exact
  bool inDoubleDoubleRange = false;
  // samples j < P − j whose φ_k are those of sample P − j times (−1)^k, so that the two share
  // every product; and the samples without such a partner
  std::array<std::uint8_t, (kMaxSampleIndex + 1) / 2> mirrored{};
  int mirroredCount = 0;
  std::array<std::uint8_t, kMaxSampleIndex + 1> unpaired{};
  int unpairedCount = 0;
};

/// The state fields that Film and GeneratorRecord share; the state constructions work on these.
struct StateRecord {
  std::string fileName;  // film file name, base name + ".osz", CP437
  std::string title;     // title of a coefficient-file film, CP437, at most 255 bytes
  StateKind kind = Kind::None;
  bool showTimePanel = false;
  bool showPhasePanel = false;
  std::array<Complex, kMaxCoefficientIndex + 1> coefficients{};
  std::array<Complex, kMaxCoefficientIndex + 1> savedCoefficients{};
  bool showReIm = false;
  std::array<FrameShape, kPoolSize> shapes{};
  std::uint8_t extremePeakFrame = 0;
  std::uint8_t extremeWidthFrame = 0;
  long double xmax = 6.0L;
  std::uint8_t currentFrame = 0;
  Complex alpha{1, 1};
  long double squeezeDegree = 0.5L;
  long double squeezeAngle = 0;  // radians
  long double meanN = 0;
  long double varN = 0;
  std::uint8_t maxCoefficient = 59;  // N
  std::uint8_t maxFrame = 15;        // F
  std::uint16_t maxPoint = 127;      // P
  std::uint16_t maxBuffer = 0;       // highest valid index of the frame pool

 protected:
  StateRecord(long double width, std::uint8_t coefficients, std::uint8_t frames,
              std::uint16_t points)
      : xmax(width), maxCoefficient(coefficients), maxFrame(frames), maxPoint(points) {}
};

/// Reports the free heap memory in bytes; read repeatedly while the frame pool is built.
using FreeMemoryQuery = std::function<std::size_t()>;

/// A query that always reports plenty, so that the pool reaches 255 buffers.
std::size_t PlentyOfMemory();

/// The one film of the player, with its frame pool.
class Film : public StateRecord {
 public:
  /// Creates the film and its frame pool, its panel rectangles those of panels; throws
  /// std::runtime_error when the pool would hold no buffer at all.
  Film(const FilmPanels& panels, long double width, std::uint8_t coefficients, std::uint8_t frames,
       std::uint16_t points, const FreeMemoryQuery& freeMemory = PlentyOfMemory);
  Film(const Film&) = delete;
  Film& operator=(const Film&) = delete;

  /// Returns the film's state fields, for RestoreState when a new state is refused.
  StateRecord KeepState() const { return *this; }
  /// Puts back the state fields KeepState returned; frames, pool and panel rectangles stay.
  void RestoreState(const StateRecord& kept) { StateRecord::operator=(kept); }
  /// The panel rectangles, as a film of the same screen is created with.
  FilmPanels Panels() const {
    return {densityRect, coefficientRect, timeRect, phaseRect, titleRect};
  }

  std::array<std::unique_ptr<FrameBuffer>, kPoolSize> frames;  // 0..maxBuffer owned
  // where the film's panels lie on the screen, corners included
  PanelRect densityRect;
  PanelRect coefficientRect;
  PanelRect timeRect;
  PanelRect phaseRect;
  PanelRect titleRect;
  // φ_k(x_j) of the latest computation; allocated with the film so that computing allocates nothing
  std::unique_ptr<EigenSamples> eigenSamples = std::make_unique<EigenSamples>();
};

/// stategen's record: the state fields only; maxBuffer is 0 and no buffers exist.
class GeneratorRecord : public StateRecord {
 public:
  GeneratorRecord(long double width, std::uint8_t coefficients, std::uint8_t frames,
                  std::uint16_t points)
      : StateRecord(width, coefficients, frames, points) {}
};

}  // namespace filmview
