#!/usr/bin/env bash
# Builds dogpop.html, the page that fits survey files and plans surveys in a
# browser, into OUTDIR (default: build-web): the analysis layer, its run
# setup and report writers compiled with Debian's emscripten
# (scripts/install-deps.sh web) in OUTDIR/emscripten, embedded in one file.
#
#   scripts/build-web.sh [OUTDIR]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$(mkdir -p "${1:-$root/build-web}" && cd "${1:-$root/build-web}" && pwd)"
command -v emcmake > /dev/null || { echo "build-web.sh: emscripten is missing (scripts/install-deps.sh web)" >&2; exit 2; }
# Debian's emscripten runs its JavaScript optimiser on node, which finds
# Debian's node-acorn only here. Its C and C++ libraries come prebuilt.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
build="$out/emscripten"
# -flto: the fits optimised across files (the linker then compiles them as
# one), some 12% faster in the page; Debian's prebuilt C and C++ libraries
# are linked as they are.
if [ ! -e "$build/CMakeCache.txt" ]; then
  emcmake cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DDOGPOP_BUILD_TESTS=OFF -DDOGPOP_BUILD_EXAMPLES=OFF -DDOGPOP_BUILD_CLI=OFF \
    -DDOGPOP_BUILD_PYTHON=OFF -DDOGPOP_BUILD_R=OFF -DDOGPOP_BUILD_WINDOWS=OFF \
    -DCMAKE_CXX_FLAGS=-flto \
    -DDOGPOP_WERROR="${DOGPOP_WERROR:-ON}" > "$out/configure.log" 2>&1 \
    || { cat "$out/configure.log" >&2; exit 1; }
fi
# DOGPOP_WEB_JOBS compilers at once (default: all cores), also when run from
# the ordinary build's make, whose job slots CMake 3.25 cannot pass on.
cmake --build "$build" --target dogpop_page -j "${DOGPOP_WEB_JOBS:-$(nproc)}"
cp "$build/dogpop.html" "$out/dogpop.html.tmp" && mv "$out/dogpop.html.tmp" "$out/dogpop.html"
echo "wrote $out/dogpop.html"
