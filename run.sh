#!/usr/bin/env bash
# Sets up what building and running need, builds the programs, and starts the
# program in this terminal. A build folder that ./test.sh has set up keeps
# its options; a new one is set up without the tests and benchmarks.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh --run
if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVERSTAK_TESTS=OFF \
    -DVERSTAK_BENCHMARKS=OFF >/dev/null
fi
cmake --build build -j"$(nproc)" --target programs
exec build/verstak "$@"
