#!/usr/bin/env bash
# Installs the Debian packages of scripts/packages.txt (or of the list named as the argument,
# such as packages-web.txt) that are missing. Used by the Makefile, by CI and by a new user alike.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
list=${1:-packages.txt}
mapfile -t wanted < <(grep -v '^\s*#' "$here/$list" | grep -v '^\s*$')

missing=()
for p in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing missing packages: ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
  run=()
elif command -v sudo >/dev/null 2>&1; then
  run=(sudo)
else
  echo "error: these Debian packages are missing and neither root nor sudo is available:" >&2
  echo "  ${missing[*]}" >&2
  echo "Install them with: apt-get install ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${run[@]}" apt-get update
"${run[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
