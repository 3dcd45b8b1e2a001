#!/usr/bin/env bash
# The closing sequence's editor on a real terminal: the command interpreter is /bin/sh (COMSPEC
# unset), which runs the shipped edit launcher, in a detached 80x25 tmux pane each:
#   1. Standard input piped ("0", CR, "n") and standard error to a file: the editor that VISUAL
#      names gets the terminal for all three of its streams all the same; then the delete answer
#      "n" comes from the pipe and the run ends with status 0, dados.txt kept.
#   2. Standard output redirected to a file, standard input the terminal: the program's texts go
#      to the file, the answers are typed on the terminal, and the editor again gets the terminal
#      for all three of its streams, not the file.
#   3. VISUAL=no-such-editor: the launcher's Spanish line naming the command stays on the screen,
#      the program waiting, until ENTER; then the delete question stands alone on a cleared screen.
# Usage: terminal_editor_test.sh PATH_TO_VOLMERA
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/tmux_helpers.sh" "$@"

delete_question="¿Borrar el archivo de datos? [s/n]"

editor_on_terminal="in=tty out=tty err=tty file=dados.txt"

# Writes the editor $1/editor.sh, which notes in $1/editor.log which of its standard streams are
# terminals and the file it was given.
write_editor() {
  local dir=$1
  mkdir -p "$dir"
  cat >"$dir/editor.sh" <<EOF
#!/bin/sh
in=; out=; err=
[ -t 0 ] && in=tty
[ -t 1 ] && out=tty
[ -t 2 ] && err=tty
printf 'in=%s out=%s err=%s file=%s\n' "\$in" "\$out" "\$err" "\$1" >"$dir/editor.log"
EOF
  chmod +x "$dir/editor.sh"
}

# Waits until the file $1 holds the text $2 (ASCII: a file gets the texts in code page 437).
wait_for_in_file() {
  for _ in $(seq 100); do
    if grep -qF -- "$2" "$1" 2>/dev/null; then return 0; fi
    sleep 0.1
  done
  fail "$1 never held: $2"
}

# 1. Standard input piped, standard error to a file.
dir="$work/piped"
write_editor "$dir"
start_pane "$dir" 80 25 "unset COMSPEC; export VISUAL='$dir/editor.sh'; exec 2>'$dir/err.txt'" \
  "printf '0\\rn'"
wait_for_end "$dir"
[[ $status == 0 ]] || fail "exit status $status with standard input piped, not 0"
[[ -f $dir/editor.log ]] || fail "the editor did not run"
[[ $(cat "$dir/editor.log") == "$editor_on_terminal" ]] ||
  fail "the editor did not get the terminal: $(cat "$dir/editor.log")"
[[ -f $dir/dados.txt ]] || fail "dados.txt was not kept"
finish_run

# 2. Standard output redirected to a file.
dir="$work/redirected"
write_editor "$dir"
start_pane "$dir" 80 25 "unset COMSPEC; export VISUAL='$dir/editor.sh'; exec >'$dir/out.txt'"
wait_for_in_file "$dir/out.txt" "de dados?"
answer 0
wait_for_in_file "$dir/out.txt" "Borrar el archivo de datos? [s/n]"
[[ -f $dir/editor.log ]] || fail "the editor did not run"
[[ $(cat "$dir/editor.log") == "$editor_on_terminal" ]] ||
  fail "the editor did not get the terminal with standard output redirected: $(cat "$dir/editor.log")"
keys -l n
wait_for_end "$dir"
[[ $status == 0 ]] || fail "exit status $status with standard output redirected, not 0"
[[ -f $dir/dados.txt ]] || fail "dados.txt was not kept"
finish_run

# 3. An editor that cannot be started.
dir="$work/no-such-editor"
report='No se puede iniciar el editor "no-such-editor". Pulsar INTRO para seguir.'
start_pane "$dir" 80 25 "unset COMSPEC; export VISUAL=no-such-editor"
wait_for_last_row "¿Nº de dados?"
answer 0
wait_for "$report"
sleep 0.5  # still there a moment later: the launcher waits
screen=$(capture)
grep -qxF -- "$report" <<<"$screen" || fail "the report did not stay"
grep -qF -- "$delete_question" <<<"$screen" && fail "the delete question came before ENTER"
keys Enter
wait_for "$delete_question"
[[ $(shown_rows) == "$delete_question" ]] || fail "the delete question is not alone on the screen"
end_with "$delete_question" n "$dir" 0
finish_run

echo "terminal editor test passed"
