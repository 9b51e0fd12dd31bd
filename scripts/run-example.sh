#!/usr/bin/env bash
# The main job on the bundled example: installs what is missing, builds, and
# fits every zone of the example survey file with the dogpop command; any
# arguments go to `dogpop fit` (e.g. --html -o report.html).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" > /dev/null
"${DOGPOP_BUILD_DIR:-$root/build}/cli/dogpop" fit "$root/examples/survey_zones.csv" "$@"
