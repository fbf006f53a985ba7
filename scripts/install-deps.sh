#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when run as root
# and something is missing. As another user it says what is missing. Exits
# non-zero when a needed package is missing afterwards.
#
# Usage: install-deps.sh [--run]
#   --run   only what building and running the program need (./run.sh)
set -euo pipefail
run_packages=(cmake make g++ pkg-config libncurses-dev libpng-dev zlib1g-dev libfreetype-dev libcups2-dev libcairo2-dev)
test_packages=(clang libgtest-dev libgmock-dev libbenchmark-dev python3 tmux locales cups cups-client libpoppler-cpp-dev)
packages=("${run_packages[@]}")
case "${1:-}" in
  --run) ;;
  "") packages+=("${test_packages[@]}") ;;
  *) echo "usage: install-deps.sh [--run]" >&2; exit 2 ;;
esac

missing_packages() {
  local p
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || echo "$p"
  done
}

mapfile -t missing < <(missing_packages)
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages: ${missing[*]} (run as root, or: sudo apt-get install ${missing[*]})" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -q || echo "install-deps.sh: apt-get update failed; trying the lists there are" >&2
apt-get install -y -q --no-install-recommends "${missing[@]}" ||
  echo "install-deps.sh: apt-get install failed" >&2
mapfile -t missing < <(missing_packages)
if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps.sh: cannot install: ${missing[*]}" >&2
  exit 1
fi
