#!/usr/bin/env bash
# The equal-dice program on a real terminal: a detached 80x25 tmux pane gives it a terminal for
# both standard streams. Two runs, each in a fresh directory:
#   1. The answer 132 typed with an edit in it (1, 2, Left, Ins, 3, ENTER): the screen shows the
#      code page 437 texts as UTF-8 and the answer row reads "¿Nº de dados? 132". Then T 2, K 0
#      and N 0; the closing sequence runs the editor command through the command interpreter
#      named by COMSPEC (a script that records its arguments and exits) and asks whether to delete
#      the results file; "n" keeps it; exit status 0.
#   2. The break: 35, Backspace (the terminal's DEL), 1, Ctrl-C: the answer row reads
#      "¿Nº de dados? 31*Break*", the stop discards a key pressed during its short pause and waits
#      for one key ("Hit any key to return to system") pressed after it; the exit status is 0.
# Usage: terminal_test.sh PATH_TO_VOLMERA
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/tmux_helpers.sh" "$@"


# Starts the program in a fresh directory $1, in a new pane of 80x25.
start() {
  local dir=$1
  mkdir -p "$dir"
  printf '#!/bin/sh\nprintf "%%s\\n" "$@" >>"%s/shell.log"\nexit 0\n' "$dir" >"$dir/shell.sh"
  chmod +x "$dir/shell.sh"
  cat >"$dir/run.sh" <<EOF
#!/bin/sh
cd "$dir" || exit 1
env TERM=xterm-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 COMSPEC="$dir/shell.sh" "$binary"
echo \$? >"$dir/status"
EOF
  chmod +x "$dir/run.sh"
  tmux_ new-session -d -s dados -x 80 -y 25 "$dir/run.sh"
}

# Run 1: the edited answer, then a whole run to its normal end.
first="$work/first"
start "$first"
wait_for "¿Nº de dados?"
[[ $(tmux_ display-message -p -t dados '#{pane_width}x#{pane_height}') == 80x25 ]] ||
  fail "the pane is not 80x25"
grep -qx "¿Nº de dados?                3" <<<"$screen" || fail "no example row for N"
keys -l 12
keys Left IC
keys -l 3
keys Enter
wait_for "¿Tipo de dado?"
grep -qx "¿Nº de dados? 132" <<<"$screen" || fail 'no answer row "¿Nº de dados? 132"'
keys -l 2
keys Enter
wait_for "¿Constante a sumar? "
keys -l 0
keys Enter
wait_for "** Resultados añadidos al archivo **"
keys -l 0
keys Enter
wait_for "¿Borrar el archivo de datos? [s/n]"
grep -q "dados.txt" "$first/shell.log" || fail "the editor command did not run"
[[ ! -e $first/status ]] || fail "the program ended before the delete answer"
end_with "¿Borrar el archivo de datos? [s/n]" n "$first" 0
[[ -s $first/dados.txt ]] || fail "dados.txt was not kept"
finish_run

# Run 2: the break while an answer is typed; run again while the machine delays the key past the
# pause.
pause_checked=0
for attempt in $(seq 5); do
  second="$work/second-$attempt"
  start "$second"
  wait_for "¿Nº de dados?"
  keys -l 35
  keys BSpace
  keys -l 1
  keys C-c
  if press_during_pause "Hit any key to return to system" p; then
    pause_checked=1
    break
  fi
  ((attempt < 5)) || break  # the last run goes on, its pause unchecked
  finish_run
done
grep -qx "¿Nº de dados? 31\*Break\*" <<<"$screen" || fail 'no answer row "¿Nº de dados? 31*Break*"'
sleep 1  # long after the pause: the key pressed during it was discarded, the wait goes on
if ((pause_checked)); then
  [[ ! -e $second/status ]] || fail "the key pressed during the pause ended the wait"
fi
end_with "Hit any key to return to system" x "$second" 0

# Five runs whose key the machine delayed past the pause leave the discard unchecked: a skip
# (status 77), never a pass.
if ((!pause_checked)); then
  echo "SKIPPED: the discard of keys pressed during the pause: the machine never sent the key in time"
  exit 77
fi
echo "terminal test passed"
