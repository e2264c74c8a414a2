#!/usr/bin/env bash
# Builds the game's libraries to WebAssembly, static, from their Debian sources.
# Run inside the toolchain root by scripts/web.sh: build-libs.sh SOURCES PREFIX JOBS
set -euo pipefail
src="$1"
prefix="$2"
jobs="${3:-2}"
work="$(dirname "$prefix")/build"
rm -rf "$prefix" "$work"
mkdir -p "$prefix/lib/pkgconfig" "$prefix/include" "$work"
# emcmake replaces PKG_CONFIG_LIBDIR; the prefix goes on the search path instead.
export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"

dir_of() {
  local found
  found="$(ls -d "$src/$1"-[0-9]*/ 2>/dev/null | head -1)"
  [[ -n "$found" ]] || { echo "build-libs: no source of $1 in $src" >&2; exit 1; }
  echo "${found%/}"
}

cmake_lib() {
  local name="$1" source="$2"
  shift 2
  echo "== build-libs: $name"
  emcmake cmake -S "$source" -B "$work/$name" -G Ninja -Wno-dev \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DCMAKE_C_FLAGS="-O2" "$@" >"$work/$name.configure.log" 2>&1 \
    || { tail -40 "$work/$name.configure.log"; exit 1; }
  cmake --build "$work/$name" -j "$jobs" >"$work/$name.build.log" 2>&1 \
    || { tail -40 "$work/$name.build.log"; exit 1; }
  cmake --install "$work/$name" >/dev/null
}

zlib_lib="$prefix/lib/libz.a"
png_lib="$prefix/lib/libpng16.a"
deps=(-DZLIB_LIBRARY="$zlib_lib" -DZLIB_INCLUDE_DIR="$prefix/include")

echo "== build-libs: zlib"
cp -r "$(dir_of zlib)" "$work/zlib"
(cd "$work/zlib" && emconfigure ./configure --static --prefix="$prefix" >/dev/null && emmake make -j "$jobs" install >/dev/null)

cmake_lib libpng "$(dir_of libpng1.6)" "${deps[@]}" \
  -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF \
  -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_EXECUTABLES=ON

# Colour emoji need FreeType's PNG support; the game shapes no complex scripts, so no HarfBuzz.
cmake_lib freetype "$(dir_of freetype)" "${deps[@]}" \
  -DPNG_LIBRARY="$png_lib" -DPNG_PNG_INCLUDE_DIR="$prefix/include" \
  -DFT_REQUIRE_PNG=ON -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_BROTLI=ON

# SDL itself: WebGL renderer, emscripten audio, no threads. Its configure checks come pre-answered
# for the versions they were taken with (the same library, minutes sooner); any other runs them.
sdl_checks=()
if [[ "$(dir_of libsdl2)" == */libsdl2-2.26.5* && "$(emcc --version | head -1)" == *" 3.1.69 "* ]]; then
  sdl_checks=(-C "$(dirname "$0")/sdl2-checks.cmake")
fi
cmake_lib SDL2 "$(dir_of libsdl2)" "${sdl_checks[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_THREADS=OFF

sdl=(-DSDL2_DIR="$prefix/lib/cmake/SDL2")
cmake_lib SDL2_ttf "$(dir_of libsdl2-ttf)" "${sdl[@]}" "${deps[@]}" \
  -DPNG_LIBRARY="$png_lib" -DPNG_PNG_INCLUDE_DIR="$prefix/include" \
  -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" \
  -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_INSTALL=ON

# Pictures: PNG through stb (screenshots and the emoji atlas).
cmake_lib SDL2_image "$(dir_of libsdl2-image)" "${sdl[@]}" \
  -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF \
  -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_BMP=ON -DSDL2IMAGE_GIF=OFF \
  -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF \
  -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF

# Sound: the game's sounds are WAV.
cmake_lib SDL2_mixer "$(dir_of libsdl2-mixer)" "${sdl[@]}" \
  -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF

echo "== build-libs: sqlite3"
amalgamation="$(dir_of sqlite3)/sqlite3.c"
[[ -f "$amalgamation" ]] || { echo "build-libs: $amalgamation is missing (web.sh makes it)" >&2; exit 1; }
emcc -O2 -c "$amalgamation" -o "$work/sqlite3.o" \
  -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 -DSQLITE_ENABLE_JSON1
emar rcs "$prefix/lib/libsqlite3.a" "$work/sqlite3.o"
cp "$(dir_of sqlite3)/sqlite3.h" "$prefix/include/"

echo "== build-libs: nlohmann-json3 (headers)"
cp -r "$(dir_of nlohmann-json3)/single_include/nlohmann" "$prefix/include/"

rm -rf "$work"
echo "== build-libs: done in $prefix"
