// The project's own GIF writer, for the web page where no giflib exists: variable-width LZW
// codes of up to 12 bits from a string table that starts afresh once its 4096 entries are used.
#include <algorithm>
#include <array>
#include <string_view>

#include "platform/Colour.hpp"  // kEgaPalette
#include "player/pictures/GifEncoding.hpp"

namespace filmview {

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int kMinCodeSize = 4;  // 16 colours
constexpr unsigned kClear = 1u << kMinCodeSize;
constexpr unsigned kEnd = kClear + 1;
constexpr int kMaxCodeBits = 12;
constexpr unsigned kTableSize = 1u << kMaxCodeBits;

void Put16(Bytes& out, unsigned v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put(Bytes& out, std::string_view bytes) {
  out.insert(out.end(), bytes.begin(), bytes.end());
}

// Codes least significant bit first, cut into sub-blocks of at most 255 bytes.
class CodeWriter {
 public:
  explicit CodeWriter(Bytes& out) : out_(out) {}
  void Code(unsigned code, int bits) {
    bits_ |= static_cast<std::uint32_t>(code) << count_;
    count_ += bits;
    while (count_ >= 8) {
      Byte(static_cast<std::uint8_t>(bits_));
      bits_ >>= 8;
      count_ -= 8;
    }
  }
  void Finish() {
    if (count_ > 0) Byte(static_cast<std::uint8_t>(bits_));
    if (filled_ > 0) Flush();
    out_.push_back(0);
  }

 private:
  void Byte(std::uint8_t b) {
    block_[filled_++] = b;
    if (filled_ == block_.size()) Flush();
  }
  void Flush() {
    out_.push_back(static_cast<std::uint8_t>(filled_));
    out_.insert(out_.end(), block_.begin(), block_.begin() + static_cast<std::ptrdiff_t>(filled_));
    filled_ = 0;
  }

  Bytes& out_;
  std::array<std::uint8_t, 255> block_{};  // the sub-block being filled
  std::size_t filled_ = 0;                 // bytes of it in use
  std::uint32_t bits_ = 0;                 // bits not yet whole bytes, lowest first
  int count_ = 0;                          // how many
};

// The string table: the code of string s followed by colour c at [code(s) · 16 + c], 0 when
// that string has no code yet (no string's code is 0, the first single colour's).
class StringTable {
 public:
  void Clear() {
    std::fill(next_.begin(), next_.begin() + static_cast<std::ptrdiff_t>(size_) * 16, 0);
    size_ = kEnd + 1;
  }
  std::uint16_t Find(unsigned code, std::uint8_t colour) const { return next_[code * 16 + colour]; }
  // Adds the string; true when the table is then full.
  bool Add(unsigned code, std::uint8_t colour) {
    next_[code * 16 + colour] = static_cast<std::uint16_t>(size_++);
    return size_ == kTableSize;
  }
  // The width of the next code, as a decoder reckons it from the codes read so far: one more
  // than the entries it has, a step ahead of what it stores.
  int CodeBits() const { return BitsFor(size_); }
  // The width of the code after the next, when the next adds no entry here.
  int BitsAfterLast() const { return BitsFor(size_ + 1); }

 private:
  static int BitsFor(unsigned size) {
    int bits = kMinCodeSize + 1;
    while (bits < kMaxCodeBits && size > (1u << bits)) ++bits;
    return bits;
  }

  std::vector<std::uint16_t> next_ = std::vector<std::uint16_t>(kTableSize * 16, 0);
  unsigned size_ = kEnd + 1;  // codes given out, the clear and end codes among them
};

void Compress(std::span<const std::uint8_t> pixels, StringTable& table, Bytes& out) {
  out.push_back(kMinCodeSize);
  CodeWriter codes(out);
  table.Clear();
  codes.Code(kClear, kMinCodeSize + 1);
  unsigned current = pixels[0] & 15u;
  for (std::size_t i = 1; i < pixels.size(); ++i) {
    const auto colour = static_cast<std::uint8_t>(pixels[i] & 15u);
    const unsigned longer = table.Find(current, colour);
    if (longer != 0) {
      current = longer;
      continue;
    }
    const int bits = table.CodeBits();
    codes.Code(current, bits);
    if (table.Add(current, colour)) {
      codes.Code(kClear, kMaxCodeBits);
      table.Clear();
    }
    current = colour;
  }
  codes.Code(current, table.CodeBits());
  codes.Code(kEnd, table.BitsAfterLast());
  codes.Finish();
}

class LzwGifWriter : public GifWriter {
 public:
  bool Start(int width, int height) override {
    Put(bytes_, "GIF89a");
    Put16(bytes_, static_cast<unsigned>(width));
    Put16(bytes_, static_cast<unsigned>(height));
    bytes_.push_back(0xB3);  // a global table of 16 colours, 4 bits of colour resolution
    bytes_.push_back(15);    // background: white
    bytes_.push_back(0);
    for (const std::uint32_t rgb : kEgaPalette) {
      bytes_.push_back(static_cast<std::uint8_t>(rgb >> 16));
      bytes_.push_back(static_cast<std::uint8_t>(rgb >> 8));
      bytes_.push_back(static_cast<std::uint8_t>(rgb));
    }
    Put(bytes_, std::string_view("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19));  // loop
    return true;
  }

  bool Frame(const GifRect& rect, int delayCs, int transparent,
             std::span<const std::uint8_t> pixels) override {
    if (pixels.empty()) return false;
    // The graphic control: do not dispose, and the transparent colour when there is one.
    Put(bytes_, std::string_view("\x21\xF9\x04", 3));
    bytes_.push_back(transparent == kGifOpaque ? 0x04 : 0x05);
    Put16(bytes_, static_cast<unsigned>(delayCs));
    bytes_.push_back(transparent == kGifOpaque ? 0 : static_cast<std::uint8_t>(transparent));
    bytes_.push_back(0);
    bytes_.push_back(0x2C);
    Put16(bytes_, static_cast<unsigned>(rect.left));
    Put16(bytes_, static_cast<unsigned>(rect.top));
    Put16(bytes_, static_cast<unsigned>(rect.width));
    Put16(bytes_, static_cast<unsigned>(rect.height));
    bytes_.push_back(0);
    Compress(pixels, table_, bytes_);
    return true;
  }

  Result<std::vector<std::uint8_t>> Finish() override {
    bytes_.push_back(0x3B);
    return std::move(bytes_);
  }

 private:
  Bytes bytes_;        // the file so far
  StringTable table_;  // the strings of the frame being written
};

}  // namespace

std::unique_ptr<GifWriter> MakeLzwGifWriter() {
  return std::make_unique<LzwGifWriter>();
}

}  // namespace filmview
