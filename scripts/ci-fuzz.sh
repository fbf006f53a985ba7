#!/usr/bin/env bash
# Runs every fuzz target briefly (30 seconds each), as CI does. Installs clang
# and its fuzzer run time when they are missing and this runs as root.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(clang libclang-rt-14-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q --no-install-recommends "${missing[@]}"
  else
    echo "ci-fuzz.sh: missing packages: ${missing[*]} (run as root, or install them)" >&2
    exit 1
  fi
fi

exec ./fuzz.sh all "${VERSTAK_FUZZ_SECONDS:-30}"
