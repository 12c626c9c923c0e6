// Helpers for tests that work with films on disk: the header of a film file as the catalog
// reads it and a guard against a reader that waits on a named pipe, besides the scratch
// directory every file test works in.
#pragma once

#include <fcntl.h>  // open, to release a reader stuck on a named pipe
#include <gtest/gtest.h>
#include <unistd.h>  // close

#include <chrono>
#include <future>
#include <string>

#include "ScratchDirectory.hpp"  // ScratchDirectory, WriteBytes, ReadBytes
#include "files/Extended80.hpp"  // EncodeExtended
#include "film/Film.hpp"         // StateKind
#include "numerics/ComplexMath.hpp"

namespace filmview {

/// The header of a film file (F = 15, P = 127, 60 coefficients) up to the end of its kind block,
/// followed by nothing; kinds without a block of their own end after the kind byte.
inline std::string FilmHeaderBytes(StateKind kind, Complex alpha = {}, long double theta = 0,
                                   long double s = 0, const std::string& title = {}) {
  std::string b = "Harmonischer Oszillator Film\x1A\x1A";
  b += static_cast<char>(59);
  b += static_cast<char>(15);
  b += static_cast<char>(127);
  b += static_cast<char>(0);
  b += static_cast<char>(kind);
  const auto real = [&b](long double v) {
    const Extended80Bytes e = EncodeExtended(v);
    b.append(reinterpret_cast<const char*>(e.data()), e.size());
  };
  if (CarriesAlpha(kind)) {
    real(alpha.re);
    real(alpha.im);
  }
  if (CarriesSqueeze(kind)) {
    real(theta);  // the angle is stored before the degree
    real(s);
  }
  if (CarriesTitle(kind)) {
    b += static_cast<char>(title.size());
    b += title;
    b.append(255 - title.size(), '\0');
    b += '\1';
    b += '\0';
  }
  return b;
}

/// Runs call, which looks at the named pipe fifo, and returns its result; fails the test when
/// call is still waiting for a writer after five seconds (and then lets it go on by opening and
/// closing the pipe for writing).
template <typename Call>
auto WithoutWaitingOnPipe(const std::string& fifo, Call call) {
  auto result = std::async(std::launch::async, call);
  if (result.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
    ADD_FAILURE() << "waits for a writer to the named pipe " << fifo;
    const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) ::close(writer);
  }
  return result.get();
}

}  // namespace filmview
