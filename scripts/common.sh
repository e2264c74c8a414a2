# Shared by run.sh and test.sh: installs the Debian packages that are missing.
set -euo pipefail
HEARTHLY_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

hearthly_install_packages() {
  local missing=()
  local pkg
  while read -r pkg; do
    [[ -z "$pkg" || "$pkg" == \#* ]] && continue
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done < "$HEARTHLY_ROOT/scripts/packages.txt"
  if ((${#missing[@]} == 0)); then
    return 0
  fi
  echo "Installing missing packages: ${missing[*]}"
  local sudo=""
  if [[ $(id -u) -ne 0 ]]; then
    sudo="sudo"
  fi
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}

hearthly_jobs() {
  nproc 2>/dev/null || echo 2
}
