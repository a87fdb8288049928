#!/usr/bin/env bash
# Measures CI as the smallest machine runs it: `.ci/run` in a fresh clone of the current commit,
# pinned to two cores (JOBS=2), first with an empty compiler cache (cold), then in a second
# fresh clone in another folder with the cache the first run filled (warm). Prints each step's
# wall time and the cache's statistics of each run. The cache lies in a folder of its own, so
# the user's cache is neither used nor changed.
# Usage: scripts/ci-time.sh [cold|warm|both] [cores, default 0,1] [cores that fill the cache]
# `warm` fills the cache with a cold run that it does not time, on the third argument's cores
# (default: the same two) with a job per core.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
which=${1:-both}
cores=${2:-0,1}
fill_cores=${3:-$cores}
work=$(mktemp -d /tmp/kelvane-ci-time.XXXXXX)
commit=$(git -C "$root" rev-parse HEAD)
export CCACHE_DIR="$work/ccache"
export CCACHE_MAXSIZE=20G
# Each run's log is kept in build-ci-time/ of this checkout.
logs="$root/build-ci-time"
mkdir -p "$logs"
echo "Commit $commit, cores $cores, work folder $work, logs $logs"

# run <name> [cores]: clones into $work/<name>, runs .ci/run there on the cores (default: the
# measured two, JOBS=2; else a job per core) and prints the steps' times.
run() {
  local name=$1 clone="$work/$1" on=${2:-$cores} jobs=2
  if [ "$on" != "$cores" ]; then
    jobs=$(taskset -c "$on" nproc)
  fi
  git clone --quiet --no-local "$root" "$clone"
  git -C "$clone" checkout --quiet "$commit"
  ccache --zero-stats >/dev/null
  local start=$SECONDS
  if ! (cd "$clone" && JOBS=$jobs taskset -c "$on" bash .ci/run) >"$work/$name.log" 2>&1; then
    cp "$work/$name.log" "$logs/$name.log"
    echo "$name: .ci/run failed, see $logs/$name.log" >&2
    return 1
  fi
  echo
  echo "$name run: $((SECONDS - start)) s in all"
  # The step lines read "==> <step> (m:ss so far, processor m:ss)": each step lasts until the
  # next one begins.
  awk '/^==> / {
         match($0, / \([0-9]+:[0-9]+ so far/); i = RSTART; split(substr($0, i + 2), t, /[^0-9]+/);
         now = t[1] * 60 + t[2]; cpu = t[3] * 60 + t[4];
         if (step != "") printf "  %-45s %5d s wall %6d s processor\n", step, now - last, cpu - lastcpu;
         step = substr($0, 5, i - 5); last = now; lastcpu = cpu }' \
    "$work/$name.log"
  ccache --show-stats | sed -n '/Hits:/,/Misses:/p' | sed 's/^/  cache /'
  cp "$work/$name.log" "$logs/$name.log"
  rm -rf "$clone"
}

case $which in
  cold) run cold ;;
  warm) run fill "$fill_cores" >/dev/null && run warm ;;
  both) run cold && run warm ;;
  *) echo "usage: $0 [cold|warm|both] [cores]" >&2; exit 2 ;;
esac
rm -rf "$work"
