#include <array>
#include <cmath>
#include <optional>

#include "files/CoefficientFile.hpp"
#include "files/FilmFile.hpp"  // SaveFilm for the computed film
#include "files/NumberFormat.hpp"

namespace {

constexpr std::size_t kLargestText = 16u << 20;  // far beyond any real coefficient file
constexpr std::size_t kTitleLength = 255;

// The old text input over a file's bytes: numbers separated by blanks, tabs and line ends,
// lines ended by CR LF (or a lone CR or LF), the text ending at its end or at a 0x1A byte.
class TextReader {
 public:
  explicit TextReader(std::string_view text) : text_(text.substr(0, text.find('\x1A'))) {}

  bool AtEnd() const { return position_ >= text_.size(); }

  /// The rest of the current line; the line end is consumed.
  std::string_view ReadLine() {
    const std::size_t start = position_;
    while (!AtEnd() && !IsLineEnd(text_[position_])) ++position_;
    const auto line = text_.substr(start, position_ - start);
    SkipLineEnd();
    return line;
  }

  void SkipLine() { ReadLine(); }

  /// The next run of characters above the blank, after any blanks and line ends; empty at
  /// the end of the text.
  std::string_view NextToken() {
    while (!AtEnd() && static_cast<unsigned char>(text_[position_]) <= ' ') {
      if (IsLineEnd(text_[position_])) {
        SkipLineEnd();
      } else {
        ++position_;
      }
    }
    tokenLine_ = line_;
    const std::size_t start = position_;
    while (!AtEnd() && static_cast<unsigned char>(text_[position_]) > ' ') ++position_;
    return text_.substr(start, position_ - start);
  }

  /// The line, counted from 1, of the last token read.
  int TokenLine() const { return tokenLine_; }

 private:
  static bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

  void SkipLineEnd() {
    if (AtEnd()) return;
    if (text_[position_] == '\r') {
      ++position_;
      if (!AtEnd() && text_[position_] == '\n') ++position_;
    } else if (text_[position_] == '\n') {
      ++position_;
    }
    ++line_;
  }

  std::string_view text_;     // the bytes before the end mark
  std::size_t position_ = 0;  // next byte to read
  int line_ = 1;              // line of the next byte
  int tokenLine_ = 1;         // line of the last token
};

// A coefficient file as read, before any of it reaches the film.
struct CoefficientText {
  std::string title;           // line 1, at most 255 bytes
  long double xmax = 0;        // the half-width
  int xmaxLine = 2;            // where the half-width stood
  std::uint8_t maxFrame = 0;   // F, low 8 bits of the number read
  std::uint16_t maxPoint = 0;  // P, low 16 bits of the number read
  bool showTimePanel = false;
  bool showPhasePanel = false;
  std::array<Complex, kMaxCoefficientIndex + 1> coefficients{};  // the lines read, in order
  int count = 0;           // coefficient lines read, at most 81
  bool moreLines = false;  // the file holds more than 81 coefficient lines
};

// Reads numbers from the text; the first one that cannot be read stops the reading.
class NumberReader {
 public:
  explicit NumberReader(TextReader& text) : text_(text) {}

  long double Real() {
    const auto token = text_.NextToken();
    if (token.empty() || failed_) return 0;  // numbers read at the end of the file are 0
    const auto value = ParseReal(token);
    if (!value) Fail();
    return value.value_or(0);
  }

  long long Integer() {
    const auto token = text_.NextToken();
    if (token.empty() || failed_) return 0;
    const auto value = ParseInteger(token);
    if (!value) Fail();
    return value.value_or(0);
  }

  /// The line of the first number that could not be read; meaningful once Failed().
  int FailedLine() const { return failedLine_; }
  bool Failed() const { return failed_; }

 private:
  void Fail() {
    if (!failed_) failedLine_ = text_.TokenLine();
    failed_ = true;
  }

  TextReader& text_;
  bool failed_ = false;            // a number could not be read
  int failedLine_ = 0;             // where that number stood
};

// Reads the whole file into temporary values; nullopt with the line of the unreadable number.
std::optional<CoefficientText> ReadText(std::string_view bytes, int& failedLine) {
  TextReader text(bytes);
  NumberReader numbers(text);
  CoefficientText file;
  file.title = std::string(text.ReadLine().substr(0, kTitleLength));
  file.xmax = numbers.Real();
  file.xmaxLine = text.TokenLine();
  file.maxFrame = static_cast<std::uint8_t>(numbers.Integer());   // stored in 8 bits
  file.maxPoint = static_cast<std::uint16_t>(numbers.Integer());  // stored in 16 bits
  text.SkipLine();
  file.showTimePanel = (numbers.Integer() & 0xFF) == 1;
  file.showPhasePanel = (numbers.Integer() & 0xFF) == 1;
  text.SkipLine();
  while (!text.AtEnd() && !numbers.Failed()) {
    if (file.count > kMaxCoefficientIndex) {
      file.moreLines = true;
      break;
    }
    const long double re = numbers.Real();
    const long double im = numbers.Real();
    text.SkipLine();
    file.coefficients[file.count++].SetValue(re, im);
  }
  if (numbers.Failed()) {
    failedLine = numbers.FailedLine();
    return std::nullopt;
  }
  return file;
}

// Holds F, P and the number of coefficients to what the film can take; returns the message
// line naming what was changed, or an empty text.
std::string ApplyLimits(CoefficientText& file, std::uint16_t maxBuffer, const std::string& name) {
  std::string changed;
  const auto note = [&](const char* label, long long value) {
    changed += (changed.empty() ? " " : ", ") + std::string(label) + ' ' + FormatInteger(value);
  };
  if (file.maxFrame > maxBuffer) {
    file.maxFrame = static_cast<std::uint8_t>(maxBuffer);
    note("Anzahl Bilder", file.maxFrame);
  }
  if (file.maxPoint > 255 || file.maxPoint == 0) {
    file.maxPoint = file.maxPoint == 0 ? 1 : 255;
    note("Anzahl Punkte", file.maxPoint);
  }
  if (file.moreLines) note("Anzahl Koeffizienten", kMaxCoefficientIndex);
  return changed.empty() ? changed : name + ": Werte begrenzt:" + changed;
}

// Why the state cannot become a film, or an empty text.
std::string Refusal(const CoefficientText& file, const std::string& name) {
  if (file.count == 0) return name + " enth\x84lt keine Koeffizienten";
  if (!std::isfinite(file.xmax) || file.xmax <= 0) {
    return name + " Zeile " + FormatInteger(file.xmaxLine) + ": ung\x81ltige Bildbreite";
  }
  long double norm = 0;
  bool allZero = true;
  for (int n = 0; n < file.count; ++n) {
    norm += file.coefficients[n].AbsSquared();
    allZero = allZero && file.coefficients[n].re == 0 && file.coefficients[n].im == 0;
  }
  if (allZero) return name + ": alle Koeffizienten sind 0";
  if (!std::isfinite(norm) || norm <= 0) return name + ": Koeffizienten nicht normierbar";
  return {};
}

void StoreState(Film& film, const CoefficientText& file, const std::string& fileName) {
  film.fileName = fileName;
  film.kind = Kind::CoefficientFile;
  film.title = file.title;
  film.xmax = file.xmax;
  film.maxFrame = file.maxFrame;
  film.maxPoint = file.maxPoint;
  film.showTimePanel = file.showTimePanel;
  film.showPhasePanel = file.showPhasePanel;
  for (int n = 0; n < file.count; ++n) film.coefficients[n] = file.coefficients[n];
  film.maxCoefficient = static_cast<std::uint8_t>(file.count - 1);
}

// The file to read for name: name + ".ber" when name has no extension, else name itself;
// the other one when only that exists.
std::optional<std::string> ChooseFile(std::string_view name) {
  const std::string plain(name);
  const std::string withBer = plain + ".ber";
  const bool plainExists = FileExists(plain);
  const bool withBerExists = FileExists(withBer);
  if (!plainExists && !withBerExists) return std::nullopt;
  const bool preferBer = FSplit(name).ext.empty();
  if (preferBer) return withBerExists ? withBer : plain;
  return plainExists ? plain : withBer;
}

}  // namespace

CoefficientLoad LoadCoefficientFile(Film& film, std::string_view name,
                                    const FrameShown& frameShown) {
  CoefficientLoad result;
  const auto fileName = ChooseFile(name);
  if (!fileName) return result;
  result.found = true;
  const auto disk = ResolveExisting(*fileName);
  const auto bytes = disk ? ReadFilePrefix(*disk, kLargestText + 1) : std::nullopt;
  if (!bytes || bytes->size() > kLargestText) {
    result.messages.push_back(*fileName + " nicht lesbar");
    return result;
  }
  int failedLine = 0;
  auto file = ReadText(*bytes, failedLine);
  if (!file) {
    result.messages.push_back(*fileName + " Zeile " + FormatInteger(failedLine) +
                              ": Zahl nicht lesbar");
    return result;
  }
  if (const std::string refusal = Refusal(*file, *fileName); !refusal.empty()) {
    result.messages.push_back(refusal);
    return result;
  }
  if (std::string limits = ApplyLimits(*file, film.maxBuffer, *fileName); !limits.empty()) {
    result.messages.push_back(std::move(limits));
  }
  const StateRecord before = film;
  StoreState(film, *file, FSplit(name).name + ".osz");
  if (Compute(film, false, frameShown) != ComputeStatus::Done) {
    static_cast<StateRecord&>(film) = before;
    result.messages.push_back(*fileName + ": Film kann nicht berechnet werden");
    return result;
  }
  result.computed = true;
  const FileResult saved = SaveFilm(film, film.fileName);
  result.saved = saved.ok;
  if (!saved.ok) result.messages.push_back(saved.message);
  return result;
}
