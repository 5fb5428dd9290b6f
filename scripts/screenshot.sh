#!/usr/bin/env bash
# Pictures of the editor for a look by eye: builds the editor if needed, starts it
# offscreen in a few states and writes one PNG per window into the folder it prints:
# main.png, startup.png, about.png, options.png and question.png (the save question)
# without a project, project.png with the example
# project open and its first action selected, timeline.png and timeline-row.png with an
# image of that action selected and the time inside its tween, canvas-background.png,
# canvas-selected.png,
# canvas-zoom200.png and canvas-chat.png of the canvas, library.png with the elements bar
# (one element selected, one whose file has gone) and project-library.png with the window
# around it, props-*.png with each property page and the colour palette open,
# chat-preview.png and chat-preview-wide.png with the example's chat-window preview at its
# design size and at 500 x 320, all again at twice the scale in
# x2/ and in English in en/.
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
# Each language is pinned by the setting, whatever the machine's locale.
printf '[Main]\nLanguage=zh_CN\n' >"$work/zh.ini"
printf '[Main]\nLanguage=en\n' >"$work/en.ini"
demo=examples/Demo/Demo.psn
shots() {  # SETTINGS OUT_DIR [ENV...]: a first run without a project, then the example
  local settings=$1 dir=$2
  shift 2
  mkdir -p "$dir"
  env "$@" PELIO_SETTINGS="$settings" "$build/src/app/pelioscene" --screenshot="$dir"
  if [ -f "$demo" ]; then
    env "$@" PELIO_SETTINGS="$settings" "$build/src/app/pelioscene" --screenshot="$dir" "$demo"
  fi
}
shots "$work/zh.ini" "$out"
shots "$work/zh.ini" "$out/x2" QT_SCALE_FACTOR=2
shots "$work/en.ini" "$out/en"
echo "$out"
ls "$out" "$out/x2"
