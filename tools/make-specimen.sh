#!/usr/bin/env bash
# Builds the fonts and renders the specimen sheets and glyph grids into OUTDIR.
# usage: tools/make-specimen.sh OUTDIR [BUILDDIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:?usage: tools/make-specimen.sh OUTDIR [BUILDDIR]}"
build="${2:-$root/build-specimen}"
mkdir -p "$out"
cmake -S "$root" -B "$build" -DVERSTAK_TESTS=OFF -DVERSTAK_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j2 --target font_specimen >/dev/null
"$build/tools/font_specimen" "$out"
echo "specimen written to $out" >&2
