#!/usr/bin/env bash
# Installs what building and testing dogpop needs on Debian: the packages
# named in scripts/deps.d/*.packages (one or more a line, # for comments),
# after the set-up steps of scripts/deps.d/*.setup.sh. Nothing is installed
# that is already there, so a second run is quick and needs no network.
#
#   install-deps.sh              every list: all that the test suite needs
#   install-deps.sh build cli    only the lists named (build.packages, ...)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive

if [ "$#" -gt 0 ]; then lists=("$@"); else
  lists=()
  for list in "$here"/deps.d/*.packages; do lists+=("$(basename "$list" .packages)"); done
fi
for name in "${lists[@]}"; do
  [ -e "$here/deps.d/$name.packages" ] || { echo "install-deps.sh: no list $name" >&2; exit 2; }
done

for name in "${lists[@]}"; do
  setup="$here/deps.d/$name.setup.sh"
  [ -e "$setup" ] || continue
  # shellcheck source=/dev/null
  SUDO="${sudo[*]:-}" bash "$setup"
done

wanted=()
for name in "${lists[@]}"; do
  list="$here/deps.d/$name.packages"
  while read -r line; do
    line="${line%%#*}"
    for pkg in $line; do wanted+=("$pkg"); done
  done < "$list"
done

missing=()
for pkg in "${wanted[@]}"; do
  status="$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)"
  [ "$status" = "install ok installed" ] || missing+=("$pkg")
done

if [ "${#missing[@]}" -gt 0 ]; then
  echo "installing: ${missing[*]}"
  "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 update -qq
  "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}"
fi
