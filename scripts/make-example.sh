#!/usr/bin/env bash
# Makes the example project examples/Demo (Demo.psn and its media in media/) with our own
# tool. A project file stores the full paths of its media, so the committed example names
# the folder it was made in; run with --if-stale to remake it only when those paths do
# not exist here (another checkout, another machine).
#   scripts/make-example.sh [--if-stale] [BUILD-DIR]
set -euo pipefail
cd "$(dirname "$0")/.."

stale_only=0
if [ "${1:-}" = "--if-stale" ]; then
  stale_only=1
  shift
fi
build=${1:-build}
project=examples/Demo/Demo.psn

if [ "$stale_only" = 1 ] && [ -f "$project" ]; then
  # The first media path the project names (ASCII, so the code page does not matter).
  first=$(grep -a -o 'FileName="[^"]*"' "$project" | head -n 1 | sed 's/^FileName="//; s/"$//')
  if [ -n "$first" ] && [ -f "$first" ]; then
    exit 0
  fi
fi

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target pelio_make_example >/dev/null
"$build/tools/make-example/pelio_make_example" examples/Demo
