// What a key of the builder screen asks for: the key table names a key for each, the builder's
// session carries them out.
#pragma once

namespace filmview {

enum class BuilderCommand {
  PreviousLevel,  // Left
  NextLevel,      // Right
  GoOn,           // Enter: the next level, as Right
  Longer,         // Up: |c| + 0.05
  Shorter,        // Down: |c| − 0.05
  TurnBack,       // <: phase − 15°
  TurnOn,         // >: phase + 15°
  ClearLevel,     // 0
  PreviousPage,
  NextPage,
  NumberState,  // the preset |n⟩ of the level chosen
  ZeroPlusOne,  // the preset (|0⟩ + |1⟩)/√2
  EvenCat,      // the preset |α⟩ + |−α⟩, α asked
  OddCat,       // the preset |α⟩ − |−α⟩, α asked
  ClearAll,     // the preset "all cleared"
  Play,         // the state as a film at once, nothing saved
  Keep,         // title and name asked, NAME.ber written and NAME.osz computed from it
  Leave,        // Esc: back to the film as it was
};

}  // namespace filmview
