#!/usr/bin/env bash
# Builds the fonts and renders their specimen into OUTDIR:
#   sheet-001.png ...   printed through the program's composer on the virtual
#                       printer (sheet 1 all fonts at 10 cpi, then one font a
#                       sheet in every size and weight)
#   specimen*.png       the same texts drawn straight from the glyph block
#   grid-*.png          every table's 256 glyphs, enlarged
# usage: tools/make-specimen.sh OUTDIR [BUILDDIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:?usage: tools/make-specimen.sh OUTDIR [BUILDDIR]}"
build="${2:-$root/build-specimen}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
cmake -S "$root" -B "$build" -DVERSTAK_TESTS=OFF -DVERSTAK_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j2 --target font_specimen print_specimen verstak-render >/dev/null
"$build/tools/font_specimen" "$out"
# The sheets of an earlier run go first: the renderer never replaces a
# sheet, so it would give the new ones other names and leave the old ones.
rm -f "$out/sheet.prn" "$out"/sheet-[0-9][0-9][0-9]*.png
"$build/tools/print_specimen" "file:$out/sheet.prn" 2>/dev/null
"$build/verstak-render" --name sheet "$out/sheet.prn" "$out"
echo "specimen written to $out" >&2
