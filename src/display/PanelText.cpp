/*
 * Composes display strings from a state or a catalog entry: the kind selects a translated
 * sentence, and small helpers render amplitude, squeezing and angle into it. Signs are written by
 * the callers and digits by the shared helper, so a sign can stand before the "i" of an imaginary
 * part. Nothing is stored between calls, and accented and Greek letters are written as single code
 * page 437 bytes.
 */
#include "display/PanelText.hpp"

#include <cmath>

#include "files/FilmCatalog.hpp"   // CatalogEntry
#include "files/NumberFormat.hpp"  // FormatFixed, FormatInteger
#include "language/Language.hpp"   // Tr: the texts in the chosen language

namespace filmview {

namespace {

// Parts of α and the squeezing degree: magnitude with one decimal.
std::string Magnitude(long double value) {
  return FormatFixed(std::fabs(value), 2, 1);
}

constexpr long double kOmitted = 0.05L;  // parts of α no larger than this stay out of the title

}  // namespace

std::string TitleAmplitudeText(Complex alpha) {
  std::string text;
  // The real part also stands in when the imaginary part is small, so that α near zero still
  // yields a number: 0.03 + 0.02i enters here through the second test and gives " 0.0".
  if (std::fabs(alpha.re) > kOmitted || std::fabs(alpha.im) < kOmitted) {
    text += alpha.re > 0 ? " " : "-";
    text += Magnitude(alpha.re);
  }
  if (std::fabs(alpha.im) > kOmitted) {
    text += alpha.im > 0 ? "+i" : "-i";
    text += Magnitude(alpha.im);
  }
  return text;
}

std::string CatalogAmplitudeText(Complex alpha) {
  return (alpha.re > 0 ? " " : "-") + Magnitude(alpha.re) + (alpha.im > 0 ? "+i" : "-i") +
         Magnitude(alpha.im);
}

std::string DegreesText(long double angle) {
  // Fractions of a turn become degrees: π/4 is 1/8 of 2π, which gives 45 and reads " 45".
  return FormatFixed(angle / kTwoPi * 360, 3, 0);
}

std::string TitleStateText(const StateRecord& state) {
  switch (state.kind) {
    case Kind::Coherent:
      return Tr("Koh\x84renter Zustand \xE0={0}", {TitleAmplitudeText(state.alpha)});  // ä, α
    case Kind::Squeezed:
      return Tr("Gequetschter Zustand \xE1={0}", {TitleAmplitudeText(state.alpha)}) +  // ß for β
             (state.squeezeDegree > 0 ? " r= " : " r=-") + Magnitude(state.squeezeDegree) +
             " \xE8=" + DegreesText(state.squeezeAngle) + "\xF8";  // Φ, °
    case Kind::NumberStates:
      return Tr("Energieeigenzustand zu n={0}", {FormatInteger(state.currentFrame, 2)});
    case Kind::CoefficientFile:
      return state.title;
    default:
      return {};
  }
}

std::string StatisticsText(long double meanN, long double varN) {
  return Tr("<N>={0} Var(N)={1}", {FormatFixed(meanN, 2, 1), FormatFixed(varN, 2, 1)});
}

std::string CatalogDescription(const CatalogEntry& entry) {
  switch (entry.kind) {
    case Kind::Coherent:
      return Tr(" coherent {0}", {CatalogAmplitudeText(entry.alpha)});
    case Kind::Squeezed:
      return Tr(" squeezed {0}", {CatalogAmplitudeText(entry.alpha)}) +
             (entry.squeezeDegree > 0 ? "  " : " -") + Magnitude(entry.squeezeDegree) + " " +
             DegreesText(entry.squeezeAngle);
    case Kind::NumberStates:
      return std::string(Tr(" number"));
    case Kind::CoefficientFile:
      // A title shorter than the limit is taken whole, since substr stops at its end.
      return " " + entry.title.substr(0, kCatalogTitleLength);
    default:
      // An unknown kind shows its number here, while the title line leaves it empty.
      return " " + FormatInteger(entry.kind, 3) + " ";
  }
}

}  // namespace filmview
