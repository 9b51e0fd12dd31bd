#!/usr/bin/env bash
# Configures and builds dogpop in ${DOGPOP_BUILD_DIR:-build}; extra CMake
# arguments come from ${DOGPOP_CMAKE_ARGS}.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${DOGPOP_BUILD_DIR:-$root/build}"
# shellcheck disable=SC2086
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release ${DOGPOP_CMAKE_ARGS:-} > "$build.configure.log" 2>&1 \
  || { cat "$build.configure.log"; exit 1; }
cmake --build "$build" -j "$(nproc)"
