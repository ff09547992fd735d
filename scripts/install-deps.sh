#!/usr/bin/env bash
# Installs the Debian packages that are missing:
#   scripts/install-deps.sh play    what building and playing the game need (make run)
#   scripts/install-deps.sh         that and what the tests, the fuzzers, the benchmarks and the
#                                   browser build need (make test)
# Safe to run again: only missing packages are installed.
set -euo pipefail

play=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev fonts-dejavu-core tzdata
  # The window's accelerated renderer draws through Mesa where no other OpenGL driver is.
  libgl1-mesa-dri
  libbox2d-dev libpugixml-dev nlohmann-json3-dev libsqlite3-dev
  # The game runs its storage service inside itself: HTTP with TLS and compression, and the
  # PostgreSQL client library the service is built with (the database server is the tests').
  libcpp-httplib-dev libssl-dev zlib1g-dev libbrotli-dev libpq-dev
)
tests=(
  clang-format libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev
  postgresql redis-server redis-tools curl
  patroni etcd-server etcd-client
  emscripten dpkg-dev chromium xvfb
  python3 brotli gzip librsvg2-bin
  vorbis-tools  # oggenc, for scripts/make-sounds.py
)

case "${1:-all}" in
  play) packages=("${play[@]}") ;;
  all) packages=("${play[@]}" "${tests[@]}") ;;
  *)
    echo "usage: $0 [play]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
# The browser test's modules come through npm, which some Node.js packages carry themselves.
if [ "${1:-all}" = all ] && ! command -v npm >/dev/null; then missing+=(npm); fi

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
