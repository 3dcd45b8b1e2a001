# Shared set-up of the real-terminal tests, sourced by them: the binary under test from $1, a
# temporary directory $work with a tmux server of its own (removed on every way out), the helpers
# that read the pane, and the common steps of a run: start it in a pane, answer, end it.
# Usage (from a test script): source tmux_helpers.sh PATH_TO_VOLMERA

binary=$(realpath "${1:?usage: $(basename "$0") PATH_TO_VOLMERA}")
[[ -x $binary ]] || { echo "not an executable: $binary" >&2; exit 1; }
command -v tmux >/dev/null || { echo "tmux is needed" >&2; exit 1; }

work=$(mktemp -d)
export TERM=xterm-256color  # for the tmux client; CI may have no terminal type at all
# UTF-8 for the tmux client and for these scripts' own text work (${#text} counts characters, not
# bytes); CI may set no locale at all.
export LC_ALL=C.UTF-8

# A server of our own, on a socket of its own for each run: a server started on the socket of one
# that kill-server is still shutting down can reach the old one and fail ("server exited
# unexpectedly"), which a loaded machine makes likely.
# A second session on one socket is refused here, so that a script which forgets finish_run
# fails every time instead of once in a while.
server=0
tmux_() {
  if [[ $1 == new-session ]]; then
    [[ ! -e $work/tmux.$server.used ]] || fail "a second session on socket $server: call finish_run first"
    : >"$work/tmux.$server.used"
  fi
  tmux -S "$work/tmux.$server.sock" -f "$work/tmux.conf" "$@"
}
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

# A stop's "Hit any key" prompt pauses a moment (0.2 s) before it takes its key, and discards the
# keys pressed until then. Waits closely until the pane shows the text, then presses the key a
# little later, well inside that pause, yet after the quiet time of a discard that had no pause
# before it. The pane as it showed the text is left in $screen. The caller has just sent what
# brings the text, so it appears after this call starts. Fails (status 1) when the key may have
# come after the pause: the text may have appeared as early as the start of the capture before
# the one that showed it, and a loaded machine can delay the key past 0.2 s from there; the
# caller then runs its case again.
press_during_pause() {
  local text=$1 key=$2 before now
  before=$EPOCHREALTIME
  for _ in $(seq 1000); do
    now=$EPOCHREALTIME
    screen=$(capture 2>/dev/null || true)
    if grep -qF -- "$text" <<<"$screen"; then
      sleep 0.08
      keys -l -- "$key"
      (($(micros_between "$before" "$EPOCHREALTIME") < 190000))
      return
    fi
    before=$now
    sleep 0.01
  done
  fail "the screen never showed: $text"
}

# Microseconds from the first $EPOCHREALTIME to the second.
micros_between() {
  local from=${1/[.,]/} to=${2/[.,]/}
  echo $((10#$to - 10#$from))
}

# The rows of $screen down to the last one that is not empty.
shown_rows() { sed -e :a -e '/^\n*$/{$d;N;ba' -e '}' <<<"$screen"; }

# Waits until the last row that is not empty is exactly the text (a question just asked).
wait_for_last_row() {
  local text=$1
  for _ in $(seq 100); do
    screen=$(capture 2>/dev/null || true)
    if [[ $(shown_rows | tail -n 1) == "$text" ]]; then return 0; fi
    sleep 0.1
  done
  fail "the last row never read: $text"
}

# Starts the program in the directory $1 (made when missing) in a new pane of $2 columns and $3
# rows. The pane has TERM=xterm-256color, a UTF-8 locale and a stub command interpreter (COMSPEC)
# unless the shell text $4 changes them (e.g. "unset TERM"); the shell text $5, when given, pipes
# into the program (e.g. "printf 0"). After the program has ended its status goes to "status" and
# a prompt "eco> " waits for one line, so the pane keeps what the program left.
start_pane() {
  local dir=$1 width=$2 height=$3 setup=${4-} input=${5-}
  mkdir -p "$dir"
  printf '#!/bin/sh\nexit 0\n' >"$dir/shell.sh"
  chmod +x "$dir/shell.sh"
  cat >"$dir/run.sh" <<EOF
#!/bin/sh
cd "$dir" || exit 1
export TERM=xterm-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 COMSPEC="$dir/shell.sh"
trap : INT  # the terminal's Ctrl-C is the program's; this shell goes on to record the status
$setup
${input:+$input |} "$binary"
echo \$? >"$dir/status"
printf 'eco> '
read -r line
EOF
  chmod +x "$dir/run.sh"
  tmux_ new-session -d -s dados -x "$width" -y "$height" "$dir/run.sh"
}

# Types an answer and ENTER.
answer() {
  keys -l -- "$1"
  keys Enter
}

# The last steps of a run: waits for the prompt, presses the key, waits for the run of the
# directory $3 to end and checks that its exit status is $4.
end_with() {
  local prompt=$1 key=$2 dir=$3 expected=$4
  wait_for "$prompt"
  keys -l -- "$key"
  wait_for_end "$dir"
  [[ $status == "$expected" ]] || fail "exit status $status after \"$key\" at \"$prompt\", not $expected"
}

# Ends the run's server; the next run starts a new one.
finish_run() {
  tmux_ kill-server 2>/dev/null || true
  server=$((server + 1))
}
