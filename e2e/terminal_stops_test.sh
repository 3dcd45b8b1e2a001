#!/usr/bin/env bash
# How the equal-dice program stops on a real terminal: a detached 80x25 tmux pane gives it a
# terminal. Each run has a fresh directory whose dados.txt already holds an old block; the fault
# used is N 20000 with T 2 (a factorial table of more than 16,383 entries: "Subscript out of
# range" right after "Procesando tiradas...").
#   1. Both streams at the terminal: one calculation, then the fault. The screen ends with the
#      report line, an empty row and "Hit any key to return to system"; a key pressed during its
#      short pause is discarded, the program waits for one pressed after it, then ends with status
#      255, and dados.txt holds the old block and the calculation's block. A read-only dados.txt
#      stops the same way before the opening screen, below what the terminal showed (kept), the
#      file unchanged.
#   2. One stream redirected, no prompt and status 255 at once: "volmera > out.txt" with the keys
#      typed at the terminal (out.txt holds the dialogue and the report as code page 437 bytes
#      with CR LF); "volmera < answers.txt" with the screen at the terminal.
#   3. SIGTERM, SIGHUP, SIGQUIT and SIGUSR1, and the fault signals SIGABRT and SIGFPE (sent from
#      outside, as a watchdog does), sent to the program while it waits for an answer after two
#      calculations: status 143 / 129 / 131 / 138 / 134 / 136, both blocks in dados.txt. Ctrl-\
#      typed before each answer of N stays a key of the line editor (no SIGQUIT, no stop).
# After every run the terminal must be back in its usual modes: "stty -a" in the same pane shows
# echo and icanon, and after the signals a line typed at a shell prompt echoes and is read.
# Usage: terminal_stops_test.sh PATH_TO_VOLMERA
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/tmux_helpers.sh" "$@"

old_block=$'bloque anterior\r\n'
address='at address [0-9A-F]{4}:[0-9A-F]{4}'
report_pattern="^Subscript out of range in module volmera  $address\$"
hit_any_key="Hit any key to return to system"
before_run="antes del programa"

# Checks that the shown rows end with rows matching the given extended regular expressions.
expect_last_rows() {
  local rows count=$#
  mapfile -t rows < <(shown_rows | tail -n "$count")
  ((${#rows[@]} == count)) || fail "fewer than $count rows on the screen"
  local i=0 pattern
  for pattern in "$@"; do
    grep -qE -- "$pattern" <<<"${rows[i]}" || fail "row \"${rows[i]}\" does not match $pattern"
    i=$((i + 1))
  done
}

# Whether the file ends with the bytes.
file_ends_with() {
  local size
  size=$(printf '%s' "$2" | wc -c)
  [[ -f $1 ]] && cmp -s <(tail -c "$size" "$1") <(printf '%s' "$2")
}

# Waits for the file to end with the bytes.
wait_for_file_end() {
  local file=$1 bytes=$2
  for _ in $(seq 100); do
    if file_ends_with "$file" "$bytes"; then return 0; fi
    sleep 0.1
  done
  fail "$file never ended with: $(printf '%q' "$bytes")"
}

# A stub command interpreter for the editor command of the closing sequence.
make_shell() {
  printf '#!/bin/sh\nexit 0\n' >"$1/shell.sh"
  chmod +x "$1/shell.sh"
}

# Starts the program in the fresh directory $1, in a new pane of 80x25, with the redirections
# of $2 (shell text), after a row $before_run. The program's pid goes to "pid"; after it ends,
# "stty -a" of the pane goes to "stty.txt", then its exit status to "status", and a prompt "eco> "
# reads one line into "typed".
start() {
  local dir=$1 redirect=${2-}
  make_shell "$dir"
  cat >"$dir/run.sh" <<EOF
#!/bin/sh
cd "$dir" || exit 1
export TERM=xterm-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 COMSPEC="$dir/shell.sh"
echo "$before_run"
sh -c 'echo \$\$ >"$dir/pid"; exec "\$0"' "$binary" $redirect
code=\$?
stty -a >"$dir/stty.txt" 2>&1
echo \$code >"$dir/status"
printf 'eco> '
read -r line
printf '%s\n' "\$line" >"$dir/typed"
EOF
  chmod +x "$dir/run.sh"
  tmux_ new-session -d -s dados -x 80 -y 25 "$dir/run.sh"
}

# A fresh directory whose dados.txt holds the old block.
fresh_dir() {
  local dir="$work/$1"
  mkdir -p "$dir"
  printf '%s' "$old_block" >"$dir/dados.txt"
  printf '%s' "$dir"
}

# The report blocks that the answers (CR-separated, ending with the answer 0 to N) write to an
# empty dados.txt, from a run in stream mode.
blocks_for() {
  local dir="$work/reference-$2"
  mkdir -p "$dir"
  make_shell "$dir"
  (cd "$dir" && printf '%sn' "$1" | COMSPEC="$dir/shell.sh" "$binary" >/dev/null) ||
    fail "the reference run for $2 failed"
  cat "$dir/dados.txt"
  printf .  # keeps the trailing line ends through the command substitution
}

expect_file() {
  local file=$1 expected=$2 what=$3
  cmp -s "$file" <(printf '%s' "$expected") || fail "$file does not hold $what"
}

# The terminal modes recorded after the run of directory $1 are the usual ones.
expect_terminal_restored() {
  local modes
  modes=$(tr ' ' '\n' <"$1/stty.txt")
  grep -qx echo <<<"$modes" || fail "echo is off after the run: $(cat "$1/stty.txt")"
  grep -qx icanon <<<"$modes" || fail "icanon is off after the run: $(cat "$1/stty.txt")"
  grep -qx icrnl <<<"$modes" || fail "icrnl is off after the run: $(cat "$1/stty.txt")"
}

one_block=$(blocks_for $'3\r6\r0\r0\r' one)
one_block=${one_block%.}
two_blocks=$(blocks_for $'2\r6\r0\r2\r6\r5\r0\r' two)
two_blocks=${two_blocks%.}
[[ -n $one_block && $two_blocks == *$'\r\n'* ]] || fail "the reference runs wrote no blocks"

# 1. The fatal stop with both streams at the terminal, after one calculation; run again while the
# machine delays the key past the pause.
pause_checked=0
for attempt in $(seq 5); do
  dir=$(fresh_dir "at-terminal-$attempt")
  start "$dir"
  wait_for_last_row "¿Nº de dados?"
  answer 3
  wait_for "¿Tipo de dado?"
  answer 6
  wait_for "¿Constante a sumar?"
  answer 0
  wait_for "** Resultados añadidos al archivo **"
  wait_for_last_row "¿Nº de dados?"
  answer 20000
  wait_for_last_row "¿Tipo de dado?"
  answer 2
  if press_during_pause "$hit_any_key" p; then
    pause_checked=1
    break
  fi
  ((attempt < 5)) || break  # the last run goes on, its pause unchecked
  finish_run
done
expect_last_rows '^¿Tipo de dado\? 2$' '^$' '^Procesando tiradas\.\.\.$' '^$' "$report_pattern" \
  '^$' "^$hit_any_key\$"
sleep 1  # long after the pause: the key pressed during it was discarded, the wait goes on
if ((pause_checked)); then
  [[ ! -e $dir/status ]] || fail "the key pressed during the pause ended the wait"
fi
end_with "$hit_any_key" x "$dir" 255
expect_file "$dir/dados.txt" "$old_block$one_block" "the old block and the finished one"
expect_terminal_restored "$dir"
finish_run

# 1b. A read-only dados.txt: the report before the opening screen.
dir=$(fresh_dir read-only)
chmod 444 "$dir/dados.txt"
start "$dir"
wait_for "$hit_any_key"
expect_last_rows "^$before_run\$" '^$' "^Path/File access error in module volmera  $address\$" \
  '^$' "^$hit_any_key\$"
grep -qF "VOLMERA v1" <<<"$screen" && fail "the opening screen was shown"
sleep 1
[[ ! -e $dir/status ]] || fail "the program ended without a key"
end_with "$hit_any_key" x "$dir" 255
wait_for_last_row "eco>"
expect_last_rows "^$hit_any_key\$" '^eco>$'  # the shell's prompt follows on the next row
expect_file "$dir/dados.txt" "$old_block" "the old block alone"
expect_terminal_restored "$dir"
finish_run

# 2a. Standard output redirected, the keys from the terminal.
dir=$(fresh_dir stdout-redirected)
start "$dir" '>"'"$dir"'/out.txt"'
wait_for_file_end "$dir/out.txt" $'\r\n\xa8N\xa7 de dados? '
answer 20000
wait_for_file_end "$dir/out.txt" $'\r\n\xa8Tipo de dado? '
answer 2
wait_for_end "$dir"  # at once: no key is sent
[[ $status == 255 ]] || fail "exit status $status with stdout redirected, not 255"
LC_ALL=C sed -E 's/at address [0-9A-F]{4}:[0-9A-F]{4}/at address XXXX:XXXX/' "$dir/out.txt" \
  >"$dir/masked.txt"
expected_end=$'\r\n\xa8N\xa7 de dados? 20000\r\n\xa8Tipo de dado? 2\r\n'
expected_end+=$'\r\nProcesando tiradas...\r\n\r\n'
expected_end+=$'Subscript out of range in module volmera  at address XXXX:XXXX\r\n'
file_ends_with "$dir/masked.txt" "$expected_end" ||
  fail "out.txt does not end with the dialogue and the report: $(od -c "$dir/out.txt" | tail -n 8)"
grep -qF "$hit_any_key" "$dir/out.txt" && fail "out.txt holds the key prompt"
screen=$(capture)
grep -qF "$hit_any_key" <<<"$screen" && fail "the key prompt was shown"
expect_file "$dir/dados.txt" "$old_block" "the old block alone"
expect_terminal_restored "$dir"
finish_run

# 2b. Standard input redirected, the screen at the terminal.
dir=$(fresh_dir stdin-redirected)
printf '3\r6\r0\r20000\r2\r' >"$dir/answers.txt"
start "$dir" '<"'"$dir"'/answers.txt"'
wait_for_end "$dir"
[[ $status == 255 ]] || fail "exit status $status with stdin redirected, not 255"
screen=$(capture)
grep -qE -- "$report_pattern" <<<"$screen" || fail "the report was not shown"
grep -qF "$hit_any_key" <<<"$screen" && fail "the key prompt was shown"
expect_file "$dir/dados.txt" "$old_block$one_block" "the old block and the finished one"
expect_terminal_restored "$dir"
finish_run

# 3. Termination signals while the program waits for an answer after two calculations.
for signal in TERM:143 HUP:129 QUIT:131 USR1:138 ABRT:134 FPE:136; do
  name=${signal%:*}
  dir=$(fresh_dir "signal-$name")
  start "$dir"
  for calculation in "2 6 0" "2 6 5"; do
    read -r n t k <<<"$calculation"
    wait_for_last_row "¿Nº de dados?"
    keys 'C-\'
    answer "$n"
    wait_for_last_row "¿Tipo de dado?"
    answer "$t"
    wait_for_last_row "¿Constante a sumar?"
    answer "$k"
    wait_for "** Resultados añadidos al archivo **"
  done
  wait_for_last_row "¿Nº de dados?"
  kill "-$name" "$(cat "$dir/pid")"
  wait_for_end "$dir"
  [[ $status == "${signal#*:}" ]] || fail "exit status $status after SIG$name, not ${signal#*:}"
  expect_file "$dir/dados.txt" "$old_block$two_blocks" "the old block and both new ones"
  expect_terminal_restored "$dir"
  # The shell's own prompt: the typed line echoes and a line end completes it.
  wait_for_last_row "eco>"
  keys -l hola
  wait_for "eco> hola"
  keys Enter
  for _ in $(seq 50); do
    [[ -s $dir/typed ]] && break
    sleep 0.1
  done
  [[ $(cat "$dir/typed" 2>/dev/null) == hola ]] || fail "the line typed after SIG$name was not read"
  finish_run
done

# Five runs whose key the machine delayed past the pause leave the discard unchecked: a skip
# (status 77), never a pass.
if ((!pause_checked)); then
  echo "SKIPPED: the discard of keys pressed during the pause: the machine never sent the key in time"
  exit 77
fi
echo "terminal stops test passed"
