#!/usr/bin/env bash
# Runs the benchmarks, each against its peer in the same run: the XML engine against
# pugixml, the cabinet writer against gcab, project open/save against decoding alone,
# generation against copying the media alone, a play tick against evaluating the same
# keyframes, the client's picture against a bare QPainter loop, and the editor's start
# against an empty Qt window. Pass a name (xml, cab, project, generate, play, render,
# editor_start) to run just one.
# Results are for reading; nothing here passes or fails.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELIO_BUILD_BENCH=ON >/dev/null
cmake --build build -j "$jobs" >/dev/null
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy

for b in build/bench/*_bench build/bench/app/*_bench; do
  [ -x "$b" ] || continue
  name=$(basename "$b" _bench)
  if [ $# -gt 0 ] && [ "$1" != "$name" ]; then continue; fi
  echo "== $name =="
  # Every repetition goes to the benchmark's own reporter, which prints its ratio lines
  # (min / median / max over the repetitions) at the end; interleaved, so that a slow
  # stretch of the machine falls on both sides of a ratio.
  "$b" --benchmark_repetitions=7 --benchmark_enable_random_interleaving=true
done
