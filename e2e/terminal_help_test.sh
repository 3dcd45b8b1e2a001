#!/usr/bin/env bash
# --help on a real terminal: a detached 80x50 tmux pane shows a line printed before it, then the
# help text below it, so the program neither cleared the screen nor took the terminal; the
# terminal's modes (stty) are the same after it, and the exit status is 0.
# Usage: terminal_help_test.sh PATH_TO_VOLMERA
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/tmux_helpers.sh" "$@"

dir="$work/help"
mkdir -p "$dir"
cat >"$dir/run.sh" <<EOF
#!/bin/sh
cd "$dir" || exit 1
stty -g >"$dir/modes.before"
echo antes
env TERM=xterm-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 "$binary" --help
code=\$?
stty -g >"$dir/modes.after"
echo \$code >"$dir/status"
sleep 60
EOF
chmod +x "$dir/run.sh"
tmux_ new-session -d -s dados -x 80 -y 50 "$dir/run.sh"

wait_for_end "$dir"
wait_for "Manual completo: man"
[[ $status == 0 ]] || fail "exit status $status after --help, not 0"
[[ $(sed -n 1p <<<"$screen") == antes ]] || fail "the line before the help is gone"
[[ $(sed -n 2p <<<"$screen") == "Uso: "* ]] || fail "the help does not follow the line before it"
grep -qF "¿Borrar el archivo de datos? [s/n]" <<<"$screen" || fail "the help is not UTF-8 text"
cmp -s "$dir/modes.before" "$dir/modes.after" || fail "the terminal's modes changed"
[[ ! -e $dir/dados.txt ]] || fail "--help created dados.txt"

echo "terminal help test passed"
