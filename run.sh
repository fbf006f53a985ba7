#!/usr/bin/env bash
# Sets up what is missing, builds, and starts the program in this terminal.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVERSTAK_TESTS=OFF -DVERSTAK_BENCHMARKS=OFF >/dev/null
cmake --build build -j"$(nproc)" --target verstak
exec build/verstak "$@"
