#!/usr/bin/env bash
# The closing sequence's editor on a real terminal: the command interpreter is /bin/sh (COMSPEC
# unset), which runs the shipped edit launcher, in a detached 80x25 tmux pane each:
#   1. Standard input piped ("0", CR, "n"): the editor that VISUAL names gets the terminal for its
#      standard input and output all the same; then the delete answer "n" comes from the pipe and
#      the run ends with status 0, dados.txt kept.
#   2. VISUAL=no-such-editor: the launcher's Spanish line naming the command stays on the screen,
#      the program waiting, until ENTER; then the delete question stands alone on a cleared screen.
# Usage: terminal_editor_test.sh PATH_TO_VOLMERA
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/tmux_helpers.sh" "$@"

delete_question="¿Borrar el archivo de datos? [s/n]"

# 1. Standard input piped.
dir="$work/piped"
mkdir -p "$dir"
cat >"$dir/editor.sh" <<EOF
#!/bin/sh
in=; out=
[ -t 0 ] && in=tty
[ -t 1 ] && out=tty
printf 'in=%s out=%s file=%s\n' "\$in" "\$out" "\$1" >"$dir/editor.log"
EOF
chmod +x "$dir/editor.sh"
start_pane "$dir" 80 25 "unset COMSPEC; export VISUAL='$dir/editor.sh'" "printf '0\\rn'"
wait_for_end "$dir"
[[ $status == 0 ]] || fail "exit status $status with standard input piped, not 0"
[[ -f $dir/editor.log ]] || fail "the editor did not run"
[[ $(cat "$dir/editor.log") == "in=tty out=tty file=dados.txt" ]] ||
  fail "the editor did not get the terminal: $(cat "$dir/editor.log")"
[[ -f $dir/dados.txt ]] || fail "dados.txt was not kept"
finish_run

# 2. An editor that cannot be started.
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
