#!/usr/bin/env bash
# The page's icons: a picture of the default film, computed by the native filmview of
# HOST_BUILD in an empty folder, cut and scaled to 192 and 512 pixels into ICON_DIR.
set -euo pipefail
host=$1 icons=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$icons"
(cd "$work" && "$host/src/player/filmview" --headless --keys 'B{shot screen.png}')
for size in 192 512; do
  "$host/src/player/make_icon" "$work/screen.png" "$icons/icon-$size.png" "$size"
done
