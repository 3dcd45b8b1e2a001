#!/usr/bin/env bash
# The developer script, as a newcomer meets it:
#   1. ./dev --help prints the commands and the package list with status 0; no command or an
#      unknown one is status 2 with one line on stderr.
#   2. The set-up, with fakes of id, dpkg-query, apt-get and sudo alone on PATH: packages that are
#      missing are installed with apt-get as root, through sudo for another user where sudo is
#      there, and otherwise nothing is run and one line says which packages to install, and how;
#      with nothing missing nothing is run.
#   3. ./dev run volmera, then ./dev run tesquin, in a new build tree (BUILD_DIR, kept between
#      runs): each program runs in the caller's directory, and the tree holds no other executable
#      than the programs that ran and their editor launcher (no test or benchmark program).
# Usage: dev_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail

readonly usage="usage: dev_test.sh SOURCE_DIR BUILD_DIR"
source_dir=$(realpath "${1:?$usage}")
build=${2:?$usage}
dev=$source_dir/dev
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# 1. Help.
"$dev" --help >"$work/help.out" 2>"$work/help.err" || fail "./dev --help: status $?"
[[ ! -s $work/help.err ]] || fail "./dev --help wrote on stderr: $(cat "$work/help.err")"
for line in './dev run volmera' './dev test' './dev package' './dev setup' './dev fresh' \
    'The Debian packages: g++ '; do
  grep -qF -- "$line" "$work/help.out" || fail "./dev --help does not mention '$line'"
done
for arguments in "" "bogus"; do
  status=0
  # shellcheck disable=SC2086
  "$dev" $arguments >"$work/usage.out" 2>"$work/usage.err" || status=$?
  [[ $status == 2 && ! -s $work/usage.out && $(wc -l <"$work/usage.err") == 1 ]] ||
    fail "./dev $arguments: status $status, stderr: $(cat "$work/usage.err")"
done

# 2. Set-up. The fakes: FAKE_UID is the user's id, FAKE_MISSING the packages not installed;
# apt-get and sudo write what they were asked to do into calls.txt.
fakes=$work/bin
mkdir "$fakes"
for tool in bash env dirname grep sed; do
  ln -s "$(command -v "$tool")" "$fakes/$tool"
done
cat >"$fakes/id" <<'EOF'
#!/bin/sh
[ "$1" = -u ] && echo "$FAKE_UID"
EOF
cat >"$fakes/dpkg-query" <<'EOF'
#!/bin/sh
for package in $FAKE_MISSING; do
  [ "$package" = "$3" ] && exit 1
done
printf 'install ok installed'
EOF
cat >"$fakes/apt-get" <<EOF
#!/bin/sh
echo "apt-get \$*\${DEBIAN_FRONTEND:+ (DEBIAN_FRONTEND=\$DEBIAN_FRONTEND)}" >>"$work/calls.txt"
EOF
cat >"$fakes/sudo.fake" <<EOF
#!/bin/sh
printf 'sudo ' >>"$work/calls.txt"
exec "\$@"
EOF
chmod +x "$fakes"/*

# The calls, one after the other, joined by ";".
readonly no_calls=""
readonly root_calls="apt-get update;apt-get install -y tmux file (DEBIAN_FRONTEND=noninteractive)"
readonly sudo_calls="sudo apt-get update;sudo apt-get install -y tmux file \
(DEBIAN_FRONTEND=noninteractive)"
readonly how="./dev: missing Debian packages; install them as root: apt-get install tmux file"
# uid|sudo installed|missing packages|status|calls|stderr
cases=(
  "0|no|file tmux|0|$root_calls|"
  "1000|yes|file tmux|0|$sudo_calls|"
  "1000|no|file tmux|1|$no_calls|$how"
  "1000|yes||0|$no_calls|"
  "0|no||0|$no_calls|"
)
for case in "${cases[@]}"; do
  IFS='|' read -r uid has_sudo missing want_status want_calls want_err <<<"$case"
  rm -f "$fakes/sudo" "$work/calls.txt"
  [[ $has_sudo == yes ]] && ln -s sudo.fake "$fakes/sudo"
  touch "$work/calls.txt"
  status=0
  env -u DEBIAN_FRONTEND PATH="$fakes" FAKE_UID="$uid" FAKE_MISSING="$missing" \
    "$fakes/bash" "$dev" setup >/dev/null 2>"$work/setup.err" || status=$?
  where="uid $uid, sudo: $has_sudo, missing: '$missing'"
  [[ $status == "$want_status" ]] ||
    fail "set-up ($where): status $status: $(cat "$work/setup.err")"
  calls=$(paste -sd ';' "$work/calls.txt")
  [[ $calls == "$want_calls" ]] || fail "set-up ($where) ran: $calls"
  if [[ -n $want_err ]]; then
    [[ $(cat "$work/setup.err") == "$want_err" ]] ||
      fail "set-up ($where) said: $(cat "$work/setup.err")"
  fi
done

# 3. ./dev run in its own tree, from another directory. The editor at the end is `true`.
executables_in() {
  find "$1" -path '*/CMakeFiles' -prune -o -type f -perm -u+x -printf '%f\n' | sort | tr '\n' ' '
}
mkdir -p "$build"
exec {lock}>"$build.lock"
flock "$lock"
run_dir=$work/run
mkdir "$run_dir"
# The programs of an earlier run go, so that each run below shows what it links itself.
rm -f "$build/volmera/volmera" "$build/tesquin/tesquin"
# program|answers of one 3d6-11 calculation|the executables in the tree after its run
runs=(
  $'volmera|3\n6\n-11\n0\nn|edit volmera '
  $'tesquin|3\n6\n6\n6\n-11\n0\nn|edit tesquin volmera '
)
for run in "${runs[@]}"; do
  IFS='|' read -r -d '' program answers want_executables <<<"$run" || true
  want_executables=${want_executables%$'\n'}
  rm -f "$run_dir/dados.txt"
  (cd "$run_dir" && env -u COMSPEC -u EDITOR VISUAL=true BUILD_DIR="$build" "$dev" run "$program" \
    <<<"$answers" >"$work/run.out" 2>"$work/run.err") ||
    fail "./dev run $program: $(tail -n 20 "$work/run.err")"
  grep -qF $'   0 |  13 |  50\r' "$run_dir/dados.txt" 2>/dev/null ||
    fail "./dev run $program did not write the 3d6-11 block into the caller's dados.txt"
  [[ $(executables_in "$build") == "$want_executables" ]] ||
    fail "./dev run $program built more than it runs: $(executables_in "$build")"
done

echo "dev test passed"
