#!/usr/bin/env bash
# Installs the Debian packages of the named lists (scripts/packages/NAME.txt,
# one package a line, # for comments) that are missing, and the npm packages
# of NAME.npm.txt beside them (NAME@VERSION, installed globally):
#   install-deps.sh --lean golden   what scripts/golden.sh builds with
#   install-deps.sh golden test     and what the project's own tests need
# --lean leaves out the packages that those only recommend.
set -euo pipefail
cd "$(dirname "$0")"
apt_options=()
if [[ ${1-} == --lean ]]; then
  apt_options=(--no-install-recommends)
  shift
fi
(($#)) || { echo "usage: install-deps.sh [--lean] LIST..." >&2; exit 2; }
packages=() npm_packages=()
for list in "$@"; do
  [[ -f packages/$list.txt ]] || { echo "install-deps.sh: no package list '$list'" >&2; exit 2; }
  while read -r line; do
    line=${line%%#*}
    read -r -a words <<<"$line"
    packages+=("${words[@]}")
  done <"packages/$list.txt"
  [[ -f packages/$list.npm.txt ]] || continue
  while read -r line; do
    line=${line%%#*}
    read -r -a words <<<"$line"
    npm_packages+=("${words[@]}")
  done <"packages/$list.npm.txt"
done
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing Debian packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${apt_options[@]}" "${missing[@]}" >/dev/null
fi
if ((${#npm_packages[@]})); then
  # Node.js comes with npm where it is not Debian's own.
  command -v npm >/dev/null || { echo "installing Debian packages: npm"; apt-get install -y -qq npm >/dev/null; }
  installed=$(npm ls -g --depth=0 2>/dev/null || true)
  missing=()
  for p in "${npm_packages[@]}"; do
    [[ $installed == *"── $p"* ]] || missing+=("$p")
  done
  if ((${#missing[@]})); then
    echo "installing npm packages: ${missing[*]}"
    npm install -g --no-audit --no-fund --silent "${missing[@]}" >/dev/null
  fi
fi
