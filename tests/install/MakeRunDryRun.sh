#!/usr/bin/env bash
# What `make run` and `make stategen` would do, read from make's dry run: they install only the
# packages to build and run the programs and build only the two programs, in a tree of their
# own without tests; `make test` installs every list. Usage: MakeRunDryRun.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
fail() { echo "MakeRunDryRun: $*" >&2; exit 1; }
dry() { make --no-print-directory -n -C "$source_dir" RUNTREE=run-tree BUILD=check-tree "$@"; }

for target in run stategen; do
  plan=$(dry "$target")
  grep -q 'install-deps.sh packages-run.txt' <<<"$plan" || fail "make $target installs no packages-run.txt"
  ! grep -q 'packages.txt' <<<"$plan" || fail "make $target installs the test packages:"$'\n'"$plan"
  grep -q -- '-B run-tree -DCMAKE_BUILD_TYPE=[A-Za-z]* -DFILMVIEW_TESTS=OFF -DFILMVIEW_BENCH=OFF' \
    <<<"$plan" || fail "make $target configures no tree without tests:"$'\n'"$plan"
  grep -q -- '--build run-tree .*--target filmview stategen$' <<<"$plan" ||
    fail "make $target builds more than the two programs:"$'\n'"$plan"
  ! grep -q 'check-tree\|ctest' <<<"$plan" || fail "make $target touches the test tree:"$'\n'"$plan"
done
grep -q 'stategen-films.sh' <<<"$(dry stategen)" || fail "make stategen computes no films"

plan=$(dry test)
for list in packages-run.txt packages.txt packages-web.txt; do
  grep -q "install-deps.sh $list" <<<"$plan" || fail "make test does not install $list"
done

# One package in one list: the run list and the test list share none.
scripts=$source_dir/scripts
shared=$(comm -12 <(grep -v '^\s*#' "$scripts/packages-run.txt" | sort) \
                  <(grep -v '^\s*#' "$scripts/packages.txt" | sort))
[[ -z "$shared" ]] || fail "in both lists: $shared"
echo "MakeRunDryRun: make run and make stategen install and build only the programs"
