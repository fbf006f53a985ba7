#!/bin/sh
# verstak-render never replaces a sheet image: a second stream rendered under
# the same name into the same folder takes NAME-001-2.png, the first image
# stays as it was, and standard error names the new file.
#
# Usage: render_keeps_sheets.sh PATH-TO-VERSTAK-RENDER
set -u
render=${1:?usage: render_keeps_sheets.sh PATH-TO-VERSTAK-RENDER}
work=$(mktemp -d "${TMPDIR:-/tmp}/verstak-render-keeps-XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}
printf 'first\r\n\f' >"$work/a.prn"
printf 'second, other text\r\n\f' >"$work/b.prn"
"$render" --name job "$work/a.prn" "$work/out" >/dev/null 2>"$work/err1" ||
  fail "the first render failed: $(cat "$work/err1")"
[ -s "$work/out/job-001.png" ] || fail "no job-001.png"
cp "$work/out/job-001.png" "$work/first.png"
"$render" --name job "$work/b.prn" "$work/out" >/dev/null 2>"$work/err2" ||
  fail "the second render failed: $(cat "$work/err2")"
cmp -s "$work/out/job-001.png" "$work/first.png" || fail "job-001.png was overwritten"
[ -s "$work/out/job-001-2.png" ] || fail "the second sheet is not job-001-2.png: $(ls "$work/out")"
cmp -s "$work/out/job-001-2.png" "$work/first.png" && fail "job-001-2.png is the first stream's sheet"
expected="verstak-render: $work/out/job-001.png is there already: this sheet is $work/out/job-001-2.png"
[ "$(cat "$work/err2")" = "$expected" ] || fail "standard error says \"$(cat "$work/err2")\""
echo "PASS"
