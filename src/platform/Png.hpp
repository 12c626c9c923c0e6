// Snapshots of the screen as PNG files: a page of palette indices written in the palette's
// RGB colours, and read back for comparing pictures.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Graphics.hpp"
#include "system/Result.hpp"       // Status: written, or the UTF-8 line why not
#include "system/SystemCalls.hpp"  // the seam every file is written through

namespace filmview {

/// Pictures wider or taller than this are refused rather than allocated.
inline constexpr int kMaxPictureSide = 16384;

/// A picture of 0xRRGGBB pixels, row-major, y downwards.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // width × height colours
};

/// The RGB picture of a page, scaled nearest-neighbour to width × height (640×350 gives one
/// picture pixel per screen pixel).
RgbImage PageToRgb(const Page& pixels, int width = kScreenWidth, int height = kScreenHeight);

/// Encodes image as the bytes of an RGB PNG file; nothing when its size is empty or too large.
std::optional<std::string> EncodePng(const RgbImage& image);

/// Writes image to the file path (a name on disk) as WriteFileSafely writes every file; refused
/// (and nothing left behind but what path held before) when the size is empty or too large or
/// writing fails.
Status WritePngRgb(const std::string& path, const RgbImage& image,
                   SystemCalls& calls = RealSystemCalls());

/// Writes the page as a 640×350 RGB PNG, as WritePngRgb.
Status WritePng(const std::string& path, const Page& pixels,
                SystemCalls& calls = RealSystemCalls());

/// Decodes any PNG file to RGB; nothing when the file is missing, broken or too large.
std::optional<RgbImage> ReadPngRgb(const std::string& path);

/// Decodes a 640×350 PNG whose colours all belong to the palette back to palette indices;
/// nothing for any other file.
std::optional<Page> ReadPng(const std::string& path);

}  // namespace filmview
