#!/usr/bin/env bash
# Runs stategen in the current folder and computes the film of each coefficient file it wrote
# beside it, so that the player's catalog lists them at its next start (make stategen).
# stategen writes into a fresh folder first: the files it wrote are then the ones there.
# Usage: stategen-films.sh STATEGEN FILMVIEW
set -euo pipefail
stategen=$(realpath "$1")
filmview=$(realpath "$2")
fresh=$(mktemp -d .stategen-XXXXXX)
trap 'rm -rf "$fresh"' EXIT
(cd "$fresh" && "$stategen")
for written in "$fresh"/*.ber; do
  name=$(basename "$written" .ber)
  mv -f "$written" "$name.ber"
  # The player computes a coefficient file named on its command line into NAME.osz at start-up.
  "$filmview" --headless --keys '{Esc}' "$name"
  [[ -s "$name.osz" ]] || { echo "stategen-films: $name.osz was not written" >&2; exit 1; }
  echo "$name.ber -> $name.osz"
done
