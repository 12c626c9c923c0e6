#!/bin/sh
# The outcomes of seed 2026 in the web page's build: the measurement code compiled by em++ (the
# page's compiler and standard library), run by node, must print the fixture the native suite
# holds. Usage: web_sequence.sh EM++ SOURCE_DIR WORK_DIR
set -eu
emxx=$1 source=$2 work=$3
mkdir -p "$work"
# emscripten's optimiser runs on node and finds its modules in Debian's node folder.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
"$emxx" -std=c++20 -O2 -fexceptions -sENVIRONMENT=node -sSINGLE_FILE=1 \
  -I"$source/src" -I"$source/tests/measurement" \
  "$source/tests/measurement/SequenceMain.cpp" "$source/tests/measurement/OutcomeSequence.cpp" \
  "$source/src/measurement/MeasurementRandom.cpp" "$source/src/measurement/Outcomes.cpp" \
  "$source/src/numerics/OscEigen.cpp" "$source/src/numerics/ComplexMath.cpp" \
  "$source/src/numerics/QuadDivide.cpp" -o "$work/sequence.js"
node "$work/sequence.js" > "$work/sequence.txt"
if ! cmp -s "$work/sequence.txt" "$source/tests/fixtures/measurement/seed-2026.txt"; then
  echo "the web build's outcomes of seed 2026 differ from the fixture:" >&2
  diff "$source/tests/fixtures/measurement/seed-2026.txt" "$work/sequence.txt" >&2 || true
  exit 1
fi
