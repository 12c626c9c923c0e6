// Looping GIF animations without giflib, for the web page: every pixel is one 5-bit LZW code,
// with a clear code before the code width would grow, so that no string table is needed.
#include <array>
#include <memory>
#include <string_view>

#include "player/pictures/Export.hpp"  // kExportWidth, kExportHeight, ScaledRow
#include "player/pictures/GifEncoding.hpp"

namespace filmview {

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int kMinCodeSize = 4;  // 16 colours
constexpr unsigned kClear = 1u << kMinCodeSize;
constexpr unsigned kEnd = kClear + 1;
constexpr int kCodeBits = kMinCodeSize + 1;
// After a clear code the decoder adds one table entry for every code but the first; the width
// would grow once entry 2^kCodeBits is reached.
constexpr int kCodesPerClear = (1 << kCodeBits) - (1 << kMinCodeSize) - 2;

void Put16(Bytes& out, unsigned v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put(Bytes& out, std::string_view bytes) {
  out.insert(out.end(), bytes.begin(), bytes.end());
}

// Codes of kCodeBits bits, least significant bit first, cut into sub-blocks of 255 bytes.
class CodeWriter {
 public:
  explicit CodeWriter(Bytes& out) : out_(out) {}
  void Code(unsigned code) {
    bits_ |= code << count_;
    count_ += kCodeBits;
    while (count_ >= 8) {
      Byte(static_cast<std::uint8_t>(bits_));
      bits_ >>= 8;
      count_ -= 8;
    }
  }
  void Finish() {
    if (count_ > 0) Byte(static_cast<std::uint8_t>(bits_));
    if (!block_.empty()) Flush();
    out_.push_back(0);
  }

 private:
  void Byte(std::uint8_t b) {
    block_.push_back(b);
    if (block_.size() == 255) Flush();
  }
  void Flush() {
    out_.push_back(static_cast<std::uint8_t>(block_.size()));
    out_.insert(out_.end(), block_.begin(), block_.end());
    block_.clear();
  }

  Bytes& out_;
  Bytes block_;
  unsigned bits_ = 0;
  int count_ = 0;
};

void WriteHeader(Bytes& out, int scale) {
  Put(out, "GIF89a");
  Put16(out, static_cast<unsigned>(kExportWidth * scale));
  Put16(out, static_cast<unsigned>(kExportHeight * scale));
  out.push_back(0xB3);  // a global table of 16 colours, 4 bits of colour resolution
  out.push_back(15);    // background: white
  out.push_back(0);
  for (const std::uint32_t rgb : kEgaPalette) {
    out.push_back(static_cast<std::uint8_t>(rgb >> 16));
    out.push_back(static_cast<std::uint8_t>(rgb >> 8));
    out.push_back(static_cast<std::uint8_t>(rgb));
  }
  Put(out, std::string_view("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19));  // loop forever
}

void WriteFrame(Bytes& out, const Page& page, int delayCs, int scale) {
  Put(out, std::string_view("\x21\xF9\x04\x04", 4));  // graphic control: do not dispose
  Put16(out, static_cast<unsigned>(delayCs));
  Put(out, std::string_view("\x00\x00", 2));
  out.push_back(0x2C);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, static_cast<unsigned>(kExportWidth * scale));
  Put16(out, static_cast<unsigned>(kExportHeight * scale));
  out.push_back(0);
  out.push_back(kMinCodeSize);
  CodeWriter codes(out);
  int sinceClear = kCodesPerClear;
  for (int y = 0; y < kExportHeight * scale; ++y) {
    for (const std::uint8_t index : ScaledRow(page, y, scale)) {
      if (sinceClear == kCodesPerClear) {
        codes.Code(kClear);
        sinceClear = 0;
      }
      codes.Code(index & 15u);
      ++sinceClear;
    }
  }
  codes.Code(kEnd);
  codes.Finish();
}

}  // namespace

Result<std::vector<std::uint8_t>> EncodeGif(std::size_t count, const GifFrameSource& frame,
                                            int delayCs, int scale) {
  Bytes bytes;
  WriteHeader(bytes, scale);
  auto page = std::make_unique<Page>();
  for (std::size_t i = 0; i < count; ++i) {
    frame(i, *page);
    WriteFrame(bytes, *page, delayCs, scale);
  }
  bytes.push_back(0x3B);
  return bytes;
}

}  // namespace filmview
