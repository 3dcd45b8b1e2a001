#!/usr/bin/env bash
# dados-grafico on real terminals: in tmux panes of 80x25 and 120x40 the charts of 3d6 and 1000d6
# fit the pane without wrapping (the pane captured with wrapped lines joined is the same as
# without), the title stays on the first row, and the chart has its bars and summary: 16 bars for
# 3d6, grouped bars and both folded tails for 1000d6. In the C locale the chart of 3d6 is ASCII.
# The charts that the README shows are the pane at 80x25, byte for byte. In panes too small for
# the whole chart (20x5, 16x10) no row wraps either, the rows that scrolled away included.
# Usage: terminal_chart_test.sh PATH_TO_DADOS_GRAFICO
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/../e2e/tmux_helpers.sh" "$@"

# Charts roll $1 in a fresh pane of $2 columns and $3 rows, in locale $4 (C.UTF-8 if not given),
# and checks it.
check() {
  local roll=$1 width=$2 height=$3 locale=${4:-C.UTF-8}
  local dir="$work/$roll-$width-$locale" axis="│" dot="·"
  [[ $locale == C ]] && axis="|" dot="-"
  mkdir -p "$dir"
  cat >"$dir/run.sh" <<EOF
#!/bin/sh
cd "$dir" || exit 1
env TERM=xterm-256color LANG=$locale LC_ALL=$locale "$binary" "$roll"
echo \$? >"$dir/status"
exec cat
EOF
  chmod +x "$dir/run.sh"
  tmux_ new-session -d -s dados -x "$width" -y "$height" "$dir/run.sh"
  wait_for "percentil 95:"
  wait_for_end "$dir"
  [[ $status == 0 ]] || fail "$roll: exit status $status"
  [[ $(tmux_ display-message -p -t dados '#{pane_width}x#{pane_height}') == "${width}x${height}" ]] ||
    fail "the pane is not ${width}x${height}"
  screen=$(capture)
  local joined
  joined=$(tmux_ capture-pane -p -J -t dados | sed 's/ *$//')
  [[ $screen == "$joined" ]] || fail "$roll in ${width}x${height}: a line wrapped"
  [[ $(head -n 1 <<<"$screen") == "$roll $dot % de cada total" ]] ||
    fail "$roll in ${width}x${height}: the title is not on the first row"
  grep -q "^media: " <<<"$screen" || fail "$roll: no mean"
  local bars
  bars=$(grep -c " $axis" <<<"$screen" || true)
  if [[ $roll == 3d6 ]]; then
    [[ $bars == 16 ]] || fail "3d6 in ${width}x${height}: $bars bars, not 16"
    if [[ $locale == C ]]; then
      ! grep -q "[^ -~]" <<<"$screen" || fail "3d6 in the C locale: not ASCII"
      grep -q "^10 |#* *12.5%$" <<<"$screen" || fail "3d6 in the C locale: no bar of 10"
    fi
  else
    ((bars >= 10)) || fail "$roll in ${width}x${height}: only $bars bars"
    grep -q "^ *≤ [0-9]* │" <<<"$screen" || fail "$roll: no low tail"
    grep -q "^ *≥ [0-9]* │" <<<"$screen" || fail "$roll: no high tail"
    grep -q "^[0-9]*\.\.[0-9]* │" <<<"$screen" || fail "$roll: no grouped bar"
  fi
  finish_run
}

readme=$(dirname "${BASH_SOURCE[0]}")/../README.md

# The chart that the README shows after its first mention of `dados-grafico ARGS`: the fenced
# block that follows.
readme_chart() {
  awk -v command="\`dados-grafico $*\`" '
    !mentioned && index($0, command) { mentioned = 1; next }
    mentioned && /^```/ { if (inside) exit; inside = 1; next }
    inside { print }' "$readme"
}

# Runs dados-grafico with the arguments in a pane of 80x25 and compares the pane with the README.
check_readme() {
  local dir="$work/readme-$*"
  dir=${dir// /_}
  mkdir -p "$dir"
  local expected
  expected=$(readme_chart "$@")
  [[ -n $expected ]] || fail "the README shows no chart of dados-grafico $*"
  printf '#!/bin/sh\ncd "%s" || exit 1\nenv LANG=C.UTF-8 LC_ALL=C.UTF-8 "%s" %s\necho $? >"%s/status"\nexec cat\n' \
    "$dir" "$binary" "$*" "$dir" >"$dir/run.sh"
  chmod +x "$dir/run.sh"
  tmux_ new-session -d -s dados -x 80 -y 25 "$dir/run.sh"
  wait_for "percentil 95:"
  wait_for_end "$dir"
  [[ $status == 0 ]] || fail "dados-grafico $*: exit status $status"
  screen=$(capture)
  [[ $screen == "$expected" ]] ||
    fail "dados-grafico $* at 80x25 is not the README's chart: $(diff <(echo "$expected") <(echo "$screen"))"
  finish_run
}

for args in 3d6-11 1000d6 "--mas 3d6" "2d20kh1 vs 2d20kl1"; do
  # shellcheck disable=SC2086
  check_readme $args
done

for size in "80 25" "120 40"; do
  for roll in 3d6 1000d6; do
    # shellcheck disable=SC2086
    check "$roll" $size
  done
done
check 3d6 80 25 C

# Charts the arguments in a pane of $1 columns and $2 rows and checks that no row wrapped,
# counting the rows that scrolled off the pane.
check_no_wrap() {
  local width=$1 height=$2
  shift 2
  local dir="$work/narrow-$width-$height-$*"
  dir=${dir// /_}
  mkdir -p "$dir"
  printf '#!/bin/sh\ncd "%s" || exit 1\nenv LANG=C.UTF-8 LC_ALL=C.UTF-8 "%s" %s\necho $? >"%s/status"\nexec cat\n' \
    "$dir" "$binary" "$*" "$dir" >"$dir/run.sh"
  chmod +x "$dir/run.sh"
  tmux_ new-session -d -s dados -x "$width" -y "$height" "$dir/run.sh"
  wait_for "percentil 95:"
  wait_for_end "$dir"
  [[ $status == 0 ]] || fail "dados-grafico $*: exit status $status"
  screen=$(tmux_ capture-pane -p -S - -t dados | sed 's/ *$//')
  local joined
  joined=$(tmux_ capture-pane -p -J -S - -t dados | sed 's/ *$//')
  [[ $screen == "$joined" ]] || fail "dados-grafico $* in ${width}x${height}: a row wrapped"
  grep -q "%$" <<<"$screen" || fail "dados-grafico $* in ${width}x${height}: no bar"
  finish_run
}

check_no_wrap 20 5 3d6
check_no_wrap 20 5 --mas 3d6
check_no_wrap 22 10 2d10-d6-11
echo "terminal chart test passed"
