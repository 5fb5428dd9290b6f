#!/usr/bin/env bash
# Makes the example project examples/Demo (Demo.psn and its media in media/) with our own
# tool. The project names its media relative to itself, so it works from any checkout.
#   scripts/make-example.sh [BUILD-DIR]
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target pelio_make_example >/dev/null
"$build/tools/make-example/pelio_make_example" examples/Demo
