#!/usr/bin/env bash
# Builds hearthly-server in Release and starts it on SQLite in a data folder.
#   scripts/server.sh [--data DIR] [--port N] [other hearthly-server options]
#   scripts/server.sh --processes N [--port N] [--http]
# The data folder (default ./server-data) holds the database and the server key; a key is made on
# the first start (server.key, readable by its owner only). The game presents the same key.
# With --processes N: nginx (deploy/nginx/hearthly.conf, TLS with a self-signed certificate unless
# --http) on 127.0.0.1:PORT before N server processes on a throwaway PostgreSQL cluster, all on
# loopback and removed again at Ctrl-C (deploy/cluster.py).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
data="$HEARTHLY_ROOT/server-data"
port=7350
processes=0
args=()
while (($#)); do
  case "$1" in
    --data) data="$2"; shift 2 ;;
    --port) port="$2"; shift 2 ;;
    --processes) processes="$2"; shift 2 ;;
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
  (umask 077 && python3 -c 'import secrets, string; a = string.ascii_letters + string.digits; print("".join(secrets.choice(a) for _ in range(24)))' > "$key")
  echo "made a server key in $key"
fi
if ((processes > 0)); then
  exec python3 "$HEARTHLY_ROOT/deploy/cluster.py" --server-binary "$HEARTHLY_ROOT/build/release/apps/hearthly-server/hearthly-server" \
    --processes "$processes" --port "$port" --key-file "$key" "${args[@]}"
fi
echo "game: hearthly --server http://127.0.0.1:$port (with HEARTHLY_SERVER_KEY set to the content of $key)"
exec "$HEARTHLY_ROOT/build/release/apps/hearthly-server/hearthly-server" \
  --port "$port" --db "$data/server.sqlite" --server-key-file "$key" "${args[@]}"
