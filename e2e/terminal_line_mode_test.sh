#!/usr/bin/env bash
# The equal-dice program on terminals that cannot place the cursor, in a detached 80x25 tmux
# pane each, a fresh directory each:
#   1. TERM=dumb, TERM=no-such-term and TERM unset: one Spanish line on the first row names the
#      TERM value and says that the line mode is used; a whole calculation (3d6-11) then reads
#      line by line, each question on its own row with the answer the terminal echoed after it; the
#      delete question is answered "n" and ENTER; status 0, and dados.txt holds the block that the
#      same answers write in stream mode.
#   2. TERM=dumb and Ctrl-C while 35 is typed: the row reads "¿Nº de dados? 35^C*Break*" (the
#      terminal echoes the break), status 0 at once, and the shell's prompt starts a row of its own.
# Usage: terminal_line_mode_test.sh PATH_TO_VOLMERA
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/tmux_helpers.sh" "$@"

# The block of 3d6-11 from a run in stream mode.
reference="$work/reference"
mkdir -p "$reference"
printf '#!/bin/sh\nexit 0\n' >"$reference/shell.sh"
chmod +x "$reference/shell.sh"
(cd "$reference" && printf '3\r6\r-11\r0\rn' | COMSPEC="$reference/shell.sh" "$binary" >/dev/null) ||
  fail "the reference run failed"

for case in "dumb:export TERM=dumb:TERM=\"dumb\" no sitúa el cursor" \
  "unknown:export TERM=no-such-term:Terminal TERM=\"no-such-term\" desconocido" \
  "unset:unset TERM:TERM no está definida"; do
  IFS=: read -r name setup notice <<<"$case"
  dir="$work/$name"
  start_pane "$dir" 80 25 "$setup"
  wait_for_last_row "¿Nº de dados?"
  [[ $(sed -n 1p <<<"$screen") == "$notice: se usa el modo de líneas sencillo." ]] ||
    fail "$name: the first row is not the notice"
  answer 3
  wait_for_last_row "¿Tipo de dado?"
  answer 6
  wait_for_last_row "¿Constante a sumar?"
  answer -11
  wait_for "** Resultados añadidos al archivo **"
  wait_for_last_row "¿Nº de dados?"
  answer 0
  wait_for_last_row "¿Borrar el archivo de datos? [s/n]"
  answer n
  wait_for_end "$dir"
  [[ $status == 0 ]] || fail "$name: exit status $status, not 0"
  for row in "¿Nº de dados? 3" "¿Tipo de dado? 6" "¿Constante a sumar? -11" "¿Nº de dados? 0"; do
    grep -qxF -- "$row" <<<"$screen" || fail "$name: no row reads \"$row\""
  done
  cmp -s "$dir/dados.txt" "$reference/dados.txt" || fail "$name: dados.txt does not hold the block"
  finish_run
done

dir="$work/break"
start_pane "$dir" 80 25 "export TERM=dumb"
wait_for_last_row "¿Nº de dados?"
keys -l 35
keys C-c
wait_for_end "$dir"
[[ $status == 0 ]] || fail "exit status $status after the break, not 0"
wait_for "eco>"
grep -qxF -- "¿Nº de dados? 35^C*Break*" <<<"$screen" || fail "no row reads the break"
grep -qx "eco>" <<<"$screen" || fail "the shell's prompt does not start a row of its own"
finish_run

echo "terminal line mode test passed"
