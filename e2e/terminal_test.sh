#!/usr/bin/env bash
# The equal-dice program on a real terminal: a detached 80x25 tmux pane gives it a terminal for
# both standard streams. Two runs, each in a fresh directory:
#   1. The answer 132 typed with an edit in it (1, 2, Left, Ins, 3, ENTER): the screen shows the
#      code page 437 texts as UTF-8 and the answer row reads "¿Nº de dados? 132". So many dice
#      end the program with "Overflow" after "Procesando tiradas..."; at a terminal the stop waits
#      for one key ("Hit any key to return to system") and the exit status is 255.
#   2. A whole run: 3 typed as 35 and Backspace, T 6, K -11, then 0; the closing sequence runs the
#      editor command through the command interpreter named by COMSPEC (a script that records its
#      arguments and exits), asks whether to delete the results file, "n" keeps it; status 0.
# Usage: terminal_test.sh PATH_TO_VOLMERA
set -euo pipefail

binary=$(realpath "${1:?usage: terminal_test.sh PATH_TO_VOLMERA}")
[[ -x $binary ]] || { echo "not an executable: $binary" >&2; exit 1; }
command -v tmux >/dev/null || { echo "tmux is needed" >&2; exit 1; }

socket="dados-terminal-test-$$"
work=$(mktemp -d)
export TERM=xterm-256color  # for the tmux client; CI may have no terminal type at all

tmux_() { tmux -L "$socket" -f "$work/tmux.conf" "$@"; }
cleanup() {
  tmux_ kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

printf 'set -g status off\n' >"$work/tmux.conf"

fail() {
  echo "FAIL: $*" >&2
  if [[ -n ${screen-} ]]; then
    echo "--- screen ---" >&2
    printf '%s\n' "$screen" >&2
  fi
  exit 1
}

# The pane as text, trailing blanks of each row removed.
capture() { tmux_ capture-pane -p -t dados | sed 's/ *$//'; }

# Waits until the pane shows a row holding the text; the pane is left in $screen.
wait_for() {
  local text=$1
  for _ in $(seq 100); do
    screen=$(capture 2>/dev/null || true)
    if grep -qF -- "$text" <<<"$screen"; then return 0; fi
    sleep 0.1
  done
  fail "the screen never showed: $text"
}

# Waits for the run of directory $1 to end; the exit status is left in $status.
wait_for_end() {
  for _ in $(seq 100); do
    if [[ -s $1/status ]]; then
      status=$(cat "$1/status")
      return 0
    fi
    sleep 0.1
  done
  fail "the program did not end"
}

keys() { tmux_ send-keys -t dados "$@"; }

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

# Run 1: the edited answer, then the fatal stop at the terminal.
first="$work/first"
start "$first"
wait_for "¿Nº de dados?"
[[ $(tmux_ display-message -p -t dados '#{pane_width}x#{pane_height}') == 80x25 ]] ||
  fail "the pane is not 80x25"
keys -l 12
keys Left IC
keys -l 3
keys Enter
wait_for "¿Tipo de dado?"
grep -qx "¿Nº de dados? 132" <<<"$screen" || fail 'no answer row "¿Nº de dados? 132"'
keys -l 2
keys Enter
wait_for "Hit any key to return to system"
grep -q "^Overflow in module volmera  at address [0-9A-F]\{4\}:[0-9A-F]\{4\}$" <<<"$screen" ||
  fail "no Overflow report"
[[ ! -e $first/status ]] || fail "the program ended before the key"
keys -l x
wait_for_end "$first"
[[ $status == 255 ]] || fail "exit status $status after the fatal stop, not 255"
tmux_ kill-server 2>/dev/null || true

# Run 2: a whole run to its normal end.
second="$work/second"
start "$second"
wait_for "¿Nº de dados?"
keys -l 35
keys BSpace Enter
wait_for "¿Tipo de dado?"
grep -qx "¿Nº de dados? 3" <<<"$screen" || fail 'no answer row "¿Nº de dados? 3"'
keys -l 6
keys Enter
wait_for "¿Constante a sumar?"
keys -l -- -11
keys Enter
wait_for "** Resultados añadidos al archivo **"
keys -l 0
keys Enter
wait_for "¿Borrar el archivo de datos? [s/n]"
grep -q "dados.txt" "$second/shell.log" || fail "the editor command did not run"
keys -l n
wait_for_end "$second"
[[ $status == 0 ]] || fail "exit status $status after a normal end, not 0"
[[ -s $second/dados.txt ]] || fail "dados.txt was not kept"

echo "terminal test passed"
