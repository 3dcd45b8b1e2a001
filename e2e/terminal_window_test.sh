#!/usr/bin/env bash
# The equal-dice program in terminal windows of other sizes than its 80x25 screen, and the screen
# it leaves behind. Each run has a fresh directory and a detached tmux pane:
#   1. 80x20, 60x20 and 40x10 panes: after two calculations (2d6, then 2d6 plus 5) the answer 77
#      typed to the next question shows on the question's row, "¿Nº de dados? 77", the cursor
#      right after it; Ctrl-T then puts the function-key line on the pane's last row, the question
#      row still in sight.
#   2. A 60x20 pane, 77 typed to the first question: the opening screen's 66-column row is cut to
#      the pane. Grown to 100x40 with no key sent, the pane shows the whole screen at once: that
#      row whole, the question row with 77 and the cursor after it; then the run goes on.
#   3. An 80x25 pane with the function-key line turned on (Ctrl-T) until the end: after the
#      program has ended no row holds the function-key line, and the shell's prompt stands on the
#      row right below the delete question, the program's last text.
# Usage: terminal_window_test.sh PATH_TO_VOLMERA
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/tmux_helpers.sh" "$@"

question_row="¿Nº de dados? 77"
long_row="Se tiran y suman varios dados iguales, y se indica el % de obtener"
key_line_pattern='^1 +2 +3 +4 +5 +6 +7 +8 +9 +10$'
key_line_rest='2 +3 +4 +5 +6 +7 +8 +9 +10'  # what shows of it once a prompt is written into it

cursor() { tmux_ display-message -p -t dados '#{cursor_x},#{cursor_y}'; }

# The window row (from 0) of the first row of $screen that is exactly the text; fails when none.
row_of() {
  local index
  index=$(grep -nxF -- "$1" <<<"$screen" | head -n 1 | cut -d: -f1)
  [[ -n $index ]] || fail "no row reads: $1"
  echo $((index - 1))
}

# Waits until the cursor stands right after the text of the row that reads exactly the text.
wait_for_cursor_after() {
  local text=$1 expected
  for _ in $(seq 100); do
    screen=$(capture 2>/dev/null || true)
    if grep -qxF -- "$text" <<<"$screen"; then
      expected="${#text},$(row_of "$text")"
      [[ $(cursor) == "$expected" ]] && return 0
    fi
    sleep 0.1
  done
  fail "the cursor never stood after: $text (at $(cursor))"
}

# 1. Small panes after two calculations.
for size in 80x20 60x20 40x10; do
  dir="$work/size-$size"
  start_pane "$dir" "${size%x*}" "${size#*x}"
  for constant in 0 5; do
    wait_for "¿Nº de dados?"
    answer 2
    wait_for "¿Tipo de dado?"
    answer 6
    wait_for "¿Constante a sumar?"
    answer "$constant"
    wait_for "** Resultados añadidos al archivo **"
  done
  keys -l 77
  wait_for_cursor_after "$question_row"
  # The function-key line takes the pane's last row; the question row stays in sight above it.
  keys C-t
  for _ in $(seq 100); do
    screen=$(capture)
    [[ $(tail -n 1 <<<"$screen") =~ ^1\ +2\ +3\ +4 ]] && break
    sleep 0.1
  done
  [[ $(tail -n 1 <<<"$screen") =~ ^1\ +2\ +3\ +4 ]] || fail "$size: the key line is not on the last row"
  wait_for_cursor_after "$question_row"
  finish_run
done

# 2. A resize while an answer is typed.
dir="$work/resize"
start_pane "$dir" 60 20
wait_for "¿Nº de dados?"
keys -l 77
wait_for_cursor_after "$question_row"
grep -qxF -- "$long_row" <<<"$screen" && fail "the 60-column pane showed a 66-column row whole"
tmux_ resize-window -t dados -x 100 -y 40
wait_for "$long_row"
wait_for_cursor_after "$question_row"
[[ $(tmux_ display-message -p -t dados '#{pane_width}x#{pane_height}') == 100x40 ]] ||
  fail "the pane did not grow"
keys BSpace BSpace
answer 0
end_with "¿Borrar el archivo de datos? [s/n]" n "$dir" 0
finish_run

# 3. The function-key line shown until the end.
dir="$work/key-line"
start_pane "$dir" 80 25
wait_for "¿Nº de dados?"
keys C-t
for _ in $(seq 100); do
  screen=$(capture)
  grep -qE -- "$key_line_pattern" <<<"$screen" && break
  sleep 0.1
done
grep -qE -- "$key_line_pattern" <<<"$screen" || fail "Ctrl-T showed no function-key line"
answer 0
end_with "¿Borrar el archivo de datos? [s/n]" n "$dir" 0
wait_for "eco>"
grep -qE -- "$key_line_rest" <<<"$screen" && fail "the function-key line was left on the screen"
[[ $(sed -n 1p <<<"$screen") == "¿Borrar el archivo de datos? [s/n]" ]] ||
  fail "the delete question is not alone on the first row"
[[ $(sed -n 2p <<<"$screen") == "eco>" ]] || fail "the shell's prompt is not right below it"
finish_run

echo "terminal window test passed"
