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
# of character accuracy: one less the edits of the reading (characters read
# wrong, left out, or read where there are none; whitespace runs collapsed)
# over the expected characters. "read back" is the share of the expected
# characters read right, blind to what is read in addition. Beside
# each row: the share of the dots asked for that the head leaves out in
# neighbouring columns at 240 dots an inch (over the five texts of "all").
# The punctuation text (every ASCII sign between digits and between
# letters) has a column of its own and is not in "all".
#
# Two more readings measure what stands in a row's way: the clean-type
# reference (the same lines set in DejaVu Sans Mono, scaled into each font's
# cells at each size, box drawing as the font prints it; `legibility
# reference`), read and scored the same way, as rows "clean type" of the
# table; and every row's sheets printed with every dot the head leaves out
# (`verstak-render --print-neighbours`). A second table gives, for each row
# that misses its goal, how far it falls short, the clean type at its size
# (over "all" and on the row's worst text), what printing every dot gives,
# and its five commonest misreadings.
#
# usage: tools/legibility.sh [OUTDIR [BUILDDIR]]
#   OUTDIR keeps the streams, sheets, readings and, per row, what the five
#   texts of "all" were misread as (confusions-FONT-SIZE-STRIKE-PRINTER.tsv:
#   expected, read, count, "rule" where box drawing stands; a run of
#   neighbouring edits is one misreading; most frequent first); default: a
#   temporary folder, removed.
#   LEGIBILITY_JOBS (default 6) readings run at once; LEGIBILITY_FONTS (default
#   all four) the fonts to read, for a quick look at one font's glyphs;
#   LEGIBILITY_ROWS (default "print neighbours reference") the readings to
#   make: "reference" alone gives only the clean-type rows.
# Installs tesseract-ocr, tesseract-ocr-rus and fonts-dejavu-core with
# apt-get when run as root.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${2:-$root/build-legibility}"
jobs="${LEGIBILITY_JOBS:-6}"
packages=(tesseract-ocr tesseract-ocr-rus fonts-dejavu-core)

if ! command -v tesseract >/dev/null || ! tesseract --list-langs 2>/dev/null | grep -qx rus ||
  ! fc-list 2>/dev/null | grep -q "DejaVu Sans Mono"; then
  if [ "$(id -u)" -eq 0 ]; then
    echo "== installing ${packages[*]}" >&2
    apt-get install -y "${packages[@]}" >/dev/null 2>&1 ||
      { apt-get update >/dev/null && apt-get install -y "${packages[@]}" >/dev/null; }
  else
    echo "legibility: tesseract with Russian or DejaVu Sans Mono is missing (apt-get install" \
      "${packages[*]}, as root)" >&2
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
read -r -a fonts <<<"${LEGIBILITY_FONTS:-fast beautiful typewriter handwritten}"
kinds=" ${LEGIBILITY_ROWS:-print neighbours reference} "
wants() { [[ "$kinds" == *" $1 "* ]]; }

# The rows: font, size, strike, printer.
rows=()
for font in "${fonts[@]}"; do
  for size in "${sizes[@]}"; do
    [ "$font" = fast ] && rows+=("$font $size single epson")
    rows+=("$font $size single graphic" "$font $size double graphic")
  done
done

# One reading of a text. kind print: the row's stream through the virtual
# printer; neighbours: the same with every dot printed (skipped, and taken
# as the print's, where the head leaves none out); reference: the clean type
# in the font's cells. Every sheet is read by OCR, the whole scored.
read_one() {
  local kind=$1 font=$2 size=$3 strike=$4 printer=$5 text=$6
  local name="$font-$size-$strike-$printer-$text" flags=() render_flags=()
  [ "$strike" = double ] && flags+=(double)
  [ "$printer" = graphic ] && flags+=(graphic)
  case "$kind" in
    reference) name="reference-$font-$size-$text" ;;
    neighbours) name="$font-$size-$strike-$printer-neighbours-$text" render_flags+=(--print-neighbours) ;;
  esac
  rm -f "$out/$name"-[0-9][0-9][0-9].png "$out/$name.same"
  if [ "$kind" = reference ]; then
    "$tool" reference "$font" "$size" "$root/tools/legibility/$text.txt" "$out/$name"
  else
    "$tool" print "$font" "$size" "$root/tools/legibility/$text.txt" "$out/$name.prn" "${flags[@]}"
    "$tool" dots "$out/$name.prn" >"$out/$name.dots"
    local asked left_out
    read -r asked left_out <"$out/$name.dots"
    if [ "$kind" = neighbours ] && [ "$left_out" -eq 0 ]; then
      : >"$out/$name.same"
      return
    fi
    "$render" "${render_flags[@]}" --name "$name" "$out/$name.prn" "$out" >/dev/null
  fi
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

readings=()
for row in "${rows[@]}"; do
  read -r font size strike printer <<<"$row"
  for text in "${all_texts[@]}"; do
    wants print && readings+=("print $row $text")
    [ "$text" != punctuation ] && wants neighbours && readings+=("neighbours $row $text")
  done
done
if wants reference; then
  for font in "${fonts[@]}"; do
    for size in "${sizes[@]}"; do
      for text in "${all_texts[@]}"; do readings+=("reference $font $size single reference $text"); done
    done
  done
fi

echo "== ${#readings[@]} readings, $jobs at once" >&2
pids=()
for reading in "${readings[@]}"; do
  # shellcheck disable=SC2086  # the reading is six words
  read_one $reading &
  pids+=($!)
  if [ ${#pids[@]} -ge "$jobs" ]; then
    wait "${pids[0]}"
    pids=("${pids[@]:1}")
  fi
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

# The figures of a reading's files named PREFIX-TEXT: "PERCENT" for one text,
# "PERCENT WORST_TEXT WORST_PERCENT" over the five texts of "all". A
# neighbours reading skipped as the print's takes the print's score.
score_of() {
  local file="$out/$1-$2.score"
  [ -e "$out/$1-$2.same" ] && file="$out/${1%-neighbours}-$2.score"
  cat "$file"
}
text_percent() { read -r m e i < <(score_of "$1" "$2"); percent "$((m - i))" "$e"; }
all_percent() {
  local prefix=$1 matched=0 expected=0 inserted=0 worst="" worst_share=101 m e i share text
  for text in "${texts[@]}"; do
    read -r m e i < <(score_of "$prefix" "$text")
    matched=$((matched + m))
    expected=$((expected + e))
    inserted=$((inserted + i))
    share=$(percent "$((m - i))" "$e")
    if awk -v s="$share" -v w="$worst_share" 'BEGIN { exit !(s < w) }'; then
      worst=$text worst_share=$share
    fi
  done
  echo "$(percent "$((matched - inserted))" "$expected") $worst $worst_share" \
    "$(percent "$matched" "$expected")"
}
met_goal() { awk -v s="$1" -v g="$2" 'BEGIN { exit !(s >= g) }'; }

header="| font | cpi | strike | printer |"
rule="|---|---|---|---|"
for text in "${texts[@]}"; do
  header+=" $text |"
  rule+="---|"
done
echo "$header all | goal | met? | read back | punctuation | dots left out |"
echo "$rule---|---|---|---|---|---|"
table_line() {  # PREFIX FONT SIZE LABEL...: a row of the first table
  local prefix=$1 font=$2 size=$3 label=$4 dots=$5 line text share read_back g
  line="| $label |"
  for text in "${texts[@]}"; do line+=" $(text_percent "$prefix" "$text")% |"; done
  read -r share _ _ read_back < <(all_percent "$prefix")
  g=$(goal "$font" "$size")
  met="**no**"
  met_goal "$share" "$g" && met=yes
  echo "$line **$share%** | >= $g% | $met | $read_back% |" \
    "$(text_percent "$prefix" punctuation)% | $dots |"
}
if wants print; then
  for row in "${rows[@]}"; do
    read -r font size strike printer <<<"$row"
    base="$font-$size-$strike-$printer"
    asked=0 left_out=0
    for text in "${texts[@]}"; do
      read -r a l <"$out/$base-$text.dots"
      asked=$((asked + a)) left_out=$((left_out + l))
    done
    table_line "$base" "$font" "$size" "$font | $size | $strike | $printer" \
      "$(percent "$left_out" "$asked")%"
    # What the five texts of "all" were read as, most frequent first.
    for text in "${texts[@]}"; do cat "$out/$base-$text.tsv"; done |
      awk -F'\t' '{ n[$1 "\t" $2 "\t" $4] += $3 }
        END { for (k in n) { split(k, f, "\t"); print f[1] "\t" f[2] "\t" n[k] "\t" f[3] } }' |
      sort -t$'\t' -k3,3nr >"$out/confusions-$base.tsv"
  done
fi
if wants reference; then
  for font in "${fonts[@]}"; do
    for size in "${sizes[@]}"; do
      table_line "reference-$font-$size" "$font" "$size" \
        "clean type, $font cells | $size | single | reference" "–"
    done
  done
fi

# The second table: what stands in the way of each row that misses its goal.
wants print || exit 0
# The five commonest misreadings of a row, "expected→read ×n": blanks as ␣,
# nothing as ∅. Three kinds that no glyph of the row decides are one entry
# each: what was read where box drawing stands, blanks gained or lost, and a
# letter read as its look-alike of the other script (Latin p as Cyrillic р:
# the reader chooses the script by the word around the letter).
misreadings() {
  awk -F'\t' -v pairs="a а c с e е o о p р x х y у A А B В C С E Е H Н K К M М O О P Р T Т X Х" '
    BEGIN {
      n_pairs = split(pairs, letter, " ")
      for (i = 1; i < n_pairs; i += 2) {
        lookalike[letter[i] "\t" letter[i + 1]] = 1
        lookalike[letter[i + 1] "\t" letter[i]] = 1
      }
    }
    function shown(s) {
      if (s == "") return "∅"
      gsub(/\\/, "\\\\", s); gsub(/\|/, "\\|", s); gsub(/\*/, "\\*", s); gsub(/_/, "\\_", s)
      gsub(/`/, "\\`", s); gsub(/</, "\\<", s); gsub(/ /, "␣", s)
      return s
    }
    $4 == "rule" { rules += $3; next }
    ($1 == " " && $2 == "") || ($1 == "" && $2 == " ") { blanks += $3; next }
    ($1 "\t" $2) in lookalike { lookalikes += $3; next }
    { entry[++n] = shown($1) "→" shown($2) " ×" $3; count[n] = $3 }
    END {
      if (rules > 0) { entry[++n] = "rules read as text ×" rules; count[n] = rules }
      if (blanks > 0) { entry[++n] = "blanks gained or lost ×" blanks; count[n] = blanks }
      if (lookalikes > 0) {
        entry[++n] = "Latin and Cyrillic look-alikes ×" lookalikes; count[n] = lookalikes
      }
      for (k = 1; k <= 5 && k <= n; ++k) {
        best = 0
        for (i = 1; i <= n; ++i) if (!(i in used) && (best == 0 || count[i] > count[best])) best = i
        used[best] = 1
        out = out (k > 1 ? ", " : "") entry[best]
      }
      print out
    }' "$1"
}
echo
echo "| font | cpi | strike | printer | all | goal | short by | clean type | of it the reader's / the print's | worst text: row / clean type | every dot printed | commonest misreadings |"
echo "|---|---|---|---|---|---|---|---|---|---|---|---|"
for row in "${rows[@]}"; do
  read -r font size strike printer <<<"$row"
  base="$font-$size-$strike-$printer"
  read -r share worst worst_share _ < <(all_percent "$base")
  g=$(goal "$font" "$size")
  met_goal "$share" "$g" && continue
  short=$(awk -v s="$share" -v g="$g" 'BEGIN { printf "%.1f", g - s }')
  clean="–" clean_worst="–" every="–" split="–"
  if wants reference; then
    read -r clean _ _ < <(all_percent "reference-$font-$size")
    # The reader's part: how far clean type in these cells falls short of
    # the goal itself; the rest is the print's.
    split=$(awk -v s="$share" -v g="$g" -v c="$clean" 'BEGIN {
      r = g - c; if (r < 0) r = 0; if (r > g - s) r = g - s
      printf "%.1f / %.1f", r, g - s - r }')
    clean="$clean%"
    clean_worst="$(text_percent "reference-$font-$size" "$worst")%"
  fi
  if wants neighbours; then
    read -r every _ _ < <(all_percent "$base-neighbours")
    every="$every% ($(awk -v a="$every" -v b="$share" 'BEGIN { printf "%+.1f", a - b }'))"
  fi
  echo "| $font | $size | $strike | $printer | $share% | >= $g% | $short | $clean | $split |" \
    "$worst $worst_share% / $clean_worst | $every | $(misreadings "$out/confusions-$base.tsv") |"
done
