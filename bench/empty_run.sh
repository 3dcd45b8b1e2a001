#!/usr/bin/env bash
# An empty run of each program (answer 0, key n, COMSPEC=/bin/true: start, open dados.txt, the
# opening screen, the editor's turn, the delete question) side by side with a C program that only
# starts, forks and execs /bin/true (start_fork_exec.c), each run REPS times in turn; prints the
# minimum and the median wall time of each, and each program's median over the C program's.
# Not a test: run by hand on a quiet machine.
# Usage: bench/empty_run.sh BUILD_DIR [REPS]   (BUILD_DIR of a Release build, e.g. build-release)
set -euo pipefail

build=$(realpath "${1:?usage: empty_run.sh BUILD_DIR [REPS]}")
reps=${2:-300}
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cc -O2 -o "$work/start_fork_exec" "$here/start_fork_exec.c"
printf '0\nn' >"$work/answers"
export COMSPEC=/bin/true
cd "$work"

declare -A times
commands=(start_fork_exec volmera tesquin)
path_of() {
  case $1 in
    start_fork_exec) echo "$work/start_fork_exec" ;;
    *) echo "$build/$1/$1" ;;
  esac
}
# Runs in turn, so that a change of the machine's load falls on all of them alike; timed in this
# shell (a command substitution would add a fork to every run).
paths=()
for command in "${commands[@]}"; do paths+=("$(path_of "$command")"); done
for ((i = 0; i < reps; i++)); do
  for c in "${!commands[@]}"; do
    start=$EPOCHREALTIME
    "${paths[c]}" <"$work/answers" >/dev/null
    end=$EPOCHREALTIME
    times[${commands[c]}]+="$((${end/./} - ${start/./})) "
  done
done

median_of() { tr ' ' '\n' <<<"${times[$1]}" | grep . | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
min_of() { tr ' ' '\n' <<<"${times[$1]}" | grep . | sort -n | head -n 1; }
base=$(median_of start_fork_exec)
printf '%-16s %8s %8s %8s\n' run "min µs" "median" "x C"
for command in "${commands[@]}"; do
  median=$(median_of "$command")
  printf '%-16s %8d %8d %8.2f\n' "$command" "$(min_of "$command")" "$median" \
    "$(awk -v m="$median" -v b="$base" 'BEGIN {print m / b}')"
done
