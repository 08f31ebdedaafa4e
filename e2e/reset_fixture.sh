#!/usr/bin/env bash
# Makes a fresh fixture tree for the end-to-end tests to edit: a copy of the
# checkout's golden files and of a build's stand-in tool, where a suite
# rooted there looks for them. Used by the C++ harness and by the Windows
# end-to-end script.
#   reset_fixture.sh FIXTURE_ROOT SOURCE_DIR TOOL
set -euo pipefail
root=$1 src=$2 tool=$3
rm -rf "$root"
mkdir -p "$root/tests/golden" "$root/target/debug"
cp -R "$src/tests/golden/jux" "$root/tests/golden/"
cp "$tool" "$root/target/debug/"
