#!/usr/bin/env bash
# Installs what building and testing dogpop needs on Debian: the packages
# named in scripts/deps.d/*.packages (one or more a line, # for comments),
# after the set-up steps of scripts/deps.d/*.setup.sh. Nothing is installed
# that is already there, so a second run is quick and needs no network.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive

for setup in "$here"/deps.d/*.setup.sh; do
  [ -e "$setup" ] || continue
  # shellcheck source=/dev/null
  SUDO="${sudo[*]:-}" bash "$setup"
done

wanted=()
for list in "$here"/deps.d/*.packages; do
  [ -e "$list" ] || continue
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
