#!/usr/bin/env bash
# The main job on the bundled example: installs what the dogpop command needs
# (a compiler, CMake and the command's header-only libraries), builds the
# library, the analysis layer and the command alone, and fits every zone of
# the example survey file; any arguments go to `dogpop fit` (e.g. --html -o
# report.html).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh" build cli
DOGPOP_CMAKE_ARGS="-DDOGPOP_BUILD_TESTS=OFF -DDOGPOP_BUILD_EXAMPLES=OFF -DDOGPOP_BUILD_PYTHON=OFF \
-DDOGPOP_BUILD_R=OFF -DDOGPOP_BUILD_WINDOWS=OFF -DDOGPOP_BUILD_BENCH=OFF ${DOGPOP_CMAKE_ARGS:-}" \
  "$root/scripts/build.sh" > /dev/null
"${DOGPOP_BUILD_DIR:-$root/build}/cli/dogpop" fit "$root/examples/survey_zones.csv" "$@"
