#!/usr/bin/env bash
# The build's source lists do not depend on where the checkout lies: a copy
# of the project under folders named as those the lists leave out (fuzz,
# platform/widgets) configures with the same tests as this build, and
# builds the same objects as the copy does from a plain folder.
# Arguments: cmake, ctest, the C++ compiler, the project's source folder,
# this build's folder.
set -euo pipefail
cmake="$1"
ctest="$2"
compiler="$3"
project="$4"
build="$5"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Configures the checkout in the folder into the build folder given.
configure() {
  "$cmake" -S "$1" -B "$2" -G Ninja -DCMAKE_CXX_COMPILER="$compiler" -DBUILD_TESTING=ON >"$work/configure.log" 2>&1 \
    || { cat "$work/configure.log" >&2; fail "the checkout in $1 did not configure"; }
}
# Every test's name, one a line, sorted.
test_names() {
  "$ctest" --test-dir "$1" -N | sed -n 's/^ *Test *#[0-9]*: //p' | sort
}
# Every object file the build makes, one a line, sorted.
objects() {
  grep -o 'CMakeFiles/[^ :]*\.o' "$1/build.ninja" | sort -u
}

mkdir -p "$work/plain/checkout"
for entry in "$project"/*; do
  [[ "$(basename "$entry")" == build* ]] || cp -r "$entry" "$work/plain/checkout/"
done
configure "$work/plain/checkout" "$work/plain/build"
objects "$work/plain/build" >"$work/plain-objects"

checkout="$work/fuzz/platform/widgets/checkout"
mkdir -p "$(dirname "$checkout")"
mv "$work/plain/checkout" "$checkout"
configure "$checkout" "$work/odd-build"

test_names "$build" >"$work/expected-tests"
test_names "$work/odd-build" >"$work/found-tests"
[ -s "$work/expected-tests" ] || fail "this build lists no tests"
cmp -s "$work/expected-tests" "$work/found-tests" \
  || { diff "$work/expected-tests" "$work/found-tests" >&2; fail "the checkout under $checkout found other tests"; }
objects "$work/odd-build" >"$work/odd-objects"
cmp -s "$work/plain-objects" "$work/odd-objects" \
  || { diff "$work/plain-objects" "$work/odd-objects" >&2; fail "the checkout under $checkout builds other objects"; }
echo "PASS"
