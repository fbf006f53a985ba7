#!/usr/bin/env bash
# Measures the program against reference tools in the same run and prints one
# table: composing sheets against enscript and Ghostscript's Epson driver,
# the "+" search against wc -l, a UTF-8 text opened and searched against
# iconv | wc -l, paging memory against less (and of a UTF-8 text), the
# virtual printer, and the real program on a pseudo-terminal.
#
# Installs what it needs when run as root, builds a Release build in
# build-bench/, makes its text files in a temporary folder and removes them.
# A benchmark that fails stops the run, except the last two, whose failure is
# shown in the table; either way the exit status is then 1.
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)

need=()
command -v enscript >/dev/null || need+=(enscript)
command -v gs >/dev/null || need+=(ghostscript)
[ -x /usr/bin/time ] || need+=(time)
command -v less >/dev/null || need+=(less)
command -v iconv >/dev/null || need+=(libc-bin)
if [ ${#need[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    apt-get install -y "${need[@]}" >/dev/null 2>&1 ||
      { apt-get update >/dev/null && apt-get install -y "${need[@]}" >/dev/null; }
  else
    echo "missing: ${need[*]} (run as root to install them)" >&2
    exit 1
  fi
fi

build="$root/build-bench"
echo "== building (Release) in $build" >&2
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVERSTAK_TESTS=OFF -DVERSTAK_BENCHMARKS=ON \
  >/dev/null
cmake --build "$build" -j"$(nproc)" --target verstak bench_compose bench_reader bench_page_rss \
  bench_make_text bench_vprinter bench_print_time >/dev/null
# Everything cmake --install puts in place, for verstak-print and the queue.
cmake --build "$build" -j"$(nproc)" >/dev/null
b="$build/bench"

work=$(mktemp -d "${TMPDIR:-/tmp}/verstak-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM HUP
results="$work/results"
mkdir -p "$results"

now_ns() { date +%s%N; }

echo "== composing sheets" >&2
"$b/bench_compose" --benchmark_format=json --benchmark_out="$results/compose.json" \
  --benchmark_out_format=json >/dev/null

echo "== reference: enscript | gs eps9high" >&2
ref_sheets=200
"$b/bench_make_text" "$work/ref.txt" "$ref_sheets"
# enscript reads KOI8-R for Russian; its Courier metrics hold no Cyrillic
# letters, so it sets each as a "?" glyph: the same cells on the page.
iconv -f CP866 -t KOI8-R "$work/ref.txt" >"$work/ref.koi"
best=""
for run in 1 2; do
  start=$(now_ns)
  enscript -q -X koi8 --no-header -L 63 -f Courier10 -p - "$work/ref.koi" |
    gs -q -dNOPAUSE -dBATCH -sDEVICE=eps9high -r240x216 -sOutputFile="$work/ref.prn" -
  t=$(($(now_ns) - start))
  if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
done
pages=$(enscript -q -X koi8 --no-header -L 63 -f Courier10 -p - "$work/ref.koi" | grep -c '^%%Page:')
ref_bytes=$(stat -c %s "$work/ref.prn")
echo "{\"ms_per_sheet\": $((best / pages / 1000000)).$(printf '%03d' $((best / pages % 1000000 / 1000))), \"bytes_per_sheet\": $((ref_bytes / pages)), \"pages\": $pages}" \
  >"$results/reference.json"
echo "== estimated printing time a sheet on a 9-pin FX (the virtual printer's model)" >&2
"$b/bench_print_time" --stream "$work/ref.prn" "$pages" >"$results/print_time_reference.json"
"$b/bench_print_time" 3 >"$results/print_time.jsonl"
rm -f "$work/ref.prn"

echo "== the \"+\" search on 200 MB against wc -l" >&2
"$b/bench_make_text" "$work/BIG200.TXT" --bytes 209715200
cat "$work/BIG200.TXT" >/dev/null  # warm cache
times=()
for run in 1 2 3 4 5; do
  start=$(now_ns)
  wc -l "$work/BIG200.TXT" >/dev/null
  t=$(($(now_ns) - start))
  times+=("$((t / 1000000)).$(printf '%06d' $((t % 1000000)))")
done
wc_ms=$(printf '%s\n' "${times[@]}" | sort -g | sed -n 3p)
echo "{\"ms\": $wc_ms}" >"$results/wc.json"
VERSTAK_BENCH_TEXT="$work/BIG200.TXT" "$b/bench_reader" --benchmark_filter=BM_SkipToLastSheet \
  --benchmark_format=json \
  --benchmark_out="$results/reader.json" --benchmark_out_format=json >/dev/null
rm -f "$work/BIG200.TXT"

# A UTF-8 text of about the given size: the benchmark text in code page 866,
# as many sheets as make that many bytes once converted, through iconv.
make_utf8_text() {
  "$b/bench_make_text" "$work/sample.txt" 1000
  local cp866_bytes utf8_bytes
  cp866_bytes=$(stat -c %s "$work/sample.txt")
  utf8_bytes=$(iconv -f CP866 -t UTF-8 "$work/sample.txt" | wc -c)
  "$b/bench_make_text" "$work/utf8-source.txt" --bytes $(($2 * cp866_bytes / utf8_bytes))
  iconv -f CP866 -t UTF-8 "$work/utf8-source.txt" >"$1"
  rm -f "$work/sample.txt" "$work/utf8-source.txt"
}

echo "== a 200 MB UTF-8 text opened and \"+\" to its end against iconv | wc -l" >&2
make_utf8_text "$work/UTF8200.TXT" 209715200
cat "$work/UTF8200.TXT" >/dev/null  # warm cache
times=()
for run in 1 2 3 4 5; do
  start=$(now_ns)
  iconv -f UTF-8 -t CP866 "$work/UTF8200.TXT" | wc -l >/dev/null
  t=$(($(now_ns) - start))
  times+=("$((t / 1000000)).$(printf '%06d' $((t % 1000000)))")
done
iconv_ms=$(printf '%s\n' "${times[@]}" | sort -g | sed -n 3p)
echo "{\"ms\": $iconv_ms}" >"$results/iconv.json"
VERSTAK_BENCH_UTF8_TEXT="$work/UTF8200.TXT" "$b/bench_reader" \
  --benchmark_filter=BM_OpenUtf8AndSkipToLastSheet --benchmark_format=json \
  --benchmark_out="$results/reader_utf8.json" --benchmark_out_format=json >/dev/null
rm -f "$work/UTF8200.TXT"

echo "== paging 1 GB to its end: peak memory against less" >&2
"$b/bench_make_text" "$work/BIG1G.TXT" --bytes 1073741824
"$b/bench_page_rss" "$work/BIG1G.TXT" >"$results/rss.txt"
python3 bench/pty_less.py "$work/BIG1G.TXT" "$work" >"$results/less.json"
rm -f "$work/BIG1G.TXT"

echo "== paging a 1 GB UTF-8 text to its end: peak memory" >&2
make_utf8_text "$work/UTF8-1G.TXT" 1073741824
"$b/bench_page_rss" --text "$work/UTF8-1G.TXT" >"$results/rss_utf8.txt"
rm -f "$work/UTF8-1G.TXT"

echo "== the virtual printer" >&2
"$b/bench_vprinter" --benchmark_filter='BM_PrintAndWrite(Sheet|PdfPage)' --benchmark_format=json \
  --benchmark_out="$results/vprinter.json" --benchmark_out_format=json >/dev/null

echo "== a job of 10 sheets as one PDF against its PNG images" >&2
"$b/bench_make_text" "$work/job.txt" 10
job_env=(env HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data")
mkdir -p "$work/home"
{
  printf '{'
  sep=""
  for font in fast beautiful; do
    for into in job.pdf job-png; do
      rm -rf "${work:?}/$into"
      start=$(now_ns)
      "${job_env[@]}" "$build/verstak-print" --font "$font" --printer epson --margin 0 \
        --sheets 1-10 --preview "$work/$into" "$work/job.txt" 2>/dev/null
      t=$(($(now_ns) - start))
      bytes=$(du -cb "$work/$into" | tail -1 | cut -f1)
      printf '%s"%s %s": {"ms": %d, "bytes": %d}' "$sep" "$font" "${into#job}" \
        $((t / 1000000)) "$bytes"
      sep=", "
    done
  done
  printf '}\n'
} >"$results/job_pdf.json"

echo "== the program on a pseudo-terminal" >&2
"$b/bench_make_text" "$work/pty.txt" 10
failed=()
python3 bench/pty_bench.py "$build/verstak" "$work/pty.txt" "$work/pty" >"$results/pty.json" ||
  failed+=("the program on a pseudo-terminal")

echo "== verstak-print and the print service's queue" >&2
if ! bench/print_bench.sh "$build" "$work" >"$results/print.md"; then
  echo "verstak-print and the queue: the benchmark failed" >>"$results/print.md"
  failed+=("verstak-print and the queue")
fi

echo "== the print service under load: 8 clients x 50 jobs, faults, cancellations" >&2
load_status=0
bench/cups_load.sh "$build" "$work" >"$results/cups_load.md" || load_status=$?
case $load_status in
  0) ;;
  77) echo "The print service under load was not measured: cupsd cannot run here." >"$results/cups_load.md" ;;
  *)
    echo "The print service under load lost jobs (see above)." >>"$results/cups_load.md"
    failed+=("the print service under load")
    ;;
esac

echo >&2
echo "Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'), $(date -u '+%Y-%m-%d %H:%M UTC')"
echo
python3 bench/report.py "$results"
echo
cat "$results/print.md"
echo
cat "$results/cups_load.md"
if [ ${#failed[@]} -gt 0 ]; then
  printf 'bench.sh: failed: %s\n' "${failed[@]}" >&2
  exit 1
fi
