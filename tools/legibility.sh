#!/usr/bin/env bash
# Measures how well the printed fonts read: prints the reference texts of
# tools/legibility/ in every font, at every size (10, 12, 17 and 5 cpi) and
# in single and double strike, at the program's default line interval,
# through the program's composer: the fast font on an Epson FX (single
# strike goes on the text path, in the downloaded font) and on the graphic
# printer, the other fonts on the graphic printer (they print the same bit
# images on an Epson). A line longer than the print line holds at the size
# is wrapped as the program wraps it. The virtual printer prints the streams; Tesseract 5
# (-l rus+eng --psm 6, each sheet as the virtual printer writes it, 240
# pixels an inch; at 5 cpi squeezed to half its width, as Tesseract does not
# read letters twice as wide as usual, which a person reads at a glance)
# reads every sheet, and the script prints a Markdown table
# of character accuracy: the characters of the expected text matched by the
# reading (whitespace runs collapsed), over the expected characters. Beside
# each row: the share of the dots asked for that the head leaves out in
# neighbouring columns at 240 dots an inch (over the five texts of "all").
# The punctuation text (every ASCII sign between digits and between
# letters) has a column of its own and is not in "all".
#
# usage: tools/legibility.sh [OUTDIR [BUILDDIR]]
#   OUTDIR keeps the streams, sheets, readings and, per row, the confusions
#   of every text (confusions-FONT-SIZE-STRIKE-PRINTER.tsv: expected, read,
#   count, most frequent first); default: a temporary folder, removed.
#   LEGIBILITY_JOBS (default 6) readings run at once; LEGIBILITY_FONTS (default
#   all four) the fonts to read, for a quick look at one font's glyphs.
# Installs tesseract-ocr and tesseract-ocr-rus with apt-get when run as root.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${2:-$root/build-legibility}"
jobs="${LEGIBILITY_JOBS:-6}"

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
cmake --build "$build" -j"$jobs" --target legibility verstak-render >/dev/null
tool="$build/tools/legibility"
render="$build/verstak-render"
texts=(russian latin digits table manpage)
all_texts=("${texts[@]}" punctuation)
sizes=(10 12 17 5)

# The rows: font, size, strike, printer.
rows=()
for font in ${LEGIBILITY_FONTS:-fast beautiful typewriter handwritten}; do
  for size in "${sizes[@]}"; do
    [ "$font" = fast ] && rows+=("$font $size single epson")
    rows+=("$font $size single graphic" "$font $size double graphic")
  done
done

# One reading: print, render every sheet, OCR each, score the whole.
read_one() {
  local font=$1 size=$2 strike=$3 printer=$4 text=$5
  local name="$font-$size-$strike-$printer-$text" flags=()
  [ "$strike" = double ] && flags+=(double)
  [ "$printer" = graphic ] && flags+=(graphic)
  "$tool" print "$font" "$size" "$root/tools/legibility/$text.txt" "$out/$name.prn" "${flags[@]}"
  "$tool" dots "$out/$name.prn" >"$out/$name.dots"
  rm -f "$out/$name"-[0-9][0-9][0-9].png
  "$render" --name "$name" "$out/$name.prn" "$out" >/dev/null
  : >"$out/$name.txt"
  local sheet
  for sheet in "$out/$name"-[0-9][0-9][0-9].png; do
    local read_from=$sheet
    if [ "$size" = 5 ]; then
      read_from="${sheet%.png}.narrow.png"
      "$tool" squeeze "$sheet" "$read_from"
    fi
    OMP_THREAD_LIMIT=1 tesseract "$read_from" "${sheet%.png}" -l rus+eng --psm 6 >/dev/null 2>&1
    cat "${sheet%.png}.txt" >>"$out/$name.txt"
  done
  "$tool" score "$root/tools/legibility/$text.txt" "$out/$name.txt" "$out/$name.tsv" \
    >"$out/$name.score"
}

echo "== printing and reading ${#rows[@]} rows x ${#all_texts[@]} texts, $jobs at once" >&2
pids=()
for row in "${rows[@]}"; do
  for text in "${all_texts[@]}"; do
    # shellcheck disable=SC2086  # the row is four words
    read_one $row "$text" &
    pids+=($!)
    if [ ${#pids[@]} -ge "$jobs" ]; then
      wait "${pids[0]}"
      pids=("${pids[@]:1}")
    fi
  done
done
for pid in "${pids[@]}"; do wait "$pid"; done

goal() {  # the goal in per cent for a font and a size
  case "$2" in
    12) echo 98 ;;
    17) echo 97 ;;
    5) echo 99 ;;
    *) case "$1" in fast) echo 98 ;; handwritten) echo 99 ;; *) echo 99.5 ;; esac ;;
  esac
}
percent() { awk -v m="$1" -v e="$2" 'BEGIN { printf "%.1f", 100 * m / e }'; }

header="| font | cpi | strike | printer |"
rule="|---|---|---|---|"
for text in "${texts[@]}"; do
  header+=" $text |"
  rule+="---|"
done
echo "$header all | goal | met? | punctuation | dots left out |"
echo "$rule---|---|---|---|---|"
for row in "${rows[@]}"; do
  read -r font size strike printer <<<"$row"
  base="$font-$size-$strike-$printer"
  line="| $font | $size | $strike | $printer |"
  all_matched=0 all_expected=0 asked=0 left_out=0
  for text in "${texts[@]}"; do
    read -r matched expected <"$out/$base-$text.score"
    read -r a l <"$out/$base-$text.dots"
    line+=" $(percent "$matched" "$expected")% |"
    all_matched=$((all_matched + matched))
    all_expected=$((all_expected + expected))
    asked=$((asked + a))
    left_out=$((left_out + l))
  done
  g=$(goal "$font" "$size")
  share=$(percent "$all_matched" "$all_expected")
  met=$(awk -v s="$share" -v g="$g" 'BEGIN { print (s >= g) ? "yes" : "**no**" }')
  read -r matched expected <"$out/$base-punctuation.score"
  echo "$line **$share%** | >= $g% | $met | $(percent "$matched" "$expected")% |" \
    "$(percent "$left_out" "$asked")% |"
  cat "$out/$base"-*.tsv | awk -F'\t' '{ n[$1 "\t" $2] += $3 }
    END { for (k in n) print k "\t" n[k] }' | sort -t$'\t' -k3,3nr >"$out/confusions-$base.tsv"
done
