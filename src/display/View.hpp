// The views of the density panel as parts: each view is one object behind this interface, made
// by one row of the view table, and owns whatever it computes from the film to draw it. The
// position view, the first row, is the density of the film's own frames; other views draw
// what they compute from the film's coefficients.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "film/Film.hpp"
#include "film/FrameWorkers.hpp"     // the threads a view may compute on
#include "film/Traces.hpp"           // PhasePoint: the classical twin
#include "measurement/Outcomes.hpp"  // Observable: what a view's curve can measure

namespace filmview {

class Graphics;

/// What a measurement at the shown time asks in a view: the observable its curve is the
/// distribution of, the frame's levels as drawn, the half-range of its axis and where the
/// curve is drawn.
struct ViewGrid {
  Observable observable = Observable::Position;
  const FrameBuffer* frame = nullptr;  // owned by the film or the view; valid until it changes
  long double range = 0;               // the axis runs over [−range, range]
  PanelRect rect;                      // the curve's rectangle, as Draw is given it
};

class View {
 public:
  virtual ~View() = default;

  /// The name --view gives the view: "position", "momentum", "wigner", "reim", "phase".
  virtual std::string_view OptionName() const = 0;

  /// The word the title line shows for the view, CP437 in the screen's language; empty when the
  /// title line stays as the film alone has it.
  virtual std::string TitleWord() const = 0;

  /// Clears the density panel with its margins and draws the view's axes, labels and legend.
  virtual void DrawAxes(Graphics& graphics, const Film& film) = 0;

  /// Draws the film's current frame (at most maxFrame) in the view: with clear the whole frame
  /// and its figures, without (later frames of an overlay) only what piles up. What the view
  /// computes for it is computed on workers and kept until the film changes.
  virtual void DrawFrame(Graphics& graphics, const Film& film, FrameWorkers& workers,
                         bool clear) = 0;

  /// Draws the film's classical twin at the frame drawn last: a marker below the position axis
  /// at its place, unless the view's axes put the particle elsewhere.
  virtual void DrawTwin(Graphics& graphics, const Film& film, PhasePoint twin);

  /// Takes the twin's last mark away before a frame is drawn anew: the marker below the axis
  /// goes with the axes drawn again, unless the view's frames cover the mark themselves.
  virtual void EraseTwin(Graphics& graphics, const Film& film) { DrawAxes(graphics, film); }

  /// The distribution of frame of the film that the view draws as a curve, for measuring the
  /// position or the momentum; nothing for a view that draws no such curve.
  virtual std::optional<ViewGrid> GridOf(const Film& /*film*/, int /*frame*/,
                                         FrameWorkers& /*workers*/) {
    return std::nullopt;
  }
};

/// A view's place in the view table; the table's first view, position, is the default.
using ViewIndex = std::size_t;
inline constexpr ViewIndex kFirstView = 0;

/// One of each view, in the order of the view table, which is the order D cycles them in.
std::vector<std::unique_ptr<View>> MakeViews();

/// The view that --view calls name; nothing for a name no view has.
std::optional<ViewIndex> FindView(std::string_view name);

/// The views' --view names as a sentence lists them: "position, momentum, …, reim or phase".
std::string ViewChoices();

}  // namespace filmview
