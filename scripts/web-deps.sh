#!/usr/bin/env bash
# What the browser build and its tests need, installed or fetched when missing:
# - Debian's emscripten (emcc 3.1.6) and node;
# - the source package of libjpeg-turbo, which scripts/web.sh builds for WebAssembly: fetched
#   here with `apt-get source` into build-web/deps/ (a deb-src entry for bookworm is added to
#   apt's sources when there is none), so that the build itself downloads nothing;
# - for the browser tests, Debian's chromium and playwright-core from npm (tests/web/).
set -euo pipefail
cd "$(dirname "$0")/.."

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive

packages=(emscripten nodejs dpkg-dev chromium)
command -v npm >/dev/null || packages+=(npm)
missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

deps=build-web/deps
mkdir -p "$deps"
if ! ls "$deps"/libjpeg-turbo_*.dsc >/dev/null 2>&1; then
  if ! apt-get source --print-uris libjpeg-turbo >/dev/null 2>&1; then
    echo "Adding Debian's source packages to apt's sources"
    printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm bookworm-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' |
      $sudo tee /etc/apt/sources.list.d/kestrel-run-src.sources >/dev/null
    $sudo apt-get update -qq
  fi
  (cd "$deps" && apt-get source --download-only -qq libjpeg-turbo)
fi

if [ ! -d tests/web/node_modules/playwright-core ]; then
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
fi
