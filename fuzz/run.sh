#!/usr/bin/env bash
# Runs fuzz targets of a fuzz build on their seed corpora and prints one line
# of figures per target: executions, seconds, corpus, coverage.
#   bash fuzz/run.sh [-t SECONDS] [-n RUNS] [-b BUILD_DIR] [TARGET...]
# Defaults: 10 s each, no limit of runs, build-fuzz/, every target. Inputs
# that the run finds new go to a scratch folder, not into the corpus; an
# input that fails a target is kept in BUILD_DIR/fuzz-findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=10 runs=-1 build=build-fuzz
while getopts t:n:b: opt; do
  case $opt in
    t) seconds=$OPTARG ;;
    n) runs=$OPTARG ;;
    b) build=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
targets=("$@")
if ((${#targets[@]} == 0)); then
  for corpus in fuzz/corpus/*/; do targets+=("$(basename "$corpus")"); done
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
findings="$build/fuzz-findings"
mkdir -p "$findings"
failed=0
for t in "${targets[@]}"; do
  mkdir -p "$scratch/$t"
  # Standard output closed: the option parser writes its warnings there.
  if "$build/fuzz/${t}_fuzz" -max_total_time="$seconds" -runs="$runs" -timeout=25 -close_fd_mask=1 \
      -artifact_prefix="$findings/$t-" "$scratch/$t" "fuzz/corpus/$t" >"$scratch/$t.log" 2>&1; then
    # "#2048<tab>DONE   cov: 520 ft: 1019 corp: 82/3435b lim: 83 exec/s: 409 rss: 51Mb"
    done_line=$(grep -a 'DONE  ' "$scratch/$t.log" | tail -1)
    time_line=$(grep -a '^Done ' "$scratch/$t.log" | tail -1)
    read -r execs _ cov_word cov ft_word ft corp_word corp _ <<<"${done_line#\#}"
    printf '%-16s %10s execs in %6s s   corpus %-12s cov %-5s ft %s\n' "$t" "$execs" \
      "$(sed 's/.* in \([0-9]*\) second.*/\1/' <<<"$time_line")" "$corp" "$cov" "$ft"
  else
    echo "$t: FAILED (inputs kept in $findings/)"
    tail -n 40 "$scratch/$t.log"
    failed=1
  fi
done
exit $failed
