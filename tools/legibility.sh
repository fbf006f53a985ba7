#!/usr/bin/env bash
# Measures how well the printed fonts read: prints the reference texts of
# tools/legibility/ in every font at 10 and 17 cpi (single strike, the
# program's default line interval) through the program's composer on an
# Epson FX, prints them on the virtual printer, reads the first sheet with
# Tesseract 5 (-l rus+eng --psm 6, the sheet as the virtual printer writes
# it, 240 pixels an inch) and
# prints a Markdown table of character accuracy: the characters of the
# expected text matched by the reading (whitespace runs collapsed), over the
# expected characters.
#
# usage: tools/legibility.sh [OUTDIR [BUILDDIR]]
#   OUTDIR keeps the streams, sheets, readings and, per font and size, the
#   confusions of every text (confusions-FONT-SIZE.tsv: expected, read,
#   count, most frequent first); default: a temporary folder, removed.
# Installs tesseract-ocr and tesseract-ocr-rus with apt-get when run as root.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${2:-$root/build-legibility}"

if ! command -v tesseract >/dev/null || ! tesseract --list-langs 2>/dev/null | grep -qx rus; then
  if [ "$(id -u)" -eq 0 ]; then
    echo "== installing tesseract-ocr tesseract-ocr-rus" >&2
    apt-get install -y tesseract-ocr tesseract-ocr-rus >/dev/null 2>&1 ||
      { apt-get update >/dev/null && apt-get install -y tesseract-ocr tesseract-ocr-rus >/dev/null; }
  else
    echo "legibility: tesseract with Russian is missing (apt-get install tesseract-ocr" \
      "tesseract-ocr-rus, as root)" >&2
    exit 1
  fi
fi

if [ -n "${1:-}" ]; then
  out="$1"
  mkdir -p "$out"
  out="$(cd "$out" && pwd)"
else
  out="$(mktemp -d "${TMPDIR:-/tmp}/verstak-legibility-XXXXXX")"
  trap 'rm -rf "$out"' EXIT INT TERM HUP
fi

echo "== building in $build" >&2
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVERSTAK_TESTS=OFF \
  -DVERSTAK_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target legibility verstak-render >/dev/null
tool="$build/tools/legibility"
render="$build/verstak-render"
texts=(russian latin digits table manpage)
fonts=(fast beautiful typewriter handwritten)

# One reading: print, render the first sheet, OCR it, score it.
read_one() {
  local font=$1 size=$2 text=$3
  local name="$font-$size-$text"
  "$tool" print "$font" "$size" "$root/tools/legibility/$text.txt" "$out/$name.prn"
  "$render" --name "$name" "$out/$name.prn" "$out" >/dev/null
  OMP_THREAD_LIMIT=1 tesseract "$out/$name-001.png" "$out/$name" -l rus+eng --psm 6 >/dev/null 2>&1
  "$tool" score "$root/tools/legibility/$text.txt" "$out/$name.txt" "$out/$name.tsv" \
    >"$out/$name.score"
}

echo "== printing and reading ${#fonts[@]} fonts x 2 sizes x ${#texts[@]} texts" >&2
pids=()
for font in "${fonts[@]}"; do
  for size in 10 17; do
    for text in "${texts[@]}"; do
      read_one "$font" "$size" "$text" &
      pids+=($!)
      if [ ${#pids[@]} -ge "$(nproc)" ]; then
        wait "${pids[0]}"
        pids=("${pids[@]:1}")
      fi
    done
  done
done
for pid in "${pids[@]}"; do wait "$pid"; done

goal() {  # the goal in per cent for a font and a size
  if [ "$2" = 17 ]; then echo 97; elif [ "$1" = fast ]; then echo 95; else echo 99.5; fi
}

header="| font | cpi |"
rule="|---|---|"
for text in "${texts[@]}"; do
  header+=" $text |"
  rule+="---|"
done
echo "$header all | goal | met? |"
echo "$rule---|---|---|"
for font in "${fonts[@]}"; do
  for size in 10 17; do
    line="| $font | $size |"
    all_matched=0
    all_expected=0
    for text in "${texts[@]}"; do
      read -r matched expected <"$out/$font-$size-$text.score"
      line+=" $(awk -v m="$matched" -v e="$expected" 'BEGIN { printf "%.1f%%", 100 * m / e }') |"
      all_matched=$((all_matched + matched))
      all_expected=$((all_expected + expected))
    done
    g=$(goal "$font" "$size")
    share=$(awk -v m="$all_matched" -v e="$all_expected" 'BEGIN { printf "%.1f", 100 * m / e }')
    met=$(awk -v s="$share" -v g="$g" 'BEGIN { print (s >= g) ? "yes" : "**no**" }')
    echo "$line **$share%** | >= $g% | $met |"
    cat "$out/$font-$size"-*.tsv | awk -F'\t' '{ n[$1 "\t" $2] += $3 }
      END { for (k in n) print k "\t" n[k] }' | sort -t$'\t' -k3,3nr >"$out/confusions-$font-$size.tsv"
  done
done
