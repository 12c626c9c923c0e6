// The one formatter for every fixed-width number the system shows or writes (panels, dialog,
// coefficient files), and the reader of numbers typed or stored as text. Both work on the
// exact binary value of an extended real and never depend on the user's locale.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace filmview {

/// Returns value rounded to `decimals` decimals (on the decimal digits of its exact value, a
/// following digit of 5 or more rounding up), a '-' before a negative value, right-aligned in at
/// least `width` characters and never cut; "NaN", "+Inf" or "-Inf" (also right-aligned) for
/// non-finite values; huge values in full.
std::string FormatFixed(long double value, int width, int decimals);

/// Returns a share (1 is the whole) in percent, cut to one decimal and never rounded up, so that
/// a share below 99 % never reads as 99.0: 0.98765 gives "98.7".
std::string FormatPercentDown(long double share);

/// Returns an integer right-aligned in at least `width` characters (0: no padding).
std::string FormatInteger(long long value, int width = 0);

/// Returns the 23-character scientific form of coefficient files, 15 significant digits rounded
/// like FormatFixed: " 6.00000000000000E+0000", "-5.00000000000000E-0001".
std::string FormatScientific(long double value);

/// Reads a whole token as a real: optional sign, decimal digits with an optional point and an
/// optional exponent ("e"/"E", optional sign, digits); nullopt for anything else.
std::optional<long double> ParseReal(std::string_view text);

/// ParseReal for a number of which only the square counts: one below the smallest normal
/// extended real is read as 0, as its square is, without the long division that rounding it to
/// the nearest subnormal takes.
std::optional<long double> ParseRealForSquare(std::string_view text);

/// Reads a whole token as an integer: optional sign, then decimal digits or "$" and hexadecimal
/// digits; nullopt for anything else or a value outside the signed 32-bit range.
std::optional<long long> ParseInteger(std::string_view text);

}  // namespace filmview
