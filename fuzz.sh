#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer, UBSan) and runs them.
#
#   ./fuzz.sh TARGET SECONDS     one target, e.g. ./fuzz.sh text_reader 60
#   ./fuzz.sh all SECONDS        every target in turn, SECONDS each
#   ./fuzz.sh list               the targets
#
# Each target runs on a working copy of its committed seeds (fuzz/corpus/NAME)
# in BUILD/corpus/NAME, which grows with what the fuzzer finds and is never
# committed; crashes land in BUILD/artifacts/NAME/ and logs in BUILD/logs/.
# BUILD is build-fuzz at the top of the repository, or $VERSTAK_FUZZ_BUILD.
# The targets are those of fuzz/targets.cmake. The exit status is 1 when some
# target found a fault or could not be built (all of them are built first).
set -euo pipefail
repo=$(cd "$(dirname "$0")" && pwd)
build=${VERSTAK_FUZZ_BUILD:-$repo/build-fuzz}
jobs=${VERSTAK_FUZZ_JOBS:-2}

# The targets and their libFuzzer options, from the one list of them
# (fuzz/targets.cmake: "NAME LIBRARY [OPTION...]" a line).
entries=$(sed -n 's/^ *"\([^"]*\)".*/\1/p' "$repo/fuzz/targets.cmake")
read -r -a targets <<<"$(awk '{print $1}' <<<"$entries" | tr '\n' ' ')"
[ ${#targets[@]} -gt 0 ] || { echo "fuzz.sh: no targets in fuzz/targets.cmake" >&2; exit 1; }

# Extra libFuzzer options of a target.
options_of() {
  awk -v name="$1" '$1 == name { for (i = 3; i <= NF; ++i) printf "%s ", $i }' <<<"$entries"
}

usage() {
  echo "usage: $0 TARGET SECONDS | all SECONDS | list" >&2
  echo "targets: ${targets[*]}" >&2
  exit 2
}

configure() {
  if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$repo" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DVERSTAK_FUZZERS=ON -DVERSTAK_TESTS=OFF -DVERSTAK_BENCHMARKS=OFF >"$build/configure.log" 2>&1 ||
      { cat "$build/configure.log" >&2; echo "fuzz.sh: configuring $build failed" >&2; exit 1; }
  fi
}

build_targets() {
  cmake --build "$build" -j"$jobs" --target "$@" >"$build/build.log" 2>&1 ||
    { tail -40 "$build/build.log" >&2; echo "fuzz.sh: building $* failed" >&2; exit 1; }
}

# Runs one target; prints one line: runs, corpus size, result.
run_target() {
  local name=$1 seconds=$2
  local corpus=$build/corpus/$name artifacts=$build/artifacts/$name log=$build/logs/$name.log
  mkdir -p "$corpus" "$artifacts" "$build/logs"
  if [ -d "$repo/fuzz/corpus/$name" ]; then
    cp -n "$repo/fuzz/corpus/$name"/* "$corpus"/ 2>/dev/null || true
  fi
  local status=0
  # shellcheck disable=SC2046
  ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1} \
  UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
    "$build/fuzz_$name" -max_total_time="$seconds" -timeout=20 -print_final_stats=1 \
      -artifact_prefix="$artifacts/" $(options_of "$name") "$corpus" >"$log" 2>&1 || status=$?
  local runs
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  local files
  files=$(find "$corpus" -type f | wc -l)
  if [ "$status" -eq 0 ]; then
    echo "$name: ${runs:-?} runs in ${seconds}s, corpus $files files: ok"
  else
    echo "$name: FAULT after ${runs:-?} runs (exit $status); see $log and $artifacts/"
    grep -m3 -E 'ERROR:|runtime error:|SUMMARY:' "$log" | sed 's/^/  /' || true
  fi
  return "$status"
}

[ $# -ge 1 ] || usage
case $1 in
  list)
    printf '%s\n' "${targets[@]}"
    exit 0
    ;;
esac
[ $# -eq 2 ] || usage
seconds=$2
[[ $seconds =~ ^[1-9][0-9]*$ ]] || usage

if [ "$1" = all ]; then
  chosen=("${targets[@]}")
else
  name=${1#fuzz_}
  [[ " ${targets[*]} " == *" $name "* ]] || usage
  chosen=("$name")
fi

mkdir -p "$build"
configure
executables=()
for name in "${chosen[@]}"; do executables+=("fuzz_$name"); done
build_targets "${executables[@]}"

failed=0
for name in "${chosen[@]}"; do
  run_target "$name" "$seconds" || failed=1
done
exit "$failed"
