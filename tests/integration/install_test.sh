#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks what arrived: the two
# programs (the renderer run from there on a small stream), the manual page
# (rendered by man when it is there).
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

for program in bin/verstak bin/verstak-render; do
  [ -f "$prefix/$program" ] || fail "$program was not installed"
  [ -x "$prefix/$program" ] || fail "$program is not executable"
done
page=$prefix/share/man/man1/verstak.1
[ -f "$page" ] || fail "share/man/man1/verstak.1 was not installed"
cmp -s "$page" "$(dirname "$0")/../../docs/verstak.1" || fail "the installed manual page differs from docs/verstak.1"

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
else
  echo "install_test: man is missing; the page was not rendered" >&2
fi
