#!/usr/bin/env bash
# Builds the game for a phone's browser (WebAssembly) into build/web/ and serves it on 127.0.0.1.
#
#   ./scripts/web.sh               build, then serve on http://127.0.0.1:8080
#   ./scripts/web.sh --build       build only
#   ./scripts/web.sh --port N      serve on port N
#   ./scripts/web.sh --test        build, then run the browser tests (headless Chromium)
#   ./scripts/web.sh --bench       build, then time the launch and the frames in headless Chromium
#   ./scripts/web.sh --prepare     only fetch what the build needs (toolchain root, sources, test driver)
#
# Debian 12's emscripten is too old, so the toolchain is Debian 13's, in a minimal Debian 13 root
# entered with chroot. That root, the libraries' sources (Debian 12's, the desktop's versions) and
# their WebAssembly builds are kept in a cache folder outside the clone (HEARTHLY_WEB_CACHE, default
# /var/cache/hearthly-web as root) and reused while their versions match. Everything comes from
# Debian's archive and npm's registry; without them the first build fails loudly.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

mode=serve
port=8080
while (($#)); do
  case "$1" in
    --build) mode=build ;;
    --test) mode=test ;;
    --bench) mode=bench ;;
    --prepare) mode=prepare ;;
    --port) port="${2:?--port needs a number}"; shift ;;
    -h|--help) sed -n '2,16p' "$0"; exit 0 ;;
    *) echo "web.sh: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done

sudo=""
if [[ $(id -u) -ne 0 ]]; then
  sudo="sudo"
fi
if [[ $(id -u) -eq 0 ]]; then
  cache="${HEARTHLY_WEB_CACHE:-/var/cache/hearthly-web}"
else
  cache="${HEARTHLY_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/hearthly-web}"
fi
# What the cache holds is rebuilt when one of these changes.
suite=trixie
root_version="1 $suite emscripten cmake ninja-build pkg-config make python3 file"
libs_version="$(cat "$HEARTHLY_ROOT/web/build-libs.sh" "$HEARTHLY_ROOT/web/sdl2-checks.cmake" | sha256sum | cut -c1-16)"
root="$cache/$suite-root"
inner=/hearthly          # the clone, as the root sees it
mirror="${HEARTHLY_DEBIAN_MIRROR:-http://deb.debian.org/debian}"

step() { printf '\n== web: %s\n' "$*"; }
fail() { printf 'web.sh: %s\n' "$*" >&2; exit 1; }

host_packages() {
  local missing=() pkg
  for pkg in debootstrap dpkg-dev chromium python3 gcc make tcl; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
  done
  # Node.js and npm may come from elsewhere than Debian (a newer build): any on PATH will do.
  command -v npm >/dev/null || missing+=(nodejs npm)
  if ((${#missing[@]})); then
    step "installing ${missing[*]}"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}" \
      || fail "cannot install ${missing[*]} from Debian's archive"
  fi
}

# A Debian 13 root with emscripten, made once.
toolchain_root() {
  if [[ -f "$root/.hearthly-root" && "$(cat "$root/.hearthly-root")" == "$root_version" ]]; then
    return 0
  fi
  step "making the $suite toolchain root in $root (once; a few minutes)"
  $sudo mkdir -p "$cache"
  $sudo rm -rf "$root.tmp"
  $sudo debootstrap --variant=minbase "$suite" "$root.tmp" "$mirror" \
    || fail "debootstrap of $suite from $mirror failed (is Debian's archive reachable?)"
  $sudo cp /etc/resolv.conf "$root.tmp/etc/resolv.conf" 2>/dev/null || true
  $sudo chroot "$root.tmp" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
    DEBIAN_FRONTEND=noninteractive bash -c \
    "apt-get update && apt-get install -y --no-install-recommends emscripten cmake ninja-build pkg-config make python3 file" \
    || fail "installing emscripten in the $suite root failed"
  echo "$root_version" | $sudo tee "$root.tmp/.hearthly-root" >/dev/null
  $sudo rm -rf "$root"
  $sudo mv "$root.tmp" "$root"
}

# The libraries' sources, from Debian 12's archive (the desktop build's versions).
library_sources() {
  local dir="$root/opt/web/src"
  local packages=(libsdl2 libsdl2-ttf libsdl2-image libsdl2-mixer freetype libpng1.6 zlib sqlite3 nlohmann-json3)
  if [[ -f "$dir/.hearthly-sources" && "$(cat "$dir/.hearthly-sources")" == "${packages[*]}" ]]; then
    return 0
  fi
  step "fetching the libraries' sources"
  local list=/etc/apt/sources.list.d/hearthly-web-src.sources
  if [[ ! -f "$list" ]]; then
    # The same archive and suites as the machine's own entries, for sources.
    local uris suites
    uris="$(grep -h '^URIs:' /etc/apt/sources.list.d/*.sources 2>/dev/null | head -1 | cut -d' ' -f2-)"
    suites="$(grep -h '^Suites:' /etc/apt/sources.list.d/*.sources 2>/dev/null | head -1 | cut -d' ' -f2-)"
    [[ -n "$uris" ]] || uris="$mirror"
    [[ -n "$suites" ]] || suites="bookworm"
    printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
      "$uris" "$suites" | $sudo tee "$list" >/dev/null
  fi
  $sudo apt-get update >/dev/null || fail "apt-get update failed (is Debian's archive reachable?)"
  $sudo rm -rf "$dir.tmp"
  $sudo mkdir -p "$dir.tmp"
  (cd "$dir.tmp" && $sudo apt-get source --download-only "${packages[@]}") \
    || fail "apt-get source ${packages[*]} failed"
  (cd "$dir.tmp" && for dsc in *.dsc; do $sudo dpkg-source --no-check -x "$dsc" >/dev/null; done)
  # SQLite is compiled from its one-file form, which its sources make with the host's compiler.
  (cd "$dir.tmp"/sqlite3-[0-9]*/ && $sudo ./configure --disable-tcl >/dev/null && $sudo make sqlite3.c >/dev/null) \
    || fail "making sqlite3.c failed"
  echo "${packages[*]}" | $sudo tee "$dir.tmp/.hearthly-sources" >/dev/null
  $sudo rm -rf "$dir"
  $sudo mv "$dir.tmp" "$dir"
}

mounted=()
unmount_all() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    $sudo umount -l "${mounted[i]}" 2>/dev/null || true
  done
  mounted=()
}
trap unmount_all EXIT
mount_root() {
  local target
  for target in proc dev; do
    $sudo mkdir -p "$root/$target"
    mountpoint -q "$root/$target" || { $sudo mount --bind "/$target" "$root/$target"; mounted+=("$root/$target"); }
  done
  $sudo mkdir -p "$root$inner"
  if ! mountpoint -q "$root$inner"; then
    $sudo mount --bind "$HEARTHLY_ROOT" "$root$inner"
    mounted+=("$root$inner")
  fi
}
in_root() {
  $sudo chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
    LANG=C.UTF-8 "$@"
}

# The libraries built to WebAssembly into /opt/web/prefix inside the root.
library_builds() {
  local stamp="$root/opt/web/prefix/.hearthly-libs"
  if [[ -f "$stamp" && "$(cat "$stamp")" == "$libs_version" ]]; then
    return 0
  fi
  step "building the libraries to WebAssembly (once; a few minutes)"
  in_root bash "$inner/web/build-libs.sh" /opt/web/src /opt/web/prefix "$(hearthly_jobs)" \
    || fail "building the libraries failed"
  echo "$libs_version" | $sudo tee "$stamp" >/dev/null
}

# What the page packs besides the content: the text fonts and the emoji pictures, rendered here
# with the desktop's SDL_ttf and colour emoji font (the font itself is too large to download).
web_assets() {
  step "rendering the emoji sheet"
  hearthly_install_packages
  local tools="$HEARTHLY_ROOT/build/web-tools"
  cmake -S "$HEARTHLY_ROOT" -B "$tools" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHEARTHLY_BUILD_TESTS=OFF \
    -DHEARTHLY_BUILD_BENCH=OFF >/dev/null || fail "configuring the emoji sheet tool failed"
  cmake --build "$tools" --target hearthly-emoji-sheet >/dev/null || fail "building the emoji sheet tool failed"
  local assets="$HEARTHLY_ROOT/build/web-assets" fresh="$HEARTHLY_ROOT/build/web-assets.new" name
  rm -rf "$fresh"
  mkdir -p "$assets" "$fresh"
  SDL_VIDEODRIVER=offscreen "$tools/tools/emoji-sheet/hearthly-emoji-sheet" "$HEARTHLY_ROOT/content" "$fresh" \
    || fail "rendering the emoji sheet failed"
  cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf "$fresh/"
  # Only what changed is replaced, so an unchanged sheet does not relink the game.
  for name in "$fresh"/*; do
    cmp -s "$name" "$assets/$(basename "$name")" || cp "$name" "$assets/"
  done
  rm -rf "$fresh"
}

# The game itself, into build/web/.
game_build() {
  step "building the game into build/web"
  in_root bash -c "cd $inner && \
    PKG_CONFIG_PATH=/opt/web/prefix/lib/pkgconfig emcmake cmake -S . -B build/web-cmake -G Ninja \
      -DCMAKE_BUILD_TYPE=Release -DHEARTHLY_WEB=ON -DHEARTHLY_WEB_PREFIX=/opt/web/prefix \
      -DHEARTHLY_WEB_ASSETS=$inner/build/web-assets -DHEARTHLY_WEB_OUT=$inner/build/web >/dev/null && \
    cmake --build build/web-cmake -j $(hearthly_jobs)" || fail "building the game failed"
  local out="$HEARTHLY_ROOT/build/web"
  cp "$HEARTHLY_ROOT"/web/{index.html,page.js,page.css,manifest.webmanifest} "$out/"
  cp "$HEARTHLY_ROOT"/build/web-assets/icon-{192,512}.png "$out/"
  # The offline copy: every file of the page, under a version that changes with any of them.
  local files=(index.html page.js page.css manifest.webmanifest icon-192.png icon-512.png hearthly.js
    hearthly.wasm hearthly.data)
  local version list
  version="$(cd "$out" && cat "${files[@]}" "$HEARTHLY_ROOT/web/sw.js" | sha256sum | cut -c1-12)"
  list="$(printf '"./",'; printf '"%s",' "${files[@]}")"
  sed -e "s/__VERSION__/$version/" -e "s|__FILES__|[${list%,}]|" "$HEARTHLY_ROOT/web/sw.js" >"$out/sw.js"
  local total=0 size name
  for name in "${files[@]}" sw.js; do
    size=$(gzip -9c "$out/$name" | wc -c)
    total=$((total + size))
  done
  echo "web: build/web is ready; first download $((total / 1024)) KiB compressed (gzip -9)"
}

node_dir="$cache/node"
# The browser tests' driver, from npm's registry.
test_driver() {
  local want="playwright-core@1"
  if [[ ! -d "$node_dir/node_modules/playwright-core" ]]; then
    $sudo mkdir -p "$node_dir"
    $sudo chown "$(id -u):$(id -g)" "$node_dir"
    (cd "$node_dir" && npm init -y >/dev/null && npm install --no-audit --no-fund "$want" >/dev/null) \
      || fail "npm install $want failed (is the npm registry reachable?)"
  fi
}

browser_tests() {
  step "browser tests (headless Chromium)"
  test_driver
  HEARTHLY_NODE_MODULES="$node_dir/node_modules" HEARTHLY_WEB_DIR="$HEARTHLY_ROOT/build/web" \
    node "$HEARTHLY_ROOT/tests/Web/$1"
}

host_packages
toolchain_root
library_sources
if [[ "$mode" == prepare ]]; then
  test_driver
  exit 0
fi
mount_root
library_builds
web_assets
game_build
unmount_all
case "$mode" in
  build) ;;
  test) browser_tests web.test.mjs ;;
  bench) browser_tests bench.mjs ;;
  serve)
    step "serving build/web on http://127.0.0.1:$port (Ctrl+C stops)"
    exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$HEARTHLY_ROOT/build/web"
    ;;
esac
