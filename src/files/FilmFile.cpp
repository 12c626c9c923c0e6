/*
 * Converts a film to one flat byte string and back, and checks input before it can touch the film.
 * Saving runs Writable, then FilmBytes through a ByteWriter, then one safe write. Loading reads a
 * bounded prefix of the file, parses it into a separate FilmFileContent and copies that into the
 * film once the checks have passed. ByteReader has no bounds checks, so the parsers compare the
 * length with the announced size before they take the fields. The write order, the read order and
 * the size formula describe the same layout and must change together.
 */
#include "files/FilmFile.hpp"

#include <algorithm>
#include <cmath>

#include "files/Extended80.hpp"
#include "files/FileSystem.hpp"   // ResolveExisting, PathForWrite, FSplit
#include "language/Language.hpp"  // Tr: the texts in the chosen language
#include "system/SafeWrite.hpp"   // temporary file renamed over the target

namespace filmview {

namespace {

// 28 characters of text and two 0x1A bytes, 30 in all. One byte each for N and F, two for P and
// one for the kind make 35, so the kind is byte 34, which ParseFilmHeader reads directly.
constexpr std::string_view kSignature = "Harmonischer Oszillator Film\x1A\x1A";
constexpr std::size_t kCountsEnd = 35;    // signature, N, F, P and kind
constexpr std::size_t kTitleBlock = 256;  // length byte and 255 character bytes
// The header file spells this limit out in numbers; the build stops when the constants here no
// longer add up to it (35 + 256 + 2 = 293).
static_assert(kFilmHeaderLimit == kCountsEnd + kTitleBlock + 2);

std::string NotFilmMessage(const std::string& name) {
  return Tr("{0} keine Harmonischer Oszillator Film Datei", {name});
}
std::string TooLargeMessage() {
  // The literal is split because a hex escape swallows every hex digit after it, and the following
  // e is one.
  return std::string(
      Tr("Zu gro\xE1"
         "er Film"));
}
std::string ShortMessage(const std::string& name) {
  return Tr("{0} unvollst\x84ndige Harmonischer Oszillator Film Datei", {name});
}
std::string DamagedMessage(const std::string& name) {
  // Split for the same reason: d is a hex digit. ShortMessage needs no split, since n is not.
  return Tr(
      "{0} besch\x84"
      "digte Harmonischer Oszillator Film Datei",
      {name});
}

// Alpha is two ten-byte reals, and so are squeeze angle and degree; the title block is followed by
// two flag bytes. A kind carrying both alpha and squeeze takes 40 bytes, a kind carrying none of
// the three takes 0.
std::size_t KindBlockSize(StateKind kind) {
  return (CarriesAlpha(kind) ? 20 : 0) + (CarriesSqueeze(kind) ? 20 : 0) +
         (CarriesTitle(kind) ? kTitleBlock + 2 : 0);
}

// Appends the fields of a film file in their stored form.
class ByteWriter {
 public:
  void Byte(std::uint8_t b) { bytes_ += static_cast<char>(b); }
  // Low byte first, whatever the machine's own byte order: 0x0123 is stored as 23 01.
  void Word(std::uint16_t w) {
    Byte(static_cast<std::uint8_t>(w));
    Byte(static_cast<std::uint8_t>(w >> 8));
  }
  void Real(long double value) {
    for (std::uint8_t b : EncodeExtended(value)) Byte(b);
  }
  void Raw(std::string_view data) { bytes_ += data; }
  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;  // the file so far
};

// Takes the fields of a film file in order from bytes whose length has been checked.
class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}
  // Unchecked: the caller must have made sure that the byte exists.
  std::uint8_t Byte() { return static_cast<std::uint8_t>(bytes_[position_++]); }
  std::uint16_t Word() {
    // Taken in a statement of its own because the operands of | may be evaluated in either order,
    // which could swap the two bytes.
    const std::uint16_t low = Byte();
    return static_cast<std::uint16_t>(low | (Byte() << 8));
  }
  long double Real() {
    Extended80Bytes raw{};
    for (auto& b : raw) b = Byte();
    return DecodeExtended(raw);
  }
  std::string_view Raw(std::size_t size) {
    // The result is a view into the caller's bytes and must not outlive them. The position moves
    // on by the full size even if fewer bytes were left.
    const auto part = bytes_.substr(position_, size);
    position_ += size;
    return part;
  }

 private:
  std::string_view bytes_;    // the whole file
  std::size_t position_ = 0;  // next byte to take
};

void WriteKindBlock(ByteWriter& out, const StateRecord& film) {
  if (CarriesAlpha(film.kind)) {
    out.Real(film.alpha.re);
    out.Real(film.alpha.im);
  }
  if (CarriesSqueeze(film.kind)) {
    // Angle before degree, as ParseKindBlock takes them; swapping them on one side would go
    // unnoticed, since both are plain reals.
    out.Real(film.squeezeAngle);
    out.Real(film.squeezeDegree);
  }
  if (CarriesTitle(film.kind)) {
    // The length is stored in one byte, so a title of 300 characters is cut to its first 255.
    const std::size_t length = std::min<std::size_t>(film.title.size(), 255);
    out.Byte(static_cast<std::uint8_t>(length));
    std::string characters = film.title.substr(0, length);
    characters.resize(255, '\0');  // bytes after the title are written as 0
    out.Raw(characters);
    out.Byte(film.showTimePanel ? 1 : 0);
    out.Byte(film.showPhasePanel ? 1 : 0);
  }
}

// Needs a film that Writable accepts: the loops index by its counts and dereference its frames
// without checking.
std::string FilmBytes(const Film& film) {
  ByteWriter out;
  out.Raw(kSignature);
  out.Byte(film.maxCoefficient);
  out.Byte(film.maxFrame);
  out.Word(film.maxPoint);
  out.Byte(film.kind);
  WriteKindBlock(out, film);
  out.Real(film.xmax);
  if (CarriesCoefficients(film.kind)) {
    for (int n = 0; n <= film.maxCoefficient; ++n) {
      out.Real(film.coefficients[n].re);
      out.Real(film.coefficients[n].im);
    }
  }
  for (int i = 0; i <= film.maxFrame; ++i) {
    const auto& levels = film.frames[i]->levels;
    out.Raw(std::string_view(reinterpret_cast<const char*>(levels.data()), film.maxPoint + 1u));
  }
  for (int i = 0; i <= film.maxFrame; ++i) {
    out.Byte(film.shapes[i].left);
    out.Byte(film.shapes[i].peak);
    out.Byte(film.shapes[i].right);
  }
  out.Byte(film.extremePeakFrame);
  out.Byte(film.extremeWidthFrame);
  out.Real(film.varN);
  out.Real(film.meanN);
  return out.Bytes();
}

// Whether the film's counts describe frames that exist, so that it can be written out.
bool Writable(const Film& film) {
  // These limits keep the loops of FilmBytes inside the film's arrays, and the frame limit must
  // hold before the loop below indexes the frames.
  if (film.maxCoefficient > kMaxCoefficientIndex || film.maxPoint > kMaxSampleIndex ||
      film.maxFrame > film.maxBuffer) {
    return false;
  }
  for (int i = 0; i <= film.maxFrame; ++i) {
    if (!film.frames[i]) return false;
  }
  return true;
}

// The signature, the three counts and the kind, from at least 35 bytes.
FilmHeader ParseCounts(ByteReader& in) {
  FilmHeader header;
  // Skips the signature without comparing it; the callers have already looked at its first byte.
  in.Raw(kSignature.size());
  header.maxCoefficient = in.Byte();
  header.maxFrame = in.Byte();
  header.maxPoint = in.Word();
  header.kind = in.Byte();
  return header;
}

// The kind block after the counts, from bytes that hold it.
void ParseKindBlock(ByteReader& in, FilmHeader& header) {
  if (CarriesAlpha(header.kind)) {
    header.alpha.re = in.Real();
    header.alpha.im = in.Real();
  }
  if (CarriesSqueeze(header.kind)) {
    header.squeezeAngle = in.Real();
    header.squeezeDegree = in.Real();
  }
  if (CarriesTitle(header.kind)) {
    const std::uint8_t length = in.Byte();
    // Takes all 255 stored bytes whatever the length, so that the reader stands on the flags next.
    // With length 5 the title is the first 5 bytes and the other 250 are passed over.
    header.title = std::string(in.Raw(255).substr(0, length));
    header.showTimePanel = in.Byte() != 0;
    header.showPhasePanel = in.Byte() != 0;
  }
}

// The fields after the kind block, from bytes whose length has been checked.
void ParseFields(ByteReader& in, FilmFileContent& content) {
  const FilmHeader& header = content.header;
  content.xmax = in.Real();
  if (CarriesCoefficients(header.kind)) {
    for (int n = 0; n <= header.maxCoefficient; ++n) {
      content.coefficients[n].re = in.Real();
      content.coefficients[n].im = in.Real();
    }
  }
  // A last frame of 255 gives 256 frames. New frames start as zeros, so samples beyond P stay 0.
  content.levels.resize(header.maxFrame + 1u);
  for (auto& frame : content.levels) {
    const auto levels = in.Raw(header.maxPoint + 1u);
    // Converting each char to an unsigned byte restores levels above 127 where char is signed.
    std::copy(levels.begin(), levels.end(), frame.begin());
  }
  // The int counter can pass 255; an 8-bit one would wrap to 0 and never end the loop when the
  // last frame is 255.
  for (int i = 0; i <= header.maxFrame; ++i) {
    content.shapes[i].left = in.Byte();
    content.shapes[i].peak = in.Byte();
    content.shapes[i].right = in.Byte();
  }
  content.extremePeakFrame = in.Byte();
  content.extremeWidthFrame = in.Byte();
  content.varN = in.Real();
  content.meanN = in.Real();
}

// The bytes of a film file, or the CP437 message why there are none.
Result<std::string> ReadDiskBytes(const std::string& disk, const std::string& name,
                                  std::size_t limit) {
  using Bytes = Result<std::string>;
  // Tested before reading, so that a directory is reported as not being a film file rather than as
  // unreadable.
  if (!IsRegularFile(disk)) return Bytes::Failed(NotFilmMessage(name));
  auto bytes = ReadFilePrefix(disk, limit);
  if (!bytes) return Bytes::Failed(Tr("{0} nicht lesbar", {name}));
  return std::move(*bytes);
}

Result<std::string> ReadFileBytes(const std::string& name, std::size_t limit) {
  const auto disk = ResolveExisting(name);
  if (!disk) return Result<std::string>::Failed(Tr("{0} nicht gefunden", {name}));
  return ReadDiskBytes(*disk, name, limit);
}

std::string FaultMessage(FilmFileFault fault, const std::string& name) {
  switch (fault) {
    case FilmFileFault::NotFilm:
      return NotFilmMessage(name);
    case FilmFileFault::TooLarge:
      return TooLargeMessage();
    case FilmFileFault::Damaged:
    case FilmFileFault::BadWidth:
      return DamagedMessage(name);
    // Both kinds of too short file end here. The callers ask for a message only after a fault was
    // found, so None does not arrive.
    default:
      return ShortMessage(name);
  }
}

// Fields that the new kind does not carry keep the values the film had before.
void StoreHeader(Film& film, const FilmHeader& header) {
  film.maxCoefficient = header.maxCoefficient;
  film.maxFrame = header.maxFrame;
  film.maxPoint = header.maxPoint;
  film.kind = header.kind;
  if (CarriesAlpha(header.kind)) film.alpha = header.alpha;
  if (CarriesSqueeze(header.kind)) {
    film.squeezeAngle = header.squeezeAngle;
    film.squeezeDegree = header.squeezeDegree;
  }
  if (CarriesTitle(header.kind)) {
    film.title = header.title;
    film.showTimePanel = header.showTimePanel;
    film.showPhasePanel = header.showPhasePanel;
  }
}

// Moves a parsed file into the film; from here on nothing can fail.
void StoreFilm(Film& film, const FilmFileContent& content) {
  // Must come first: the copies below take their kind and counts from the film, not from the
  // content.
  StoreHeader(film, content.header);
  film.xmax = content.xmax;
  if (CarriesCoefficients(film.kind)) {
    std::copy_n(content.coefficients.begin(), film.maxCoefficient + 1, film.coefficients.begin());
  }
  for (int i = 0; i <= film.maxFrame; ++i) {
    FrameBuffer& frame = *film.frames[i];
    // The cast loses nothing, because ParseFilmFile has refused any P above 255.
    frame.maxPoint = static_cast<std::uint8_t>(film.maxPoint);
    std::copy_n(content.levels[i].begin(), film.maxPoint + 1, frame.levels.begin());
  }
  std::copy_n(content.shapes.begin(), film.maxFrame + 1, film.shapes.begin());
  film.extremePeakFrame = content.extremePeakFrame;
  film.extremeWidthFrame = content.extremeWidthFrame;
  film.varN = content.varN;
  film.meanN = content.meanN;
}

// Reads the film file at path into the film, all or nothing; messages name the path.
Status LoadFilmFile(Film& film, const std::string& path) {
  // Bounds the read by the counts at their limits, 255 being the largest F a byte can hold, so a
  // huge file is not read whole.
  const std::size_t largest =
      FilmFileSize(kMaxCoefficientIndex, 255, kMaxSampleIndex, Kind::CoefficientFile);
  const Result<std::string> file = ReadFileBytes(path, largest);
  if (!file) return file.status();
  // Parsed beside the film, with the film's last buffer as the limit for F.
  const FilmFileContent content = ParseFilmFile(*file, film.maxBuffer);
  if (content.fault != FilmFileFault::None) {
    return Status::Failed(FaultMessage(content.fault, path));
  }
  // A count within the limit does not prove that each buffer exists. All are checked before
  // StoreFilm changes anything, since it dereferences them.
  for (int i = 0; i <= content.header.maxFrame; ++i) {
    if (!film.frames[i]) return Status::Failed(TooLargeMessage());
  }
  StoreFilm(film, content);
  film.fileName = FilmFileName(path);
  return Status();
}

}  // namespace

std::string FilmFileName(std::string_view name) {
  return FSplit(name).name + ".osz";
}

std::size_t FilmFileSize(std::uint8_t maxCoefficient, std::uint8_t maxFrame, std::uint16_t maxPoint,
                         StateKind kind) {
  const std::size_t coefficients = CarriesCoefficients(kind) ? 20u * (maxCoefficient + 1u) : 0;
  const std::size_t frames = maxFrame + 1u;
  // The 10 is xmax, the 3 the shape bytes of each frame, and the 22 two extreme-frame bytes and
  // two reals. Without kind block and coefficients, F = 1 and P = 99 give 35 + 10 + 200 + 6 + 22 =
  // 273.
  return kCountsEnd + KindBlockSize(kind) + 10 + coefficients + frames * (maxPoint + 1u) +
         3 * frames + 22;
}

Status SaveFilm(Film& film, std::string_view name, SystemCalls& calls) {
  // Set before anything can fail, so the film keeps the new name even when it is not saved.
  film.fileName = FilmFileName(name);
  const Status failed = Status::Failed(Tr("{0} konnte nicht gespeichert werden", {film.fileName}));
  if (!Writable(film)) return failed;
  const std::string target = PathForWrite(film.fileName);
  if (!WriteFileSafely(target, FilmBytes(film), calls)) return failed;
  return Status();
}

bool HasFilmSignature(std::string_view bytes) {
  // substr stops at the end of short input, which then compares unequal.
  return bytes.substr(0, kSignature.size()) == kSignature;
}

FilmFileContent ParseFilmFile(std::string_view bytes, std::uint16_t lastFrame) {
  FilmFileContent content;
  content.announcedSize = kCountsEnd;
  // Empty input passes this test and is reported as shorter than the header instead.
  if (!bytes.empty() && bytes[0] != kSignature[0]) {
    content.fault = FilmFileFault::NotFilm;
    return content;
  }
  if (bytes.size() < kCountsEnd) {
    content.fault = FilmFileFault::ShorterThanHeader;
    return content;
  }
  ByteReader in(bytes);
  FilmHeader& header = content.header;
  header = ParseCounts(in);
  // Must precede ParseFields, whose arrays are sized for these limits. The announced size is still
  // 35 when this fault is returned.
  if (header.maxCoefficient > kMaxCoefficientIndex || header.maxFrame > lastFrame ||
      header.maxPoint > kMaxSampleIndex) {
    content.fault = FilmFileFault::TooLarge;
    return content;
  }
  content.announcedSize =
      FilmFileSize(header.maxCoefficient, header.maxFrame, header.maxPoint, header.kind);
  // From here on each read lies inside the bytes. Extra bytes at the end are accepted.
  if (bytes.size() < content.announcedSize) {
    content.fault = FilmFileFault::ShorterThanAnnounced;
    return content;
  }
  ParseKindBlock(in, header);
  ParseFields(in, content);
  // The last frame itself is allowed: with F = 9, index 9 passes and 10 does not. The fields are
  // already stored, so the content stays complete on this fault.
  if (content.extremePeakFrame > header.maxFrame || content.extremeWidthFrame > header.maxFrame) {
    content.fault = FilmFileFault::Damaged;
  } else if (!(std::isfinite(content.xmax) && content.xmax > 0)) {
    // Every sample position is a multiple of xmax: such a film could only be shown and saved
    // as nonsense.
    content.fault = FilmFileFault::BadWidth;
  }
  return content;
}

Status LoadFilm(Film& film, std::string_view name) {
  // Tested before FilmFileName adds the extension, after which the name would no longer be empty.
  if (name.empty()) return Status::Failed({});
  return LoadFilmFile(film, FilmFileName(name));
}

Status LoadFilmFrom(Film& film, std::string_view path) {
  if (path.empty()) return Status::Failed({});
  return LoadFilmFile(film, std::string(path));
}

std::optional<FilmHeader> ParseFilmHeader(std::string_view bytes, FilmFileFault* fault) {
  FilmFileFault found = FilmFileFault::None;
  // The length test comes before the look at byte 34, so the kind is read only when it is there;
  // it then decides how many more bytes are needed.
  if (!bytes.empty() && bytes[0] != kSignature[0]) {
    found = FilmFileFault::NotFilm;
  } else if (bytes.size() < kCountsEnd ||
             bytes.size() < kCountsEnd + KindBlockSize(static_cast<StateKind>(bytes[34]))) {
    found = FilmFileFault::ShorterThanHeader;
  }
  // Written on success too, as None, so a caller's old value does not linger.
  if (fault != nullptr) *fault = found;
  if (found != FilmFileFault::None) return std::nullopt;
  ByteReader in(bytes);
  // The counts are not held against any limit here, so a film too large to load still yields its
  // header.
  FilmHeader header = ParseCounts(in);
  ParseKindBlock(in, header);
  return header;
}

namespace {

Result<FilmHeader> HeaderOf(const Result<std::string>& file, const std::string& name) {
  // A failed read keeps its own message; the parser's faults are worded below.
  if (!file) return Result<FilmHeader>::Failed(file.status());
  FilmFileFault fault = FilmFileFault::None;
  if (auto header = ParseFilmHeader(*file, &fault)) return *std::move(header);
  return Result<FilmHeader>::Failed(FaultMessage(fault, name));
}

}  // namespace

Result<FilmHeader> ReadFilmHeader(std::string_view path) {
  const std::string name(path);
  return HeaderOf(ReadFileBytes(name, kFilmHeaderLimit), name);
}

Result<FilmHeader> ReadFilmHeaderAt(const std::string& diskPath, std::string_view name) {
  // The path is not resolved again; name serves the messages alone.
  return HeaderOf(ReadDiskBytes(diskPath, std::string(name), kFilmHeaderLimit), std::string(name));
}

}  // namespace filmview
