#!/usr/bin/env bash
# Builds the libraries the browser build links (zlib, libpng, FreeType, SDL2, SDL2_image,
# SDL2_ttf, SDL2_mixer, Box2D, pugixml) for WebAssembly with Debian's emscripten, from Debian's
# own source packages, into a cache outside the clone. Runs once: a library whose stamp is in the
# cache is not built again, and a cache that is gone is filled again.
#   scripts/build-web-deps.sh [CACHE]    (default: $FARM_WEB_DEPS or ~/.cache/farm-web-deps)
set -euo pipefail

cache="${1:-${FARM_WEB_DEPS:-$HOME/.cache/farm-web-deps}}"
src="$cache/src"
prefix="$cache/prefix"
jobs="${JOBS:-$(nproc)}"
mkdir -p "$src" "$prefix"

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

# Debian's source packages need a deb-src entry; the machine may have none.
sources_file=/etc/apt/sources.list.d/farm-web-src.sources
if ! apt-get source --print-uris -q zlib >/dev/null 2>&1; then
  echo "adding the deb-src entry $sources_file"
  $SUDO tee "$sources_file" >/dev/null <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  $SUDO apt-get update -q
fi

# The source tree of a Debian source package, unpacked once into $src.
unpack() {
  local package="$1"
  local dir
  dir=$(find "$src" -maxdepth 1 -type d -name "${package}-[0-9]*" | head -n 1)
  if [ -z "$dir" ]; then
    (cd "$src" && apt-get source -q --download-only "$package" >/dev/null &&
      dpkg-source -x --no-check "$(ls -t "${package}"_*.dsc | head -n 1)" >/dev/null)
    dir=$(find "$src" -maxdepth 1 -type d -name "${package}-[0-9]*" | head -n 1)
  fi
  echo "$dir"
}

# Configures, builds and installs one CMake project for the web, unless its stamp says done.
build() {
  local name="$1" package="$2"
  shift 2
  if [ -f "$prefix/.built-$name" ]; then return; fi
  local dir
  dir=$(unpack "$package")
  echo "building $name for the web from $dir"
  rm -rf "$cache/build/$name"
  emcmake cmake -S "$dir" -B "$cache/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$cache/build-$name.log" 2>&1 ||
    { tail -n 30 "$cache/build-$name.log"; exit 1; }
  cmake --build "$cache/build/$name" -j "$jobs" >>"$cache/build-$name.log" 2>&1 &&
    cmake --install "$cache/build/$name" >>"$cache/build-$name.log" 2>&1 ||
    { tail -n 30 "$cache/build-$name.log"; exit 1; }
  touch "$prefix/.built-$name"
}

# zlib's Debian tree has no Windows resources, which its CMake file asks for: use its configure.
if [ ! -f "$prefix/.built-zlib" ]; then
  dir=$(unpack zlib)
  echo "building zlib for the web from $dir"
  rm -rf "$cache/build/zlib" && mkdir -p "$cache/build" && cp -r "$dir" "$cache/build/zlib"
  (cd "$cache/build/zlib" && emconfigure ./configure --static --prefix="$prefix" &&
    emmake make -j "$jobs" libz.a && make install) >"$cache/build-zlib.log" 2>&1 ||
    { tail -n 30 "$cache/build-zlib.log"; exit 1; }
  touch "$prefix/.built-zlib"
fi
build png libpng1.6 -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
build freetype freetype -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_HARFBUZZ=ON \
  -DFT_REQUIRE_ZLIB=ON -DFT_REQUIRE_PNG=ON
build sdl2 libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
build sdl2_image libsdl2-image -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_JPG=OFF \
  -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF
build sdl2_ttf libsdl2-ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
# Sounds and music: OGG Vorbis through the decoder the library carries (stb_vorbis), WAV; no
# other format, so it needs no other library.
build sdl2_mixer libsdl2-mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_OPUS=OFF
build box2d box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
build pugixml pugixml -DPUGIXML_BUILD_TESTS=OFF

# Header-only libraries come from the machine's own packages.
mkdir -p "$prefix/include"
cp -r /usr/include/nlohmann "$prefix/include/"
echo "web libraries ready in $prefix"
