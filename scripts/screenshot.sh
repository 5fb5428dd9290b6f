#!/usr/bin/env bash
# Pictures of the editor for a look by eye: builds the editor if needed, starts it
# offscreen in a few states and writes one PNG per window into the folder it prints:
# main.png, startup.png and about.png without a project, project.png with the example
# project open and its first action selected, canvas-background.png, canvas-selected.png,
# canvas-zoom200.png and canvas-chat.png of the canvas, library.png with the elements bar
# (one element selected, one whose file has gone) and project-library.png with the window
# around it, props-*.png with each property page and the colour palette open,
# chat-preview.png and chat-preview-wide.png with the example's chat-window preview at its
# design size and at 500 x 320, and the project pictures again at twice the scale in x2/.
#   scripts/screenshot.sh [OUT_DIR]      (default: build/screenshots)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${PELIO_BUILD_DIR:-build}
out=${1:-$build/screenshots}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target pelioscene >/dev/null

export QT_QPA_PLATFORM=offscreen
export SDL_AUDIODRIVER=dummy
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$out"
out=$(cd "$out" && pwd)
# A first run without a settings file: no project, the start-up dialog, the About box.
PELIO_SETTINGS="$work/PelioScene.ini" "$build/src/app/pelioscene" --screenshot="$out"
# The example project given on the command line.
demo=examples/Demo/Demo.psn
if [ -f "$demo" ]; then
  PELIO_SETTINGS="$work/PelioScene.ini" "$build/src/app/pelioscene" --screenshot="$out" "$demo"
  mkdir -p "$out/x2"
  QT_SCALE_FACTOR=2 PELIO_SETTINGS="$work/PelioScene.ini" "$build/src/app/pelioscene" --screenshot="$out/x2" "$demo"
fi
echo "$out"
ls "$out"
