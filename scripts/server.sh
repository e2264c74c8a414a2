#!/usr/bin/env bash
# Builds hearthly-server in Release and starts it on SQLite in a data folder.
#   scripts/server.sh [--data DIR] [--port N] [other hearthly-server options]
# The data folder (default ./server-data) holds the database and the server key; a key is made on
# the first start (server.key, readable by its owner only). The game presents the same key.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
data="$HEARTHLY_ROOT/server-data"
port=7350
args=()
while (($#)); do
  case "$1" in
    --data) data="$2"; shift 2 ;;
    --port) port="$2"; shift 2 ;;
    *) args+=("$1"); shift ;;
  esac
done
hearthly_install_packages
cmake -S "$HEARTHLY_ROOT" -B "$HEARTHLY_ROOT/build/release" -G Ninja \
  -DCMAKE_BUILD_TYPE=Release -DHEARTHLY_BUILD_TESTS=OFF -DHEARTHLY_BUILD_BENCH=OFF
cmake --build "$HEARTHLY_ROOT/build/release" --target hearthly-server -j "$(hearthly_jobs)"
mkdir -p "$data"
key="$data/server.key"
if [[ ! -s "$key" ]]; then
  (umask 077 && head -c 64 /dev/urandom | tr -dc 'A-Za-z0-9' | head -c 24 > "$key")
  echo "made a server key in $key"
fi
echo "game: hearthly --server http://127.0.0.1:$port (with HEARTHLY_SERVER_KEY set to the content of $key)"
exec "$HEARTHLY_ROOT/build/release/apps/hearthly-server/hearthly-server" \
  --port "$port" --db "$data/server.sqlite" --server-key-file "$key" "${args[@]}"
