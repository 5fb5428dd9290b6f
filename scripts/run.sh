#!/usr/bin/env bash
# The main job: builds the programs and runs them on the example project.
# With the editor built and a display present it opens the example in the editor;
# otherwise it runs the command-line tool on the example.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs" >/dev/null

example=examples/Demo/Demo.psn
if [ -x build/src/app/pelioscene ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
  exec build/src/app/pelioscene "$example"
fi

if [ -x build/src/app/pelioscene ]; then
  echo "No display found: running the command-line tool on the example instead."
fi
out=build/example-output
rm -rf "$out" && mkdir -p "$out"  # a fresh folder: no existing scene to replace
cli=build/src/cli/pelioscene-cli
"$cli" info "$example"
echo
"$cli" generate "$example" --root "$out"
"$cli" pack "$example" "$out/Demo.cip"
echo
echo "Scene folder: $out/$(ls "$out" | grep -v '\.cip$' | head -n 1)"
echo "Install package: $out/Demo.cip"
