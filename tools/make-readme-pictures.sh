#!/usr/bin/env bash
# Makes the README's pictures in docs/images: the main menu, the main menu
# with the font list open, the page view of the sample letter, and the sheet
# the virtual printer prints from it.
# usage: tools/make-readme-pictures.sh [BUILDDIR]   (default build-pictures)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-pictures}"
images="$root/docs/images"
scale=2            # screen cells of 18 x 32 pixels
sheet_scale=0.5    # the printed sheet at 120 pixels per inch

cmake -S "$root" -B "$build" -DVERSTAK_TOOLS=ON -DVERSTAK_TESTS=OFF -DVERSTAK_BENCHMARKS=OFF \
  >/dev/null
cmake --build "$build" -j2 --target verstak-render >/dev/null
if ! cmake --build "$build" -j2 --target verstak-screenshot >"$build/screenshot-build.log" 2>&1; then
  tail -n 20 "$build/screenshot-build.log" >&2
  echo "make-readme-pictures: verstak-screenshot did not build (it needs FreeType," \
    "libfreetype-dev, and libpng, libpng-dev); see $build/screenshot-build.log" >&2
  exit 1
fi
screenshot="$build/verstak-screenshot"
render="$build/verstak-render"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$images"

# The key scripts, from the main menu as the program starts:
choose_file="<Enter><Enter>"         # "Выбор файла", letter.txt
font_list="<Enter><Down>"            # "Шрифт" open, on "красивый"
font_chosen="<Enter><Enter>"         # "красивый", "станд."
interval_kept="<Enter><Enter>"       # "Интервал" 1.4 as it is
open_view="<Left><Enter>"            # "Печать": the page view
print_sheet="<F10><Idle>"            # F10 prints the sheet shown

"$screenshot" --scale "$scale" "" "$images/main-menu.png"
"$screenshot" --scale "$scale" "$choose_file$font_list" "$images/main-menu-fonts.png"
view_keys="$choose_file$font_list$font_chosen$interval_kept$open_view"
"$screenshot" --scale "$scale" "$view_keys" "$images/page-view.png"
"$screenshot" --scale "$scale" --print "$work/letter.prn" "$view_keys$print_sheet" \
  "$work/after-print.png"
"$render" --dpi-scale "$sheet_scale" --name sheet "$work/letter.prn" "$work" >/dev/null
cp "$work/sheet-001.png" "$images/printed-sheet.png"

ls -l "$images"/main-menu.png "$images"/main-menu-fonts.png "$images"/page-view.png \
  "$images"/printed-sheet.png >&2
