#include "player/Info.hpp"

#include <fcntl.h>     // open: why a file cannot be read
#include <sys/stat.h>  // stat: whether there is a file at all
#include <unistd.h>    // close

#include <algorithm>
#include <cerrno>
#include <charconv>  // to_chars: locale-independent numbers
#include <cmath>
#include <cstdio>   // snprintf where there is no floating-point to_chars
#include <cstring>  // strerror
#include <filesystem>
#include <optional>
#include <string_view>
#include <variant>

#include "files/CoefficientFile.hpp"  // ParseCoefficientText
#include "files/FileSystem.hpp"       // ReadFilePrefix
#include "files/FilmFile.hpp"         // ParseFilmFile
#include "files/NumberFormat.hpp"     // FormatPercentDown, as the dialog shows a share
#include "film/Film.hpp"
#include "film/Moments.hpp"          // FrameMoments, UncertaintyRange
#include "film/States.hpp"           // CoverageOf: coefficients that cannot hold the state
#include "film/Traces.hpp"           // TracesOf: the moments of every frame
#include "numerics/ComplexMath.hpp"  // kPi
#include "system/Result.hpp"         // Result: the facts of a file, or why there are none
#include "text/CodePage.hpp"         // Cp437ToShownUtf8, ShownUtf8
#include "text/Utf8.hpp"             // CharacterCount, Utf8Length

namespace filmview {

namespace {

// What a coefficient file says about the film that would be made from it.
struct CoefficientFacts {
  CoefficientText file;            // as the player reads it, every coefficient line counted
  long double norm = 0;            // √(Σ |c_n|²) of the vector as written
  std::vector<std::string> notes;  // how the player would refuse or limit the file
};

// What a file is; refused with the reason (UTF-8) when it is neither kind of file.
using Facts = std::variant<FilmFileContent, CoefficientFacts>;
using Inspected = Result<Facts>;

// ---- numbers --------------------------------------------------------------------------------

#if defined(__cpp_lib_to_chars)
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
#else
// Without floating-point to_chars (the web page's library, where --info is not offered) the
// values are written as doubles.
std::string Shortest(long double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.17g", static_cast<double>(value));
  return buffer;
}

std::string Readable(long double value) {
  if (!std::isfinite(value)) return Shortest(value);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.8g", static_cast<double>(value));
  return buffer;
}
#endif

long double Degrees(long double radians) {
  return radians * 180.0L / kPi;
}

// x of a position p on the film's 0..255 scale.
long double PositionX(const FilmFileContent& film, int p) {
  return -film.xmax + 2.0L * film.xmax * static_cast<long double>(p) / 255.0L;
}

long double WidthX(const FilmFileContent& film, int positions) {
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

bool TimePanelShown(const FilmHeader& film) {
  return ShowsPanel(film.kind, film.showTimePanel);
}

bool PhasePanelShown(const FilmHeader& film) {
  return ShowsPanel(film.kind, film.showPhasePanel);
}

bool HasAlpha(const FilmHeader& film) {
  return CarriesAlpha(film.kind);
}

// What the computation dialog says before it computes a coherent or squeezed film whose
// coefficients hold less than 99 % of its state's norm; nothing for other films.
std::vector<std::string> FilmNotes(const FilmFileContent& film) {
  const FilmHeader& header = film.header;
  GeneratorRecord state(film.xmax, header.maxCoefficient, header.maxFrame, header.maxPoint);
  state.kind = header.kind;
  state.alpha = header.alpha;
  state.squeezeDegree = header.squeezeDegree;
  state.squeezeAngle = header.squeezeAngle;
  const NormCoverage coverage = CoverageOf(state);
  if (!(coverage.held < kEnoughNorm)) return {};
  const std::string count = std::to_string(header.maxCoefficient + 1);
  const std::string share = coverage.held < 0.001L
                                ? "less than 0.1 %"
                                : "only " + FormatPercentDown(coverage.held) + " %";
  return {"the " + count + " coefficients hold " + share + " of the state's norm; " +
          (coverage.needed > 0 ? "99 % takes " + std::to_string(coverage.needed) +
                                     " (N = " + std::to_string(coverage.needed - 1) + ")"
                               : "not even 81 hold 99 %")};
}

// ---- reading --------------------------------------------------------------------------------

// Larger than any film file (67990 bytes at most) and any sensible coefficient file.
constexpr std::size_t kLargestFile = 16u << 20;

// The file as named on the command line, read directly: --info looks at any path, not only at
// film files of the current directory.
// Why a file that is there could not be opened for reading.
std::string UnreadableReason(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  const int error = errno;
  if (fd >= 0) {
    ::close(fd);
    return "cannot be read";
  }
  if (error == EACCES || error == EPERM) return "may not be read (permission denied)";
  return std::string("cannot be read (") + std::strerror(error) + ")";
}

// Why there is no file at path: none of that name, perhaps the name without its extension.
std::string MissingReason(const std::string& path, int error) {
  if (error == EACCES) return "cannot be looked at (permission denied on a folder)";
  if (error != ENOENT && error != ENOTDIR)
    return std::string("cannot be looked at (") + std::strerror(error) + ")";
  std::string reason = "no such file";
  if (std::filesystem::path(path).has_extension()) return reason;
  for (const char* extension : {".osz", ".ber"}) {
    struct stat info {};
    if (::stat((path + extension).c_str(), &info) == 0)
      return reason + "; " + ShownUtf8(path + extension) + " is there (name it with its extension)";
  }
  return reason;
}

Result<std::string> ReadWholeFile(const std::string& path) {
  using Bytes = Result<std::string>;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return Bytes::Failed(MissingReason(path, errno));
  if (S_ISDIR(info.st_mode)) return Bytes::Failed("is a directory");
  // A named pipe would be waited on until something writes to it.
  if (!S_ISREG(info.st_mode)) return Bytes::Failed("is not a regular file");
  // Read without waiting, should a pipe have taken the file's place since it was looked at.
  auto bytes = ReadFilePrefix(path, kLargestFile + 1);
  if (!bytes) return Bytes::Failed(UnreadableReason(path));
  if (bytes->size() > kLargestFile)
    return Bytes::Failed("is too large for a film file or a coefficient file");
  return *std::move(bytes);
}

std::string Counted(std::size_t have, std::size_t need) {
  return std::to_string(have) + " of " + std::to_string(need) + " bytes";
}

// Why the player refuses a film file of `size` bytes.
std::string FaultReason(const FilmFileContent& film, std::size_t size) {
  const FilmHeader& header = film.header;
  switch (film.fault) {
    case FilmFileFault::None:
      return {};
    case FilmFileFault::NotFilm:
      return "no film signature";
    case FilmFileFault::ShorterThanHeader:
      return "film file shorter than its header (" + Counted(size, film.announcedSize) + ")";
    case FilmFileFault::TooLarge:
      return "film too large: N = " + std::to_string(header.maxCoefficient) +
             ", F = " + std::to_string(header.maxFrame) +
             ", P = " + std::to_string(header.maxPoint) + " (at most 80, 254, 255)";
    case FilmFileFault::ShorterThanAnnounced:
      return "film file shorter than its counts announce (" + Counted(size, film.announcedSize) +
             ")";
    case FilmFileFault::Damaged:
      return "damaged film file: its extreme frames " + std::to_string(film.extremePeakFrame) +
             " and " + std::to_string(film.extremeWidthFrame) + " lie beyond its last frame " +
             std::to_string(header.maxFrame);
    case FilmFileFault::BadWidth:
      return "damaged film file: its half-width xmax is not a positive number";
  }
  return "damaged film file";
}

// The film file's fields, checked as the player checks them before it loads a film.
Inspected ReadFilm(std::string_view bytes) {
  FilmFileContent film = ParseFilmFile(bytes);
  if (film.fault != FilmFileFault::None) return Inspected::Failed(FaultReason(film, bytes.size()));
  return Facts(std::move(film));
}

const char* FieldName(CoefficientField field) {
  switch (field) {
    case CoefficientField::HalfWidth:
      return "the half-width";
    case CoefficientField::FrameCount:
      return "the frame count";
    case CoefficientField::PointCount:
      return "the point count";
    case CoefficientField::TimeFlag:
      return "the time-panel flag";
    case CoefficientField::PhaseFlag:
      return "the phase-panel flag";
    case CoefficientField::RealPart:
      return "a real part";
    case CoefficientField::ImaginaryPart:
      return "an imaginary part";
  }
  return "a number";
}

// The player holds F, P and the coefficient count to a film's limits; it refuses a width or a
// vector it cannot make a film of.
void AddNotes(CoefficientFacts& facts) {
  if (facts.file.titleReplaced)
    facts.notes.push_back("the title's characters that code page 437 lacks become \"?\"");
  if (!(facts.file.xmax > 0) || !std::isfinite(facts.file.xmax))
    facts.notes.push_back("the player refuses a half-width that is not a positive number");
  if (!(facts.norm > 0) || !std::isfinite(facts.norm))
    facts.notes.push_back("the player refuses coefficients that are all zero or not finite");
  const FilmCounts film = FilmCountsFor(facts.file, kPoolSize - 1);
  if (film.maxFrame != facts.file.maxFrame || film.maxPoint != facts.file.maxPoint ||
      film.count != facts.file.count)
    facts.notes.push_back("the player makes a film of F = " + std::to_string(film.maxFrame) +
                          ", P = " + std::to_string(film.maxPoint) + " from the first " +
                          std::to_string(film.count) + " coefficients");
}

// The coefficient file's fields as the player reads them, every coefficient line counted.
Inspected ReadCoefficients(std::string_view bytes) {
  if (bytes.substr(0, bytes.find('\x1A')).find('\0') != std::string_view::npos)
    return Inspected::Failed("not a text file");
  const CoefficientText text = ParseCoefficientText(bytes);
  if (const auto& number = text.unreadable)
    return Inspected::Failed("line " + std::to_string(number->line) + ": " +
                             FieldName(number->field) + " \"" + Cp437ToShownUtf8(number->token) +
                             "\" is not a number");
  if (text.count == 0) return Inspected::Failed("no coefficient lines");
  CoefficientFacts facts{text, std::sqrt(text.normSquared), {}};
  AddNotes(facts);
  return Facts(std::move(facts));
}

// A file is a film file when it starts with the whole signature; a file that only starts with
// its first letter is still read as a film (the player accepts it) unless it reads as a
// coefficient file.
Inspected Inspect(const std::string& path) {
  const Result<std::string> file = ReadWholeFile(path);
  if (!file) return Inspected::Failed(file.status());
  const std::string_view bytes = *file;
  if (bytes.empty())
    return Inspected::Failed("is empty: neither a film file nor a coefficient file");
  if (HasFilmSignature(bytes)) return ReadFilm(bytes);
  Inspected coefficients = ReadCoefficients(bytes);
  if (coefficients) return coefficients;
  Inspected film = ReadFilm(bytes);
  if (film) return film;
  return Inspected::Failed("is neither a film file (no film signature) nor a coefficient file (" +
                           coefficients.message() + ")");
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
    for (const auto& [label, value] : lines_) width = std::max(width, CharacterCount(label));
    for (const auto& [label, value] : lines_)
      out << "  " << label << ':' << std::string(width - CharacterCount(label) + 1, ' ') << value
          << '\n';
  }

 private:
  std::vector<std::pair<std::string, std::string>> lines_;  // label and value, in order
};

// The film's state as the moments read it: kind, counts and coefficients.
GeneratorRecord StateOf(const FilmFileContent& film) {
  GeneratorRecord state(film.xmax, film.header.maxCoefficient, film.header.maxFrame,
                        film.header.maxPoint);
  state.kind = film.header.kind;
  state.coefficients = film.coefficients;
  return state;
}

std::string YesNo(bool value) {
  return value ? "yes" : "no";
}

// A number-state film stores ⟨N⟩ and Var(N) of its last frame's eigenstate, and each frame i
// shows eigenstate n = i (none beyond the film's last coefficient).
bool ShowsEigenstates(const FilmHeader& header) {
  return header.kind == Kind::NumberStates;
}

struct FrameFigures {
  long double meanN = 0;  // ⟨N⟩ of the frame's vector, 0 for a frame without an eigenstate
  long double varN = 0;   // Var(N), 0 for an eigenstate
  Moments moments;        // ⟨x⟩, ⟨p⟩, Δx, Δp
};

FrameFigures EigenstateFrame(const GeneratorRecord& state, int frame) {
  FrameFigures figures;
  figures.moments = FrameMoments(state, frame);
  if (frame <= std::min<int>(state.maxCoefficient, kMaxCoefficientIndex)) figures.meanN = frame;
  return figures;
}

// The extremes of ⟨x⟩ and ⟨p⟩ over the frames; Δx·Δp has its own line.
void AddTraceRanges(TextBlock& block, const FilmTraces& traces) {
  const auto add = [&block](const std::string& label, const std::vector<long double>& values) {
    const ValueRange range = RangeOf(values);
    if (range.valid) block.Add(label, Readable(range.smallest) + " to " + Readable(range.largest));
  };
  add("⟨x⟩ over frames", traces.meanX);
  add("⟨p⟩ over frames", traces.meanP);
}

void WriteFilmText(const std::string& path, const FilmFileContent& film, std::ostream& out) {
  const FilmHeader& header = film.header;
  out << ShownUtf8(path) << ": film file\n";
  TextBlock block;
  block.Add("kind", std::to_string(header.kind) + " (" + KindName(header.kind) + ")");
  if (HasAlpha(header))
    block.Add("α", Readable(header.alpha.re) + (header.alpha.im < 0 ? " - " : " + ") +
                       Readable(std::fabs(header.alpha.im)) + "i");
  if (CarriesSqueeze(header.kind)) {
    block.Add("s", Readable(header.squeezeDegree));
    block.Add("θ", Readable(Degrees(header.squeezeAngle)) + "°");
  }
  if (CarriesTitle(header.kind)) block.Add("title", Cp437ToShownUtf8(header.title));
  block.Add("time panel", YesNo(TimePanelShown(header)));
  block.Add("phase-space panel", YesNo(PhasePanelShown(header)));
  block.Add("xmax", Readable(film.xmax));
  block.Add("coefficients", !CarriesCoefficients(header.kind)
                                ? "none stored (N = " + std::to_string(header.maxCoefficient) + ")"
                                : std::to_string(header.maxCoefficient + 1) +
                                      " (N = " + std::to_string(header.maxCoefficient) + ")");
  block.Add("frames",
            std::to_string(header.maxFrame + 1) + " (F = " + std::to_string(header.maxFrame) + ")");
  block.Add("samples",
            std::to_string(header.maxPoint + 1) + " (P = " + std::to_string(header.maxPoint) + ")");
  const bool eigenstates = ShowsEigenstates(header);
  const std::string lastFrame =
      eigenstates ? " (frame " + std::to_string(header.maxFrame) + ", the last)" : "";
  block.Add("⟨N⟩", Readable(film.meanN) + lastFrame);
  block.Add("Var(N)", Readable(film.varN) + lastFrame);
  const GeneratorRecord state = StateOf(film);
  const Moments start = FrameMoments(state, 0);
  const std::string firstFrame = eigenstates ? " of frame 0" : " at t = 0";
  if (start.valid) {
    block.Add("⟨x⟩, ⟨p⟩" + firstFrame, Readable(start.meanX) + ", " + Readable(start.meanP));
    block.Add("Δx, Δp" + firstFrame, Readable(start.deltaX) + ", " + Readable(start.deltaP));
  }
  if (eigenstates)
    block.Add("each frame i",
              "eigenstate n = i: ⟨N⟩ = i, Var(N) = 0, ⟨x⟩ = ⟨p⟩ = 0, Δx = Δp = √(i + ½)");
  const ProductRange range = UncertaintyRange(state);
  if (range.valid) block.Add("Δx·Δp", Readable(range.smallest) + " to " + Readable(range.largest));
  AddTraceRanges(block, TracesOf(state));
  const FrameShape& peak = film.shapes[film.extremePeakFrame];
  block.Add("extreme peak", "frame " + std::to_string(film.extremePeakFrame) +
                                ", peak at x = " + Readable(PositionX(film, peak.peak)));
  const FrameShape& wide = film.shapes[film.extremeWidthFrame];
  block.Add("extreme width",
            "frame " + std::to_string(film.extremeWidthFrame) +
                ", peak − left = " + Readable(WidthX(film, wide.peak - wide.left)));
  for (const std::string& note : FilmNotes(film)) block.Add("note", note);
  block.Write(out);
}

void WriteCoefficientText(const std::string& path, const CoefficientFacts& facts,
                          std::ostream& out) {
  out << ShownUtf8(path) << ": coefficient file\n";
  TextBlock block;
  block.Add("title", Cp437ToShownUtf8(facts.file.title));
  block.Add("xmax", Readable(facts.file.xmax));
  block.Add("frames", std::to_string(facts.file.maxFrame + 1) +
                          " (F = " + std::to_string(facts.file.maxFrame) + ")");
  block.Add("samples", std::to_string(facts.file.maxPoint + 1) +
                           " (P = " + std::to_string(facts.file.maxPoint) + ")");
  block.Add("time panel", YesNo(facts.file.showTimePanel));
  block.Add("phase-space panel", YesNo(facts.file.showPhasePanel));
  block.Add("coefficients", std::to_string(facts.file.count) +
                                " (N = " + std::to_string(facts.file.count - 1) + ")");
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

// ⟨x⟩, ⟨p⟩, Δx and Δp, null for a vector without them.
void AddMoments(JsonObject& object, const Moments& moments) {
  if (!moments.valid) {
    object.Null("meanX").Null("meanP").Null("deltaX").Null("deltaP");
    return;
  }
  object.Number("meanX", moments.meanX)
      .Number("meanP", moments.meanP)
      .Number("deltaX", moments.deltaX)
      .Number("deltaP", moments.deltaP);
}

// Which frame meanN and varN and the moments belong to, and for a number-state film each
// frame's figures.
void AddFrameFiguresJson(JsonObject& object, const FilmFileContent& film) {
  const FilmHeader& header = film.header;
  object.Integer("momentsFrame", 0);
  if (!ShowsEigenstates(header)) {
    object.Null("statisticsFrame").Null("frameFigures");
    return;
  }
  object.Integer("statisticsFrame", header.maxFrame);
  const GeneratorRecord state = StateOf(film);
  std::string frames = "[";
  for (int i = 0; i <= header.maxFrame; ++i) {
    const FrameFigures figures = EigenstateFrame(state, i);
    JsonObject frame;
    frame.Integer("frame", i).Number("meanN", figures.meanN).Number("varN", figures.varN);
    AddMoments(frame, figures.moments);
    frames += (i > 0 ? "," : "") + frame.Text();
  }
  object.Raw("frameFigures", frames + "]");
}

// Numbers in order, null where a frame has none.
std::string JsonNumbers(const std::vector<long double>& values) {
  std::string json = "[";
  for (const long double value : values) json += (json.size() > 1 ? "," : "") + JsonNumber(value);
  return json + "]";
}

std::string FilmJson(const std::string& path, const FilmFileContent& film) {
  const FilmHeader& header = film.header;
  JsonObject object;
  object.String("file", path).String("type", "film").Integer("kind", header.kind);
  object.String("kindName", KindName(header.kind));
  if (HasAlpha(header))
    object.Raw("alpha",
               JsonObject().Number("re", header.alpha.re).Number("im", header.alpha.im).Text());
  else
    object.Null("alpha");
  if (CarriesSqueeze(header.kind))
    object.Number("squeezeDegree", header.squeezeDegree)
        .Number("squeezeAngleDegrees", Degrees(header.squeezeAngle));
  else
    object.Null("squeezeDegree").Null("squeezeAngleDegrees");
  if (CarriesTitle(header.kind))
    object.String("title", Cp437ToUtf8(header.title));
  else
    object.Null("title");
  object.Boolean("showTimePanel", TimePanelShown(header))
      .Boolean("showPhasePanel", PhasePanelShown(header))
      .Number("xmax", film.xmax)
      .Integer("maxCoefficient", header.maxCoefficient)
      .Boolean("coefficientsStored", CarriesCoefficients(header.kind))
      .Integer("maxFrame", header.maxFrame)
      .Integer("maxPoint", header.maxPoint)
      .Number("meanN", film.meanN)
      .Number("varN", film.varN);
  const GeneratorRecord state = StateOf(film);
  const Moments start = FrameMoments(state, 0);
  const ProductRange range = UncertaintyRange(state);
  AddMoments(object, start);
  if (range.valid) {
    object.Number("smallestProduct", range.smallest).Number("largestProduct", range.largest);
  } else {
    object.Null("smallestProduct").Null("largestProduct");
  }
  const FilmTraces traces = TracesOf(state);
  object.Raw("traceMeanX", JsonNumbers(traces.meanX))
      .Raw("traceMeanP", JsonNumbers(traces.meanP))
      .Raw("traceUncertainty", JsonNumbers(traces.product));
  const FrameShape& peak = film.shapes[film.extremePeakFrame];
  const FrameShape& wide = film.shapes[film.extremeWidthFrame];
  object.Integer("extremePeakFrame", film.extremePeakFrame)
      .Number("extremePeakX", PositionX(film, peak.peak))
      .Integer("extremeWidthFrame", film.extremeWidthFrame)
      .Number("extremeWidthX", WidthX(film, wide.peak - wide.left))
      .Raw("notes", JsonStrings(FilmNotes(film)));
  AddFrameFiguresJson(object, film);
  return object.Text();
}

std::string CoefficientJson(const std::string& path, const CoefficientFacts& facts) {
  return JsonObject()
      .String("file", path)
      .String("type", "coefficients")
      .String("title", Cp437ToUtf8(facts.file.title))
      .Number("xmax", facts.file.xmax)
      .Integer("maxFrame", facts.file.maxFrame)
      .Integer("maxPoint", facts.file.maxPoint)
      .Boolean("showTimePanel", facts.file.showTimePanel)
      .Boolean("showPhasePanel", facts.file.showPhasePanel)
      .Integer("coefficientCount", facts.file.count)
      .Number("norm", facts.norm)
      .Raw("notes", JsonStrings(facts.notes))
      .Text();
}

std::string FailureJson(const std::string& path, const std::string& reason) {
  return JsonObject().String("file", path).String("type", "error").String("error", reason).Text();
}

void Describe(const std::string& path, const Facts& facts, InfoFormat format, std::ostream& out) {
  const bool json = format == InfoFormat::Json;
  if (const auto* film = std::get_if<FilmFileContent>(&facts)) {
    if (json)
      out << FilmJson(path, *film) << '\n';
    else
      WriteFilmText(path, *film, out);
  } else if (const auto* coefficients = std::get_if<CoefficientFacts>(&facts)) {
    if (json)
      out << CoefficientJson(path, *coefficients) << '\n';
    else
      WriteCoefficientText(path, *coefficients, out);
  }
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
    const Inspected facts = Inspect(path);
    if (!facts) {
      err << ShownUtf8(path) << ": " << facts.message() << '\n';
      if (format == InfoFormat::Json) out << FailureJson(path, facts.message()) << '\n';
      status = 1;
      continue;
    }
    if (format == InfoFormat::Text && !first) out << '\n';
    first = false;
    Describe(path, *facts, format, out);
  }
  return status;
}

}  // namespace filmview
