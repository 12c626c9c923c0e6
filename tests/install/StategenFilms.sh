#!/usr/bin/env bash
# `make stategen`'s script in a fresh folder: stategen's five coefficient files, each with its
# film beside it, which the player's catalog lists at its next start; a coefficient file of
# someone else's in the folder is left alone. Usage: StategenFilms.sh SOURCE_DIR STATEGEN FILMVIEW
set -euo pipefail
source_dir=$1
stategen=$2
filmview=$3
scratch=$(mktemp -d /tmp/filmview-stategen-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
work=$scratch/films
logs=$scratch
mkdir "$work"
fail() { echo "StategenFilms: $*" >&2; exit 1; }
cd "$work"
printf 'Mein Zustand\r\n6 15 127\r\n0 0\r\n1 0\r\n' >mine.ber
"$source_dir/scripts/stategen-films.sh" "$stategen" "$filmview" >"$logs/out.log" 2>&1 ||
  { cat "$logs/out.log" >&2; fail "the script failed"; }

names="2squ 2squ2 squkoh squkoh2 test"
expected=$(for n in $names; do echo "$n.ber"; echo "$n.osz"; done; echo mine.ber)
listed=$(ls -A | LC_ALL=C sort)
[[ "$listed" == "$(LC_ALL=C sort <<<"$expected")" ]] ||
  fail "the folder holds"$'\n'"$listed"$'\n'"not"$'\n'"$expected"
for n in $names; do
  info=$("$filmview" --info --json "$n.osz")
  grep -q '"type":"film","kind":4' <<<"$info" || fail "$n.osz is no film of a coefficient file: $info"
done
# At the next start the player finds films and computes no film of its own.
"$filmview" --headless --keys '{Esc}' >"$logs/run.log" 2>&1 ||
  { cat "$logs/run.log" >&2; fail "filmview did not start in the folder"; }
grep -q 'squeeze1.osz' <<<"$(ls)" && fail "filmview computed squeeze1.osz: it found no film"
echo "StategenFilms: five coefficient files and their films"
