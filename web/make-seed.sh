#!/usr/bin/env bash
# The first visit's folder: the coefficient files that stategen writes and their films, made by
# the native programs of HOST_BUILD into SEED_DIR.
set -euo pipefail
host=$1 seed=$2
rm -rf "$seed"
mkdir -p "$seed"
cd "$seed"
"$host/src/generator/stategen"
for ber in *.ber; do
  "$host/src/player/filmview" --headless "${ber%.ber}"
done
