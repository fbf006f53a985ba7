#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks what arrived: the
# programs (the renderer and verstak-print run from there), the manual pages
# (rendered by man when it is there), the print service's filter where CUPS
# looks for filters and its PPD where CUPS looks for models, both relative
# to the prefix.
# Usage: install_test.sh CMAKE BUILD_DIR
set -euo pipefail
cmake_command=$1
build_dir=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

fail() {
  echo "install_test: $*" >&2
  exit 1
}

"$cmake_command" --install "$build_dir" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; fail "cmake --install failed"; }

for program in bin/verstak bin/verstak-print bin/verstak-render lib/cups/filter/verstak-cups-filter; do
  [ -f "$prefix/$program" ] || fail "$program was not installed"
  [ -x "$prefix/$program" ] || fail "$program is not executable"
done
for name in verstak verstak-print; do
  page=$prefix/share/man/man1/$name.1
  [ -f "$page" ] || fail "share/man/man1/$name.1 was not installed"
  cmp -s "$page" "$(dirname "$0")/../../docs/$name.1" || fail "the installed manual page differs from docs/$name.1"
done
ppd=$prefix/share/ppd/verstak/verstak-fx.ppd
[ -f "$ppd" ] || fail "share/ppd/verstak/verstak-fx.ppd was not installed"
grep -q '^\*NickName: "9-pin Epson FX (Verstak fonts)"$' "$ppd" || fail "the PPD does not have its name"
if command -v cupstestppd >/dev/null 2>&1; then
  # The filter is looked for in the system's folder, where this prefix did not put it.
  cupstestppd -W filters "$ppd" >"$work/ppd.log" 2>&1 || { cat "$work/ppd.log" >&2; fail "cupstestppd fails the PPD"; }
fi

# The installed verstak-print and filter give the same bytes for a text.
printf 'Hello\r\n' >"$work/hello.txt"
HOME=$work XDG_CONFIG_HOME=$work/config "$prefix/bin/verstak-print" -o "$work/print.prn" "$work/hello.txt" ||
  fail "the installed verstak-print failed"
PPD=$ppd "$prefix/lib/cups/filter/verstak-cups-filter" 1 user title 1 "" "$work/hello.txt" >"$work/filter.prn" ||
  fail "the installed filter failed"
cmp -s "$work/print.prn" "$work/filter.prn" || fail "the installed filter and verstak-print differ"

# The installed renderer works on its own: "A", carriage return, form feed
# make one sheet.
printf 'A\r\f' >"$work/job.prn"
"$prefix/bin/verstak-render" "$work/job.prn" "$work/sheets" >"$work/render.log" 2>&1 ||
  { cat "$work/render.log" >&2; fail "the installed verstak-render failed"; }
[ -s "$work/sheets/job-001.png" ] || fail "the installed verstak-render wrote no sheet"
"$prefix/bin/verstak-render" --help | grep -q '^Usage: verstak-render' ||
  fail "the installed verstak-render gives no usage"

if command -v man >/dev/null 2>&1; then
  MANWIDTH=80 man --warnings -l "$page" >"$work/page.txt" 2>"$work/man.log" ||
    { cat "$work/man.log" >&2; fail "man cannot render the installed page"; }
  [ ! -s "$work/man.log" ] || { cat "$work/man.log" >&2; fail "man warns about the installed page"; }
  grep -q '^NAME' "$work/page.txt" || fail "the rendered page has no NAME section"
  grep -q 'verstak' "$work/page.txt" || fail "the rendered page does not name the program"
  MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/verstak-print.1" >/dev/null 2>"$work/man2.log" &&
    [ ! -s "$work/man2.log" ] || { cat "$work/man2.log" >&2; fail "man warns about verstak-print.1"; }
else
  echo "install_test: man is missing; the page was not rendered" >&2
fi
