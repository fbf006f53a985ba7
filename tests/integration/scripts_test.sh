#!/usr/bin/env bash
# The project's scripts, run for real on stand-ins of the tools they call:
#  - scripts/install-deps.sh fails when a needed package is missing and cannot
#    be installed (not root, apt-get failing, apt-get "succeeding" without it);
#    with --run it asks only for what building and running need;
#  - ./run.sh leaves ./test.sh's build options as a fresh ./test.sh would have
#    them, before and after, and builds the target of every program;
#  - .ci/run fails when one of its steps is missing;
#  - a fuzz corpus replay whose fuzzer source is missing fails in ctest;
#  - ./fuzz.sh all runs every target of fuzz/targets.cmake, and fails when one
#    of them cannot be built;
#  - BUILD/programs.txt (what ./run.sh builds) names every program the README
#    names.
#
# Usage: scripts_test.sh SOURCE_DIR BUILD_DIR CMAKE CTEST
set -u
source_dir=$1
build_dir=$2
cmake_command=$3
ctest_command=$4
work=$(mktemp -d "${TMPDIR:-/tmp}/verstak-scripts-XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

# --- scripts/install-deps.sh -------------------------------------------------
# Stand-ins: dpkg-query answers from $work/installed, id -u from $FAKE_UID,
# apt-get install adds the packages of $work/installable it is asked for and
# exits with $FAKE_APT_STATUS.
bin=$work/bin
mkdir -p "$bin"
cat >"$bin/dpkg-query" <<'SH'
#!/bin/sh
package=$(eval echo "\${$#}")
grep -qx -- "$package" "$FAKE_WORK/installed" && printf 'install ok installed' && exit 0
exit 1
SH
cat >"$bin/id" <<'SH'
#!/bin/sh
echo "$FAKE_UID"
SH
cat >"$bin/apt-get" <<'SH'
#!/bin/sh
[ "$1" = install ] || exit 0
for p in "$@"; do
  grep -qx -- "$p" "$FAKE_WORK/installable" && echo "$p" >>"$FAKE_WORK/installed"
done
exit "$FAKE_APT_STATUS"
SH
chmod +x "$bin"/*
all_packages=$(sed -n 's/^[a-z_]*packages=(\(.*\))$/\1/p' "$source_dir/scripts/install-deps.sh" | tr ' ' '\n')
[ -n "$all_packages" ] || fail "no package lists found in install-deps.sh"

# deps NAME WANTED-STATUS UID APT-STATUS INSTALLED INSTALLABLE [ARGS]
deps() {
  printf '%s\n' $5 >"$work/installed"
  printf '%s\n' $6 >"$work/installable"
  PATH="$bin:$PATH" FAKE_WORK=$work FAKE_UID=$3 FAKE_APT_STATUS=$4 \
    "$source_dir/scripts/install-deps.sh" ${7:-} >"$work/deps.out" 2>&1
  status=$?
  if [ "$2" = 0 ] && [ "$status" != 0 ]; then
    fail "install-deps ($1): exit status $status, wanted 0: $(cat "$work/deps.out")"
  elif [ "$2" != 0 ] && [ "$status" = 0 ]; then
    fail "install-deps ($1): exit status 0 although a package is missing"
  fi
}
all_but_cmake=$(printf '%s\n' $all_packages | grep -vx cmake)
deps "all there" 0 1000 0 "$all_packages" ""
deps "missing, not root" 1 1000 0 "$all_but_cmake" "cmake"
deps "missing, apt-get fails" 1 0 100 "$all_but_cmake" ""
deps "missing, apt-get says yes" 1 0 0 "$all_but_cmake" ""
deps "missing, installed" 0 0 0 "$all_but_cmake" "cmake"
deps "--run without the test tools" 0 1000 0 \
  "$(printf '%s\n' $all_packages | grep -vx -e tmux -e libgtest-dev -e libbenchmark-dev)" "" --run

# --- ./run.sh and ./test.sh ----------------------------------------------------
# A cmake stand-in keeps a cache as cmake does (a -D option stays until given
# again), records the targets built, and makes build/verstak, which run.sh
# starts at the end.
cat >"$bin/cmake" <<'SH'
#!/bin/sh
if [ "$1" = --build ]; then
  shift 2
  target=all
  while [ $# -gt 0 ]; do [ "$1" = --target ] && target=$2; shift; done
  echo "$target" >>build/targets
  printf '#!/bin/sh\nexit 0\n' >build/verstak
  chmod +x build/verstak
  exit 0
fi
mkdir -p build
touch build/CMakeCache.txt
for arg in "$@"; do
  case "$arg" in
    -D*=*) name=${arg#-D}; name=${name%%=*}
           grep -v "^$name=" build/CMakeCache.txt >build/cache.new
           echo "${arg#-D}" >>build/cache.new
           mv build/cache.new build/CMakeCache.txt ;;
  esac
done
SH
cat >"$bin/ctest" <<'SH'
#!/bin/sh
exit 0
SH
chmod +x "$bin/cmake" "$bin/ctest"

# tree NAME: a copy of the scripts, with install-deps recording its arguments.
tree() {
  mkdir -p "$work/$1/scripts"
  cp "$source_dir/run.sh" "$source_dir/test.sh" "$work/$1/"
  printf '#!/bin/sh\necho "$*" >>"$(dirname "$0")/../deps-args"\n' >"$work/$1/scripts/install-deps.sh"
  chmod +x "$work/$1/scripts/install-deps.sh"
}
options() {
  sort "$work/$1/build/CMakeCache.txt"
}
in_tree() {
  (cd "$work/$1" && PATH="$bin:$PATH" "./$2" </dev/null >/dev/null 2>&1) || fail "$2 in $1 failed"
}

tree fresh
in_tree fresh test.sh
tree mixed
in_tree mixed run.sh
grep -qx -- "--run" "$work/mixed/deps-args" || fail "run.sh did not ask install-deps for --run only"
grep -qx programs "$work/mixed/build/targets" || fail "run.sh did not build the target programs"
in_tree mixed test.sh
[ "$(options mixed)" = "$(options fresh)" ] ||
  fail "after run.sh, test.sh builds with $(options mixed | tr '\n' ' '), not $(options fresh | tr '\n' ' ')"
in_tree mixed run.sh
[ "$(options mixed)" = "$(options fresh)" ] ||
  fail "run.sh after test.sh changed the options to $(options mixed | tr '\n' ' ')"

# --- .ci/run ------------------------------------------------------------------
mkdir -p "$work/ci/.ci" "$work/ci/scripts"
cp "$source_dir/.ci/run" "$work/ci/.ci/run"
for step in test.sh scripts/sanitize.sh scripts/ci-fuzz.sh; do
  printf '#!/bin/sh\necho %s >>"%s/ci/ran"\n' "$step" "$work" >"$work/ci/$step"
  chmod +x "$work/ci/$step"
done
"$work/ci/.ci/run" >/dev/null 2>&1 || fail ".ci/run failed with every step there"
[ "$(cat "$work/ci/ran" 2>/dev/null | tr '\n' ' ')" = "test.sh scripts/sanitize.sh scripts/ci-fuzz.sh " ] ||
  fail ".ci/run ran: $(cat "$work/ci/ran" 2>/dev/null | tr '\n' ' ')"
for step in test.sh scripts/sanitize.sh scripts/ci-fuzz.sh; do
  mv "$work/ci/$step" "$work/ci/$step.away"
  "$work/ci/.ci/run" >/dev/null 2>&1 && fail ".ci/run passed without $step"
  mv "$work/ci/$step.away" "$work/ci/$step"
done

# --- a replay without its fuzzer source -----------------------------------------
mkdir -p "$work/replay"
cat >"$work/replay/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.20)
project(replay_check NONE)
enable_testing()
include($source_dir/cmake/fuzz_replay.cmake)
verstak_replay(gone \${CMAKE_SOURCE_DIR}/no_such_fuzzer.cpp)
CMAKE
"$cmake_command" -S "$work/replay" -B "$work/replay/build" >/dev/null 2>&1 ||
  fail "the replay check's project does not configure"
(cd "$work/replay/build" && "$ctest_command" >"$work/replay.out" 2>&1) &&
  fail "ctest passed with a replay whose fuzzer source is missing"
grep -q fuzz_corpus_gone "$work/replay.out" || fail "ctest does not list the replay: $(cat "$work/replay.out")"

# --- ./fuzz.sh all -----------------------------------------------------------------
# Stand-in cmake: building makes a stand-in fuzzer of every target asked for,
# except $FAKE_MISSING, which it does not define (the help target leaves it
# out too); a stand-in fuzzer reports one run and finds nothing.
fuzzbin=$work/fuzzbin
mkdir -p "$fuzzbin" "$work/fuzz"
touch "$work/fuzz/CMakeCache.txt"
cat >"$fuzzbin/cmake" <<'SH'
#!/bin/sh
build=$2
shift 2
while [ $# -gt 0 ] && [ "$1" != --target ]; do shift; done
shift
for target in "$@"; do
  if [ "$target" = help ]; then
    sed -n 's/^ *"\([a-z_]*\) .*/... fuzz_\1/p' "$FAKE_LIST" | grep -vx -- "... $FAKE_MISSING"
    exit 0
  fi
  [ "$target" = "$FAKE_MISSING" ] && { echo "No rule to make target '$target'"; exit 2; }
  printf '#!/bin/sh\necho stat::number_of_executed_units: 1\n' >"$build/$target"
  chmod +x "$build/$target"
done
SH
chmod +x "$fuzzbin/cmake"
fuzz_all() {
  rm -f "$work/fuzz"/fuzz_*
  PATH="$fuzzbin:$PATH" FAKE_LIST="$source_dir/fuzz/targets.cmake" FAKE_MISSING=$1 \
    VERSTAK_FUZZ_BUILD=$work/fuzz "$source_dir/fuzz.sh" all 1 >"$work/fuzz.out" 2>&1
}
listed=$("$source_dir/fuzz.sh" list)
[ -n "$listed" ] || fail "fuzz.sh lists no targets"
fuzz_all "" || fail "fuzz.sh all failed with every target there: $(cat "$work/fuzz.out")"
for name in $listed; do
  grep -q "^$name: .* ok$" "$work/fuzz.out" || fail "fuzz.sh all did not run $name: $(cat "$work/fuzz.out")"
done
last=$(printf '%s\n' $listed | tail -1)
fuzz_all "fuzz_$last" && fail "fuzz.sh all passed without the target fuzz_$last"

# --- the programs ./run.sh builds -------------------------------------------------
[ -s "$build_dir/programs.txt" ] || fail "no $build_dir/programs.txt"
for program in $(grep -oE '\bverstak(-[a-z]+)*\b' "$source_dir/README.md" | sort -u); do
  grep -qx -- "$program" "$build_dir/programs.txt" ||
    fail "the README names $program, which the target programs does not build"
done

[ "$failed" = 0 ] && echo PASS
exit "$failed"
