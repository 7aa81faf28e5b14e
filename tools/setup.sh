#!/usr/bin/env bash
# Installs the Debian packages the project needs, when they are missing.
# Quick and silent when everything is there. As a non-root user it prints the
# one command to run and stops.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang-format googletest libgtest-dev
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-i686 binutils-mingw-w64-x86-64
  wine wine32:i386 wine64 xvfb
  python3 python3-pil fonts-dejavu-core
  libsndfile1-dev libfftw3-dev libplplot-dev plplot-driver-cairo sox pkg-config
  lv2-dev liblilv-dev lilv-utils ffmpeg
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

needs_i386=0
for p in "${missing[@]}"; do
  case "$p" in *:i386) needs_i386=1 ;; esac
done

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages. Run as root:" >&2
  cmd="apt-get update && apt-get install -y ${missing[*]}"
  [ $needs_i386 -eq 1 ] && cmd="dpkg --add-architecture i386 && $cmd"
  echo "  sudo sh -c '$cmd'" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
if [ $needs_i386 -eq 1 ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
fi
echo "Installing: ${missing[*]}" >&2
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
