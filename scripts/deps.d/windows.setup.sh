#!/usr/bin/env bash
# wine32, which runs the 32-bit Windows host, is an i386 package: on a 64-bit
# x86 machine dpkg has to accept that architecture first. Run as root, or
# with SUDO=sudo.
set -euo pipefail
native="$(dpkg --print-architecture)"
if [ "$native" = amd64 ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  ${SUDO:-} dpkg --add-architecture i386
fi
