#!/usr/bin/env bash
# The equal-dice program stopped and continued on a real terminal (a detached 80x25 tmux pane),
# each run in a fresh directory, while it waits for the first answer:
#   1. kill -STOP; while it is stopped the terminal gets a shell's modes (stty sane: line editing,
#      echo) and a line of text, as when a shell reports the stop; kill -CONT. The pane shows again
#      exactly what it showed before the stop, the answers typed next are taken as typed (no echo
#      of their own, ENTER accepts them), and the run ends normally (status 0) with the
#      calculation's block in dados.txt.
#   2. The same at an interactive shell with job control: kill -STOP and kill -TSTP, each followed
#      by "fg" typed at the shell's prompt; the same checks.
# Usage: terminal_job_control_test.sh PATH_TO_VOLMERA
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/tmux_helpers.sh" "$@"

shell_line="una linea del shell"
first_question="¿Nº de dados?"

pane_tty() { tmux_ display-message -p -t dados '#{pane_tty}'; }

# The process whose parent is the process $1 (the program started by the pane's shell).
child_of() {
  local child
  for _ in $(seq 50); do
    child=$(awk -v parent="$1" '$4 == parent { print $1 }' /proc/[0-9]*/stat 2>/dev/null | head -n 1)
    if [[ -n $child ]]; then
      echo "$child"
      return 0
    fi
    sleep 0.1
  done
  fail "no program under process $1"
}

wait_for_state() {
  local pid=$1 state=$2
  for _ in $(seq 50); do
    [[ $(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null) == "$state" ]] && return 0
    sleep 0.1
  done
  fail "process $pid never reached state $state"
}

# Waits until the pane shows exactly the text $1 again.
wait_for_screen() {
  for _ in $(seq 100); do
    screen=$(capture 2>/dev/null || true)
    [[ $screen == "$1" ]] && return 0
    sleep 0.1
  done
  echo "--- expected ---" >&2
  printf '%s\n' "$1" >&2
  fail "the screen was not repainted as it was before the stop"
}

# One calculation, 3d6: each answer is taken with ENTER, the next question follows on its row.
answer_one_calculation() {
  answer 3
  wait_for_last_row "¿Tipo de dado?"
  grep -qxF "$first_question 3" <<<"$screen" || fail "the answer 3 does not show on its row"
  grep -qF "$shell_line" <<<"$screen" && fail "the shell's line is still on the screen"
  answer 6
  wait_for_last_row "¿Constante a sumar?"
  answer 0
  wait_for "** Resultados añadidos al archivo **"
  wait_for_last_row "$first_question"
}

# Ends the run: N = 0, the file kept.
end_dialogue() {
  answer 0
  wait_for "¿Borrar el archivo de datos? [s/n]"
  keys -l n
}

expect_block() {
  grep -qF "Dados:         3 d 6 " "$1/dados.txt" 2>/dev/null || fail "dados.txt has no 3d6 block"
}

# 1. Stopped and continued by kill, the terminal changed meanwhile.
dir="$work/kill"
start_pane "$dir" 80 25
wait_for_last_row "$first_question"
before=$screen
program=$(child_of "$(tmux_ display-message -p -t dados '#{pane_pid}')")
kill -STOP "$program"
wait_for_state "$program" T
stty -F "$(pane_tty)" sane
printf '\r\n%s\r\n' "$shell_line" >"$(pane_tty)"
wait_for "$shell_line"
kill -CONT "$program"
wait_for_screen "$before"
answer_one_calculation
end_dialogue
wait_for_end "$dir"
[[ $status == 0 ]] || fail "exit status $status after SIGSTOP and SIGCONT, not 0"
expect_block "$dir"
finish_run

# 2. Stopped at an interactive shell with job control, and brought back with fg.
for signal in STOP TSTP; do
  dir="$work/shell-$signal"
  mkdir -p "$dir"
  printf '#!/bin/sh\nexit 0\n' >"$dir/shell.sh"
  chmod +x "$dir/shell.sh"
  tmux_ new-session -d -s dados -x 80 -y 25 -c "$dir" \
    "env -i PATH=/usr/bin:/bin TERM=xterm-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 COMSPEC=$dir/shell.sh PS1='$ ' bash --norc --noprofile -i"
  wait_for_last_row '$'
  keys -l -- "$binary"
  keys Enter
  wait_for_last_row "$first_question"
  before=$screen
  program=$(child_of "$(tmux_ display-message -p -t dados '#{pane_pid}')")
  kill "-$signal" "$program"
  wait_for "Stopped"
  wait_for_last_row '$'
  keys -l fg
  keys Enter
  wait_for_screen "$before"
  answer_one_calculation
  end_dialogue
  wait_for_last_row '$'
  keys -l 'echo $? >status'
  keys Enter
  wait_for_end "$dir"
  [[ $status == 0 ]] || fail "exit status $status after SIG$signal and fg, not 0"
  expect_block "$dir"
  finish_run
done

echo "terminal job control test passed"
