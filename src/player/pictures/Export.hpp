// Pictures of the screen for lessons: one period of a film as a looping animated GIF, or
// the screen once as a PNG, both in the 4:3 shape the window shows the 640×350 screen in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Graphics.hpp"   // Page, kEgaPalette
#include "system/Result.hpp"       // Status: written, or the UTF-8 line why not
#include "system/SystemCalls.hpp"  // the seam every file is written through

namespace filmview {

/// Size of exported pictures: the 640×350 screen stretched to 4:3 by repeating rows.
inline constexpr int kExportWidth = 640;
inline constexpr int kExportHeight = 480;
/// Pictures for large slides are these times as wide and as high, each pixel a square block.
inline constexpr int kLargestExportScale = 4;

/// Returns the frame time that plays frameCount frames in about four seconds, never below the
/// 20 ms that viewers still honour.
int DefaultFrameMs(int frameCount);

/// Returns the GIF frame delay in centiseconds for a frame time, rounded and kept in 2..65535.
int FrameDelayCentiseconds(int frameMs);

/// Collects screen pages and writes them as one looping animation.
class GifRecorder {
 public:
  /// Frames are written scale (1..kLargestExportScale) times the export size.
  explicit GifRecorder(int scale = 1) : scale_(scale) {}
  GifRecorder(const GifRecorder&) = delete;
  GifRecorder& operator=(const GifRecorder&) = delete;

  /// Keeps a copy of the page as the animation's next frame.
  void AddFrame(const Page& page);

  /// Returns the number of frames added so far.
  std::size_t FrameCount() const { return frames_.size(); }

  /// Writes all frames added so far to path, each shown frameMs milliseconds, looping forever;
  /// the file appears complete or not at all. Fails when no frame was added; on failure no
  /// file of that name was created or changed, and the message (UTF-8) names the file and
  /// what went wrong.
  Status Finish(const std::string& path, int frameMs, SystemCalls& calls = RealSystemCalls()) const;

 private:
  std::vector<std::vector<std::uint8_t>> frames_;  // each added page, run-length coded
  int scale_ = 1;                                  // times the export size of each frame
};

/// Writes the page as a PNG scale (1..kLargestExportScale) times the export size; the file
/// appears complete or not at all, and a failure is reported as Finish reports it.
Status ExportPng(const std::string& path, const Page& page, int scale = 1,
                 SystemCalls& calls = RealSystemCalls());

/// Returns the screen row that export row y (0..kExportHeight-1) shows.
int SourceRow(int exportRow);

/// Returns row y of the picture scale times the export size: palette indices, each pixel of
/// the export-size picture repeated scale times across.
std::vector<std::uint8_t> ScaledRow(const Page& page, int y, int scale);

}  // namespace filmview
