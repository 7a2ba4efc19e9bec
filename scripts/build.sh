#!/usr/bin/env bash
# Configures and builds ZiVo into build/ (or $ZIVO_BUILD_DIR). Compiles through ccache when it is
# installed, unless CMAKE_CXX_COMPILER_LAUNCHER names a launcher already.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZIVO_BUILD_DIR:-$root/build}
launcher=()
if [ -z "${CMAKE_CXX_COMPILER_LAUNCHER:-}" ]; then
  # Cleared when ccache is gone, so a build folder configured with it still builds.
  if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  else
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=)
  fi
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "$@" >/dev/null
cmake --build "$build" --parallel "$(nproc)"
