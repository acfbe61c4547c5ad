#!/usr/bin/env bash
# The browser build: the whole game compiled to WebAssembly with Debian's emscripten, written to
# build-web/site/ (the page, its script and wasm, the packs) and served on localhost.
#
#   scripts/web.sh              build, then serve on http://localhost:8080/ until Ctrl+C
#   scripts/web.sh --build      build only
#   scripts/web.sh --port N     serve on another port
#
# The programs that make the game's pictures, sounds and core.bin run natively, so the native
# build (build/) is brought up to date first. libjpeg-turbo is built from Debian's source
# package, fetched beforehand by scripts/web-deps.sh; nothing is downloaded while building.
set -euo pipefail
cd "$(dirname "$0")/.."

serve=1
port=8080
while [ $# -gt 0 ]; do
  case $1 in
    --build) serve=0 ;;
    --port) port=$2; shift ;;
    *) echo "usage: scripts/web.sh [--build] [--port N]" >&2; exit 2 ;;
  esac
  shift
done

scripts/install-deps.sh
scripts/web-deps.sh
# Debian's emcc finds its JavaScript modules (acorn) there, and the JavaScript emscripten 3.1.6
# writes breaks under the fetch that newer node versions define.
export NODE_PATH=/usr/share/nodejs NODE_OPTIONS=--no-experimental-fetch
jobs=$(nproc)

# The native programs and what they make (the browser tests also play the example pack, and
# run the native game beside the browser's).
cmake -S . -B build >/dev/null
cmake --build build -j "$jobs" --target kestrel-embed kestrel_program_assets kestrel_core_pack kestrel_example_pack \
  kestrel-run

# libjpeg-turbo, static, without its SIMD code (none for WebAssembly). CMake's type-size checks
# run their probes under node and read back nonsense there, so the two sizes are given.
deps=$PWD/build-web/deps
if [ ! -f "$deps/jpeg/lib/libjpeg.a" ]; then
  rm -rf "$deps/jpeg-source" "$deps/jpeg-build"
  dpkg-source --no-check -x "$(ls "$deps"/libjpeg-turbo_*.dsc | tail -n 1)" "$deps/jpeg-source" >/dev/null
  emcmake cmake -S "$deps/jpeg-source" -B "$deps/jpeg-build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$deps/jpeg" -DENABLE_SHARED=OFF -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF \
    -DWITH_JAVA=OFF -DSIZE_T=4 -DUNSIGNED_LONG=4 >/dev/null
  cmake --build "$deps/jpeg-build" -j "$jobs" --target jpeg-static
  mkdir -p "$deps/jpeg/lib" "$deps/jpeg/include"
  cp "$deps/jpeg-build/libjpeg.a" "$deps/jpeg/lib/"
  cp "$deps/jpeg-source"/{jpeglib.h,jmorecfg.h,jerror.h} "$deps/jpeg-build/jconfig.h" "$deps/jpeg/include/"
fi

# The game.
emcmake cmake -S . -B build-web/cmake -DCMAKE_BUILD_TYPE=Release -DKESTREL_TESTS=OFF \
  -DKESTREL_HOST_BUILD="$PWD/build" -DKESTREL_JPEG_PREFIX="$deps/jpeg" >/dev/null
cmake --build build-web/cmake -j "$jobs"

# The site: the page, the program, and the packs beside them.
site=build-web/site
mkdir -p "$site"
cp src/platform/web/page/index.html build-web/cmake/bin/kestrel-run.js build-web/cmake/bin/kestrel-run.wasm \
  build/bin/core.bin "$site/"
cp build/assets/icons/hicolor/32x32/apps/kestrel-run.png "$site/icon.png"
[ -f "$site/packs.json" ] || printf '{"packs": []}\n' > "$site/packs.json"

wasm_bytes=$(( $(stat -c %s "$site/index.html") + $(stat -c %s "$site/kestrel-run.js") + $(stat -c %s "$site/kestrel-run.wasm") ))
echo "build-web/site: page, script and wasm $((wasm_bytes / 1024)) KiB; core.bin $(( $(stat -c %s "$site/core.bin") / 1024 )) KiB"
[ $serve -eq 1 ] && exec node scripts/web-serve.js "$site" --port "$port"
exit 0
