#include "player/Info.hpp"

#include <algorithm>
#include <array>
#include <charconv>  // to_chars: locale-independent numbers
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string_view>
#include <variant>

#include "files/CodePage.hpp"      // Cp437ToUtf8
#include "files/Extended80.hpp"    // DecodeExtended
#include "files/FilmFile.hpp"      // FilmFileSize
#include "files/NumberFormat.hpp"  // ParseReal, ParseInteger
#include "film/Film.hpp"

namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;
constexpr std::string_view kSignature = "Harmonischer Oszillator Film\x1A\x1A";
constexpr std::size_t kCountsEnd = 35;  // signature, N, F, P and kind

// What a coefficient file says about the film that would be made from it.
struct CoefficientFacts {
  std::string title;  // UTF-8
  long double xmax = 0;
  long long maxFrame = 0;
  long long maxPoint = 0;
  bool showTimePanel = false;
  bool showPhasePanel = false;
  int coefficientCount = 0;
  long double norm = 0;            // √(Σ |c_n|²) of the vector as written
  std::vector<std::string> notes;  // how the player would refuse or limit the file
};

struct Failure {
  std::string reason;  // UTF-8
};

using FilmPtr = std::unique_ptr<GeneratorRecord>;
using Facts = std::variant<FilmPtr, CoefficientFacts, Failure>;

// ---- numbers --------------------------------------------------------------------------------

std::string Shortest(long double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string Readable(long double value) {
  if (!std::isfinite(value)) return Shortest(value);
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 8);
  return std::string(buffer, result.ptr);
}

long double Degrees(long double radians) {
  return radians * 180.0L / kPi;
}

// x of a position p on the film's 0..255 scale.
long double PositionX(const StateRecord& film, int p) {
  return -film.xmax + 2.0L * film.xmax * static_cast<long double>(p) / 255.0L;
}

long double WidthX(const StateRecord& film, int positions) {
  return 2.0L * film.xmax * static_cast<long double>(positions) / 255.0L;
}

const char* KindName(StateKind kind) {
  switch (kind) {
    case Kind::None:
      return "none";
    case Kind::Coherent:
      return "coherent state";
    case Kind::Squeezed:
      return "squeezed state";
    case Kind::NumberStates:
      return "number states";
    case Kind::CoefficientFile:
      return "coefficient file";
    default:
      return "unknown";
  }
}

// Kinds 1 and 2 always show the time and phase-space panels, kind 4 as its flags say.
bool TimePanelShown(const StateRecord& film) {
  return film.kind == Kind::Coherent || film.kind == Kind::Squeezed ||
         (film.kind == Kind::CoefficientFile && film.showTimePanel);
}

bool PhasePanelShown(const StateRecord& film) {
  return film.kind == Kind::Coherent || film.kind == Kind::Squeezed ||
         (film.kind == Kind::CoefficientFile && film.showPhasePanel);
}

bool HasAlpha(const StateRecord& film) {
  return film.kind == Kind::Coherent || film.kind == Kind::Squeezed;
}

// ---- reading --------------------------------------------------------------------------------

// Larger than any film file (67990 bytes at most) and any sensible coefficient file.
constexpr std::size_t kLargestFile = 16u << 20;

struct FileBytes {
  std::optional<std::string> bytes;
  std::string problem;  // why there are no bytes
};

// The file as named on the command line, read directly: --info looks at any path, not only at
// film files of the current directory.
FileBytes ReadWholeFile(const std::string& path) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return {std::nullopt, "is a directory"};
  std::ifstream in(path, std::ios::binary);
  if (!in) return {std::nullopt, "cannot be opened"};
  std::string bytes;
  std::array<char, 65536> chunk{};
  while (in.read(chunk.data(), chunk.size()) || in.gcount() > 0) {
    bytes.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > kLargestFile)
      return {std::nullopt, "is too large for a film file or a coefficient file"};
  }
  if (in.bad()) return {std::nullopt, "cannot be read"};
  return {std::move(bytes), {}};
}

// Reads the fields of a film file in stored order; the caller has checked the length.
class FilmBytes {
 public:
  explicit FilmBytes(std::string_view bytes) : bytes_(bytes) {}
  std::uint8_t Byte() { return static_cast<std::uint8_t>(bytes_[at_++]); }
  std::uint16_t Word() {
    const std::uint16_t low = Byte();
    return static_cast<std::uint16_t>(low | (Byte() << 8));
  }
  long double Real() {
    Extended80Bytes raw{};
    for (auto& b : raw) b = Byte();
    return DecodeExtended(raw);
  }
  void Skip(std::size_t count) { at_ += count; }

 private:
  std::string_view bytes_;  // the whole file
  std::size_t at_ = 0;      // next byte to read
};

std::string Counted(std::size_t have, std::size_t need) {
  return std::to_string(have) + " of " + std::to_string(need) + " bytes";
}

// The film file's fields, checked as the player checks them before it loads a film.
Facts ReadFilm(std::string_view bytes) {
  if (bytes.size() < kCountsEnd)
    return Failure{"film file shorter than its header (" + Counted(bytes.size(), kCountsEnd) + ")"};
  FilmBytes in(bytes);
  in.Skip(kSignature.size());
  auto film = std::make_unique<GeneratorRecord>(6.0L, 59, 15, 127);
  film->maxCoefficient = in.Byte();
  film->maxFrame = in.Byte();
  film->maxPoint = in.Word();
  film->kind = in.Byte();
  if (film->maxCoefficient > kMaxCoefficientIndex || film->maxFrame > kPoolSize - 1 ||
      film->maxPoint > 255)
    return Failure{"film too large: N = " + std::to_string(film->maxCoefficient) +
                   ", F = " + std::to_string(film->maxFrame) +
                   ", P = " + std::to_string(film->maxPoint) + " (at most 80, 254, 255)"};
  const std::size_t size =
      FilmFileSize(film->maxCoefficient, film->maxFrame, film->maxPoint, film->kind);
  if (bytes.size() < size)
    return Failure{"film file shorter than its counts announce (" + Counted(bytes.size(), size) +
                   ")"};
  if (film->kind == Kind::Coherent || film->kind == Kind::Squeezed) {
    film->alpha.re = in.Real();
    film->alpha.im = in.Real();
  }
  if (film->kind == Kind::Squeezed) {
    film->squeezeAngle = in.Real();
    film->squeezeDegree = in.Real();
  }
  if (film->kind == Kind::CoefficientFile) {
    const std::size_t length = in.Byte();
    film->title = std::string(bytes.substr(kCountsEnd + 1, length));
    in.Skip(255);
    film->showTimePanel = in.Byte() != 0;
    film->showPhasePanel = in.Byte() != 0;
  }
  film->xmax = in.Real();
  if (film->kind != Kind::NumberStates) {
    for (int n = 0; n <= film->maxCoefficient; ++n) {
      film->coefficients[n].re = in.Real();
      film->coefficients[n].im = in.Real();
    }
  }
  in.Skip((film->maxFrame + 1u) * (film->maxPoint + 1u));
  for (int i = 0; i <= film->maxFrame; ++i) {
    film->shapes[i].left = in.Byte();
    film->shapes[i].peak = in.Byte();
    film->shapes[i].right = in.Byte();
  }
  film->extremePeakFrame = in.Byte();
  film->extremeWidthFrame = in.Byte();
  film->varN = in.Real();
  film->meanN = in.Real();
  if (film->extremePeakFrame > film->maxFrame || film->extremeWidthFrame > film->maxFrame)
    return Failure{"damaged film file: its extreme frames " +
                   std::to_string(film->extremePeakFrame) + " and " +
                   std::to_string(film->extremeWidthFrame) + " lie beyond its last frame " +
                   std::to_string(film->maxFrame)};
  return film;
}

// Reads numbers as the player reads coefficient files: separated by anything at or below the
// blank, the rest of a line skipped after its last number, the text ending at 0x1A.
class NumberText {
 public:
  explicit NumberText(std::string_view text) : text_(text.substr(0, text.find('\x1A'))) {}

  bool AtEnd() const { return at_ >= text_.size(); }
  int Line() const { return line_; }

  std::string_view ReadLine() {
    const std::size_t start = at_;
    while (!AtEnd() && text_[at_] != '\r' && text_[at_] != '\n') ++at_;
    const auto line = text_.substr(start, at_ - start);
    SkipLineEnd();
    return line;
  }
  // The next token, empty at the end of the text (where numbers read as 0).
  std::string_view Token() {
    while (!AtEnd() && static_cast<unsigned char>(text_[at_]) <= ' ') {
      if (text_[at_] == '\r' || text_[at_] == '\n')
        SkipLineEnd();
      else
        ++at_;
    }
    tokenLine_ = line_;
    const std::size_t start = at_;
    while (!AtEnd() && static_cast<unsigned char>(text_[at_]) > ' ') ++at_;
    return text_.substr(start, at_ - start);
  }
  int TokenLine() const { return tokenLine_; }

 private:
  void SkipLineEnd() {
    if (AtEnd()) return;
    if (text_[at_] == '\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n') ++at_;
    ++at_;
    ++line_;
  }

  std::string_view text_;  // the text before the end mark
  std::size_t at_ = 0;     // next character
  int line_ = 1;           // line of the next character
  int tokenLine_ = 1;      // line of the last token
};

struct NumberRead {
  bool ok = false;
  std::string problem;
};

template <typename T, typename Parse>
NumberRead ReadNumber(NumberText& text, const char* what, T& value, Parse parse) {
  const std::string_view token = text.Token();
  if (token.empty()) {
    value = 0;
    return {true, {}};
  }
  const auto parsed = parse(token);
  if (!parsed)
    return {false, "line " + std::to_string(text.TokenLine()) + ": " + what + " \"" +
                       Cp437ToUtf8(token) + "\" is not a number"};
  value = static_cast<T>(*parsed);
  return {true, {}};
}

// The player keeps F in 8 bits and P in 16, then holds them and the coefficient count to the
// film's limits; it refuses a width or a vector it cannot make a film of.
void AddNotes(CoefficientFacts& facts) {
  if (!(facts.xmax > 0) || !std::isfinite(facts.xmax))
    facts.notes.push_back("the player refuses a half-width that is not a positive number");
  if (!(facts.norm > 0) || !std::isfinite(facts.norm))
    facts.notes.push_back("the player refuses coefficients that are all zero or not finite");
  const long long frame = std::min(facts.maxFrame & 0xFF, 254LL);
  const long long point = std::clamp(facts.maxPoint & 0xFFFF, 1LL, 255LL);
  const int used = std::min(facts.coefficientCount, kMaxCoefficientIndex + 1);
  if (frame != facts.maxFrame || point != facts.maxPoint || used != facts.coefficientCount)
    facts.notes.push_back("the player makes a film of F = " + std::to_string(frame) +
                          ", P = " + std::to_string(point) + " from the first " +
                          std::to_string(used) + " coefficients");
}

Facts ReadCoefficients(std::string_view bytes) {
  if (bytes.substr(0, bytes.find('\x1A')).find('\0') != std::string_view::npos)
    return Failure{"not a text file"};
  NumberText text(bytes);
  CoefficientFacts facts;
  facts.title = Cp437ToUtf8(text.ReadLine().substr(0, 255));
  long long timeFlag = 0, phaseFlag = 0;
  for (const NumberRead& read : {ReadNumber(text, "the half-width", facts.xmax, ParseReal),
                                 ReadNumber(text, "the frame count", facts.maxFrame, ParseInteger),
                                 ReadNumber(text, "the point count", facts.maxPoint, ParseInteger)})
    if (!read.ok) return Failure{read.problem};
  text.ReadLine();
  for (const NumberRead& read : {ReadNumber(text, "the time-panel flag", timeFlag, ParseInteger),
                                 ReadNumber(text, "the phase-panel flag", phaseFlag, ParseInteger)})
    if (!read.ok) return Failure{read.problem};
  text.ReadLine();
  facts.showTimePanel = (timeFlag & 0xFF) == 1;
  facts.showPhasePanel = (phaseFlag & 0xFF) == 1;
  long double sum = 0;
  while (!text.AtEnd()) {
    long double re = 0, im = 0;
    for (const NumberRead& read : {ReadNumber(text, "a real part", re, ParseReal),
                                   ReadNumber(text, "an imaginary part", im, ParseReal)})
      if (!read.ok) return Failure{read.problem};
    text.ReadLine();
    sum += re * re + im * im;
    ++facts.coefficientCount;
  }
  if (facts.coefficientCount == 0) return Failure{"no coefficient lines"};
  facts.norm = std::sqrt(sum);
  AddNotes(facts);
  return facts;
}

// A file is a film file when it starts with the whole signature; a file that only starts with
// its first letter is still read as a film (the player accepts it) unless it reads as a
// coefficient file.
Facts Inspect(const std::string& path) {
  const FileBytes file = ReadWholeFile(path);
  if (!file.bytes) return Failure{file.problem};
  const std::string_view bytes = *file.bytes;
  if (bytes.empty()) return Failure{"is empty: neither a film file nor a coefficient file"};
  if (bytes.substr(0, kSignature.size()) == kSignature) return ReadFilm(bytes);
  Facts coefficients = ReadCoefficients(bytes);
  if (!std::holds_alternative<Failure>(coefficients)) return coefficients;
  if (bytes[0] == kSignature[0]) {
    Facts film = ReadFilm(bytes);
    if (!std::holds_alternative<Failure>(film)) return film;
  }
  return Failure{"is neither a film file (no film signature) nor a coefficient file (" +
                 std::get<Failure>(coefficients).reason + ")"};
}

// ---- text -----------------------------------------------------------------------------------

// Lines of "label: value" with the values aligned; labels may hold non-ASCII letters.
class TextBlock {
 public:
  void Add(std::string label, std::string value) {
    lines_.emplace_back(std::move(label), std::move(value));
  }
  void Write(std::ostream& out) const {
    std::size_t width = 0;
    for (const auto& [label, value] : lines_) width = std::max(width, Letters(label));
    for (const auto& [label, value] : lines_)
      out << "  " << label << ':' << std::string(width - Letters(label) + 1, ' ') << value << '\n';
  }

 private:
  static std::size_t Letters(const std::string& text) {
    std::size_t count = 0;
    for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
  }
  std::vector<std::pair<std::string, std::string>> lines_;  // label and value, in order
};

std::string YesNo(bool value) {
  return value ? "yes" : "no";
}

void WriteFilmText(const std::string& path, const StateRecord& film, std::ostream& out) {
  out << path << ": film file\n";
  TextBlock block;
  block.Add("kind", std::to_string(film.kind) + " (" + KindName(film.kind) + ")");
  if (HasAlpha(film))
    block.Add("α", Readable(film.alpha.re) + (film.alpha.im < 0 ? " - " : " + ") +
                       Readable(std::fabs(film.alpha.im)) + "i");
  if (film.kind == Kind::Squeezed) {
    block.Add("s", Readable(film.squeezeDegree));
    block.Add("θ", Readable(Degrees(film.squeezeAngle)) + "°");
  }
  if (film.kind == Kind::CoefficientFile) block.Add("title", Cp437ToUtf8(film.title));
  block.Add("time panel", YesNo(TimePanelShown(film)));
  block.Add("phase-space panel", YesNo(PhasePanelShown(film)));
  block.Add("xmax", Readable(film.xmax));
  block.Add("coefficients", film.kind == Kind::NumberStates
                                ? "none stored (N = " + std::to_string(film.maxCoefficient) + ")"
                                : std::to_string(film.maxCoefficient + 1) +
                                      " (N = " + std::to_string(film.maxCoefficient) + ")");
  block.Add("frames",
            std::to_string(film.maxFrame + 1) + " (F = " + std::to_string(film.maxFrame) + ")");
  block.Add("samples",
            std::to_string(film.maxPoint + 1) + " (P = " + std::to_string(film.maxPoint) + ")");
  block.Add("⟨N⟩", Readable(film.meanN));
  block.Add("Var(N)", Readable(film.varN));
  const FrameShape& peak = film.shapes[film.extremePeakFrame];
  block.Add("extreme peak", "frame " + std::to_string(film.extremePeakFrame) +
                                ", peak at x = " + Readable(PositionX(film, peak.peak)));
  const FrameShape& wide = film.shapes[film.extremeWidthFrame];
  block.Add("extreme width",
            "frame " + std::to_string(film.extremeWidthFrame) +
                ", peak − left = " + Readable(WidthX(film, wide.peak - wide.left)));
  block.Write(out);
}

void WriteCoefficientText(const std::string& path, const CoefficientFacts& facts,
                          std::ostream& out) {
  out << path << ": coefficient file\n";
  TextBlock block;
  block.Add("title", facts.title);
  block.Add("xmax", Readable(facts.xmax));
  block.Add("frames",
            std::to_string(facts.maxFrame + 1) + " (F = " + std::to_string(facts.maxFrame) + ")");
  block.Add("samples",
            std::to_string(facts.maxPoint + 1) + " (P = " + std::to_string(facts.maxPoint) + ")");
  block.Add("time panel", YesNo(facts.showTimePanel));
  block.Add("phase-space panel", YesNo(facts.showPhasePanel));
  block.Add("coefficients", std::to_string(facts.coefficientCount) +
                                " (N = " + std::to_string(facts.coefficientCount - 1) + ")");
  block.Add("norm", Readable(facts.norm));
  for (const std::string& note : facts.notes) block.Add("note", note);
  block.Write(out);
}

// ---- JSON -----------------------------------------------------------------------------------

// One JSON object, its members written in the order they are added.
class JsonObject {
 public:
  JsonObject& String(std::string_view key, const std::string& value) {
    return Raw(key, '"' + JsonEscape(value) + '"');
  }
  JsonObject& Number(std::string_view key, long double value) {
    return Raw(key, JsonNumber(value));
  }
  JsonObject& Integer(std::string_view key, long long value) {
    return Raw(key, std::to_string(value));
  }
  JsonObject& Boolean(std::string_view key, bool value) {
    return Raw(key, value ? "true" : "false");
  }
  JsonObject& Null(std::string_view key) { return Raw(key, "null"); }
  JsonObject& Raw(std::string_view key, const std::string& json) {
    text_ += text_.size() > 1 ? "," : "";
    text_ += '"' + JsonEscape(std::string(key)) + "\":" + json;
    return *this;
  }
  std::string Text() const { return text_ + "}"; }

 private:
  std::string text_ = "{";  // the members so far, without the closing brace
};

std::string JsonStrings(const std::vector<std::string>& texts) {
  std::string json = "[";
  for (const std::string& text : texts)
    json += (json.size() > 1 ? ",\"" : "\"") + JsonEscape(text) + '"';
  return json + "]";
}

std::string FilmJson(const std::string& path, const StateRecord& film) {
  JsonObject object;
  object.String("file", path).String("type", "film").Integer("kind", film.kind);
  object.String("kindName", KindName(film.kind));
  if (HasAlpha(film))
    object.Raw("alpha",
               JsonObject().Number("re", film.alpha.re).Number("im", film.alpha.im).Text());
  else
    object.Null("alpha");
  if (film.kind == Kind::Squeezed)
    object.Number("squeezeDegree", film.squeezeDegree)
        .Number("squeezeAngleDegrees", Degrees(film.squeezeAngle));
  else
    object.Null("squeezeDegree").Null("squeezeAngleDegrees");
  if (film.kind == Kind::CoefficientFile)
    object.String("title", Cp437ToUtf8(film.title));
  else
    object.Null("title");
  object.Boolean("showTimePanel", TimePanelShown(film))
      .Boolean("showPhasePanel", PhasePanelShown(film))
      .Number("xmax", film.xmax)
      .Integer("maxCoefficient", film.maxCoefficient)
      .Boolean("coefficientsStored", film.kind != Kind::NumberStates)
      .Integer("maxFrame", film.maxFrame)
      .Integer("maxPoint", film.maxPoint)
      .Number("meanN", film.meanN)
      .Number("varN", film.varN);
  const FrameShape& peak = film.shapes[film.extremePeakFrame];
  const FrameShape& wide = film.shapes[film.extremeWidthFrame];
  object.Integer("extremePeakFrame", film.extremePeakFrame)
      .Number("extremePeakX", PositionX(film, peak.peak))
      .Integer("extremeWidthFrame", film.extremeWidthFrame)
      .Number("extremeWidthX", WidthX(film, wide.peak - wide.left));
  return object.Text();
}

std::string CoefficientJson(const std::string& path, const CoefficientFacts& facts) {
  return JsonObject()
      .String("file", path)
      .String("type", "coefficients")
      .String("title", facts.title)
      .Number("xmax", facts.xmax)
      .Integer("maxFrame", facts.maxFrame)
      .Integer("maxPoint", facts.maxPoint)
      .Boolean("showTimePanel", facts.showTimePanel)
      .Boolean("showPhasePanel", facts.showPhasePanel)
      .Integer("coefficientCount", facts.coefficientCount)
      .Number("norm", facts.norm)
      .Raw("notes", JsonStrings(facts.notes))
      .Text();
}

std::string FailureJson(const std::string& path, const Failure& failure) {
  return JsonObject()
      .String("file", path)
      .String("type", "error")
      .String("error", failure.reason)
      .Text();
}

void Describe(const std::string& path, const Facts& facts, InfoFormat format, std::ostream& out) {
  const bool json = format == InfoFormat::Json;
  if (const auto* film = std::get_if<FilmPtr>(&facts)) {
    if (json)
      out << FilmJson(path, **film) << '\n';
    else
      WriteFilmText(path, **film, out);
  } else if (const auto* coefficients = std::get_if<CoefficientFacts>(&facts)) {
    if (json)
      out << CoefficientJson(path, *coefficients) << '\n';
    else
      WriteCoefficientText(path, *coefficients, out);
  }
}

// Decodes one UTF-8 sequence at text[i]; returns its length, or 0 when it is not valid.
std::size_t Utf8Length(const std::string& text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  std::size_t length = 0;
  unsigned long code = 0;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF)
    length = 2, code = lead & 0x1F;
  else if (lead >= 0xE0 && lead <= 0xEF)
    length = 3, code = lead & 0x0F;
  else if (lead >= 0xF0 && lead <= 0xF4)
    length = 4, code = lead & 0x07;
  else
    return 0;
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  if (overlong || surrogate || code > 0x10FFFF) return 0;
  return length;
}

}  // namespace

std::string JsonEscape(const std::string& text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string escaped;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      escaped += '\\';
      escaped += static_cast<char>(c);
    } else if (c == '\n') {
      escaped += "\\n";
    } else if (c == '\r') {
      escaped += "\\r";
    } else if (c == '\t') {
      escaped += "\\t";
    } else if (c < 0x20 || c == 0x7F) {
      escaped += "\\u00";
      escaped += kHex[c >> 4];
      escaped += kHex[c & 15];
    } else if (const std::size_t length = Utf8Length(text, i); length == 0) {
      escaped += "\xEF\xBF\xBD";
      ++i;
      continue;
    } else {
      escaped.append(text, i, length);
      i += length;
      continue;
    }
    ++i;
  }
  return escaped;
}

std::string JsonNumber(long double value) {
  if (!std::isfinite(value)) return "null";
  return Shortest(value);
}

int RunInfo(const std::vector<std::string>& files, InfoFormat format, std::ostream& out,
            std::ostream& err) {
  int status = 0;
  bool first = true;
  for (const std::string& path : files) {
    const Facts facts = Inspect(path);
    if (const auto* failure = std::get_if<Failure>(&facts)) {
      err << path << ": " << failure->reason << '\n';
      if (format == InfoFormat::Json) out << FailureJson(path, *failure) << '\n';
      status = 1;
      continue;
    }
    if (format == InfoFormat::Text && !first) out << '\n';
    first = false;
    Describe(path, facts, format, out);
  }
  return status;
}
