#include <algorithm>
#include <cmath>
#include <optional>

#include "files/CoefficientFile.hpp"
#include "files/FileSystem.hpp"  // FileExists, FSplit, ResolveExisting, ReadFilePrefix
#include "files/FilmFile.hpp"    // FilmFileName
#include "files/NewFilm.hpp"     // ComputeAndSaveFilm
#include "files/NumberFormat.hpp"
#include "language/Language.hpp"  // Tr: the texts in the chosen language
#include "text/CodePage.hpp"      // Utf8ToCp437Replacing: titles typed in UTF-8

namespace filmview {

namespace {

constexpr std::size_t kLargestText = 16u << 20;  // far beyond any real coefficient file
constexpr std::size_t kTitleLength = 255;

// The text of a coefficient file, read number by number: numbers separated by blanks, tabs and
// line ends, lines ended by CR LF, a lone CR or a lone LF, whichever the file's editor wrote,
// the text ending at its end or at a 0x1A byte.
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

// Reads the numbers of a coefficient file in order; the first one that cannot be read stops
// the reading and is kept in the text's result.
class NumberReader {
 public:
  NumberReader(TextReader& text, CoefficientText& file) : text_(text), file_(file) {}

  bool Failed() const { return file_.unreadable.has_value(); }

  template <typename T, typename Parse>
  T Read(CoefficientField field, Parse parse) {
    if (Failed()) return 0;
    const auto token = text_.NextToken();
    if (token.empty()) return 0;  // numbers read at the end of the file are 0
    const auto value = parse(token);
    if (!value) {
      file_.unreadable =
          UnreadableNumber{field, text_.TokenLine(), std::string(token), coefficientLine_};
      return 0;
    }
    return static_cast<T>(*value);
  }
  // Beyond the lines a film takes only the squares count (for the norm), so a number too
  // small for them is not rounded exactly, which would make a file of many such numbers slow
  // to read.
  long double Real(CoefficientField field) {
    if (coefficientLine_ > kMaxCoefficientIndex)
      return Read<long double>(field, ParseRealForSquare);
    return Read<long double>(field, ParseReal);
  }
  long long Integer(CoefficientField field) { return Read<long long>(field, ParseInteger); }

  /// Marks the numbers that follow as those of the next coefficient line.
  void NextCoefficientLine() { ++coefficientLine_; }

 private:
  TextReader& text_;          // the file's lines, read on from where the last number ended
  CoefficientText& file_;     // where the first unreadable number goes
  int coefficientLine_ = -1;  // coefficient line being read, -1 in the head lines
};

// Whether reading stopped at a number the film would use; the lines after those a film takes
// give it nothing, so a number there that cannot be read does not refuse the file.
bool StoppedWhereUsed(const CoefficientText& file) {
  return file.unreadable && file.unreadable->coefficientLine <= kMaxCoefficientIndex;
}

// The message line naming what the film's limits changed, or an empty text.
std::string LimitsMessage(const FilmCounts& counts, const std::string& name) {
  std::string changed;
  const auto note = [&](std::string_view label, long long value) {
    changed += (changed.empty() ? " " : ", ") + std::string(label) + ' ' + FormatInteger(value);
  };
  if (counts.framesHeld) note(Tr("Anzahl Bilder"), counts.maxFrame);
  if (counts.pointsHeld) note(Tr("Anzahl Punkte"), counts.maxPoint);
  if (counts.moreLines) note(Tr("Anzahl Koeffizienten"), kMaxCoefficientIndex);
  return changed.empty() ? changed : Tr("{0}: Werte begrenzt:{1}", {name, changed});
}

// Whether the state can become a film; refused with the line saying why not.
Status CheckUsable(const CoefficientText& file, const FilmCounts& counts, const std::string& name) {
  if (counts.count == 0) return Status::Failed(Tr("{0} enth\x84lt keine Koeffizienten", {name}));
  if (!std::isfinite(file.xmax) || file.xmax <= 0) {
    return Status::Failed(
        Tr("{0} Zeile {1}: ung\x81ltige Bildbreite", {name, FormatInteger(file.xmaxLine)}));
  }
  long double norm = 0;
  bool allZero = true;
  for (int n = 0; n < counts.count; ++n) {
    norm += file.coefficients[n].AbsSquared();
    allZero = allZero && file.coefficients[n].re == 0 && file.coefficients[n].im == 0;
  }
  if (allZero) return Status::Failed(Tr("{0}: alle Koeffizienten sind 0", {name}));
  if (!std::isfinite(norm) || norm <= 0)
    return Status::Failed(Tr("{0}: Koeffizienten nicht normierbar", {name}));
  return Status();
}

void StoreState(Film& film, const CoefficientText& file, const FilmCounts& counts,
                const std::string& fileName) {
  film.fileName = fileName;
  film.kind = Kind::CoefficientFile;
  film.title = file.title;
  film.xmax = file.xmax;
  film.maxFrame = counts.maxFrame;
  film.maxPoint = counts.maxPoint;
  film.showTimePanel = file.showTimePanel;
  film.showPhasePanel = file.showPhasePanel;
  for (int n = 0; n < counts.count; ++n) film.coefficients[n] = file.coefficients[n];
  film.maxCoefficient = static_cast<std::uint8_t>(counts.count - 1);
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

// The title line as the film keeps it: CP437, cut to its length. A line that is valid UTF-8
// and not plain ASCII was written by an editor of today and is converted; any other line is
// CP437 already.
void ReadTitle(std::string_view line, CoefficientText& file) {
  const bool ascii = std::all_of(line.begin(), line.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  std::optional<Cp437Text> converted;
  if (!ascii) {
    // Editors that mark their UTF-8 (Windows' Notepad) begin the file with a byte-order mark.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    const bool marked = line.starts_with(kByteOrderMark);
    converted = Utf8ToCp437Replacing(marked ? line.substr(kByteOrderMark.size()) : line);
  }
  file.title = converted ? std::move(converted->text) : std::string(line);
  file.title.resize(std::min(file.title.size(), kTitleLength));
  file.titleReplaced = converted && converted->replaced;
}

}  // namespace

CoefficientText ParseCoefficientText(std::string_view bytes) {
  TextReader text(bytes);
  CoefficientText file;
  NumberReader numbers(text, file);
  ReadTitle(text.ReadLine(), file);
  file.xmax = numbers.Real(CoefficientField::HalfWidth);
  file.xmaxLine = text.TokenLine();
  file.maxFrame = numbers.Integer(CoefficientField::FrameCount);
  file.maxPoint = numbers.Integer(CoefficientField::PointCount);
  text.SkipLine();
  file.showTimePanel = (numbers.Integer(CoefficientField::TimeFlag) & 0xFF) == 1;
  file.showPhasePanel = (numbers.Integer(CoefficientField::PhaseFlag) & 0xFF) == 1;
  text.SkipLine();
  while (!text.AtEnd() && !numbers.Failed()) {
    numbers.NextCoefficientLine();
    const long double re = numbers.Real(CoefficientField::RealPart);
    const long double im = numbers.Real(CoefficientField::ImaginaryPart);
    text.SkipLine();
    if (file.count <= kMaxCoefficientIndex) file.coefficients[file.count].SetValue(re, im);
    ++file.count;
    if (!numbers.Failed()) file.normSquared += re * re + im * im;
  }
  return file;
}

FilmCounts FilmCountsFor(const CoefficientText& file, std::uint16_t lastFrame) {
  FilmCounts counts;
  counts.maxFrame = static_cast<std::uint8_t>(file.maxFrame);   // stored in 8 bits
  counts.maxPoint = static_cast<std::uint16_t>(file.maxPoint);  // stored in 16 bits
  if (counts.maxFrame > lastFrame) {
    counts.maxFrame = static_cast<std::uint8_t>(lastFrame);
    counts.framesHeld = true;
  }
  if (counts.maxPoint > kMaxSampleIndex || counts.maxPoint == 0) {
    counts.maxPoint = counts.maxPoint == 0 ? 1 : kMaxSampleIndex;
    counts.pointsHeld = true;
  }
  counts.count = std::min(file.count, kMaxCoefficientIndex + 1);
  counts.moreLines = file.count > kMaxCoefficientIndex + 1;
  return counts;
}

CoefficientLoad LoadCoefficientFile(Film& film, std::string_view name, FrameWorkers& workers,
                                    const FrameShown& frameShown, ExistingFilm existing) {
  CoefficientLoad result;
  const auto fileName = ChooseFile(name);
  if (!fileName) return result;
  result.found = true;
  const auto disk = ResolveExisting(*fileName);
  const auto bytes = disk ? ReadFilePrefix(*disk, kLargestText + 1) : std::nullopt;
  if (!bytes) {
    result.messages.push_back(Tr("{0} nicht lesbar", {*fileName}));
    return result;
  }
  if (bytes->size() > kLargestText) {
    result.messages.push_back(
        Tr("{0} zu gro\xE1 f\x81r eine Koeffizientendatei (mehr als 16 MiB)", {*fileName}));
    return result;
  }
  const CoefficientText file = ParseCoefficientText(*bytes);
  if (StoppedWhereUsed(file)) {
    result.messages.push_back(
        Tr("{0} Zeile {1}: Zahl nicht lesbar", {*fileName, FormatInteger(file.unreadable->line)}));
    return result;
  }
  const FilmCounts counts = FilmCountsFor(file, film.maxBuffer);
  if (const Status usable = CheckUsable(file, counts, *fileName); !usable) {
    result.messages.push_back(usable.message());
    return result;
  }
  if (file.titleReplaced)
    result.messages.push_back(
        Tr("{0}: Zeichen des Titels, die Codepage 437 nicht hat, als ? geschrieben", {*fileName}));
  if (std::string limits = LimitsMessage(counts, *fileName); !limits.empty()) {
    result.messages.push_back(std::move(limits));
  }
  const StateRecord before = film.KeepState();
  StoreState(film, file, counts, FilmFileName(name));
  const auto made = ComputeAndSaveFilm(film, before, workers, frameShown, existing);
  if (!made) {
    result.messages.push_back(Tr("{0}: Film kann nicht berechnet werden", {*fileName}));
    return result;
  }
  result.computed = true;
  result.saved = made->saved.ok();
  if (!made->saved) result.messages.push_back(made->saved.message());
  return result;
}

}  // namespace filmview
