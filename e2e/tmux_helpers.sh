# Shared set-up of the real-terminal tests, sourced by them: the binary under test from $1, a
# temporary directory $work with a tmux server of its own (removed on every way out), and the
# helpers that read the pane.
# Usage (from a test script): source tmux_helpers.sh PATH_TO_VOLMERA

binary=$(realpath "${1:?usage: $(basename "$0") PATH_TO_VOLMERA}")
[[ -x $binary ]] || { echo "not an executable: $binary" >&2; exit 1; }
command -v tmux >/dev/null || { echo "tmux is needed" >&2; exit 1; }

work=$(mktemp -d)
export TERM=xterm-256color  # for the tmux client; CI may have no terminal type at all

tmux_() { tmux -S "$work/tmux.sock" -f "$work/tmux.conf" "$@"; }  # a server of our own
cleanup() {
  tmux_ kill-server 2>/dev/null || true
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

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
