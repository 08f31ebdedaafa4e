#!/usr/bin/env bash
# Installs the Debian packages that the build and the tests need, when missing.
set -euo pipefail
# The compilers and build tools; GoogleTest and Google Benchmark; dtl for the
# line diff; what the tests run or read: the Unicode data, the terminfo
# database and ncurses (the terminfo oracle), tmux (a real terminal), xmllint
# (the JUnit schemas), python3 (JSON checks, the Unicode table generator);
# the Windows cross compiler and Wine to run what it builds.
packages=(cmake ninja-build g++ clang libgtest-dev libbenchmark-dev libdtl-dev
          unicode-data ncurses-base ncurses-term libncurses-dev tmux libxml2-utils
          python3 bash
          g++-mingw-w64-x86-64-posix wine wine64)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}" >/dev/null
fi
