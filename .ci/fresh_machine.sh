#!/usr/bin/env bash
# The project on a new machine, as a contributor meets it: a minimal Debian 12 (debootstrap
# --variant=minbase with git and ca-certificates, nothing else), the last commit of this checkout
# cloned into it, and the README's two commands run there as root with no terminal: `./dev run
# volmera` on the answers of one 3d6-11 calculation, then `./dev test`. Each must pass; the set-up
# that they do (apt-get from Debian's mirror) is the one under test.
#
# Not part of CI: it needs root, the network to Debian's mirror and minutes. The root is made in a
# temporary directory under /var/tmp and removed at the end (FRESH_KEEP=1 keeps it); the mounts
# that the commands need (/proc, /dev) live in a mount namespace of their own, so they end with it.
# MIRROR chooses another Debian mirror than debootstrap's own.
# Usage: fresh_machine.sh (from ./dev fresh)
set -euo pipefail

if [[ $(id -u) -ne 0 ]]; then
  if ! command -v sudo >/dev/null; then
    echo "./dev fresh: run it as root (debootstrap, chroot)" >&2
    exit 1
  fi
  exec sudo env ${MIRROR:+MIRROR="$MIRROR"} ${FRESH_KEEP:+FRESH_KEEP="$FRESH_KEEP"} bash "$0" "$@"
fi

source_dir=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
[[ -z $(git -C "$source_dir" status --porcelain --untracked-files=no) ]] ||
  echo "fresh: the checkout has uncommitted changes; the clone has the last commit only" >&2

work=$(mktemp -d /var/tmp/dados-fresh.XXXXXX)
root=$work/root
log=$work/fresh.log
finish() {
  local status=$?
  cp "$log" /var/tmp/dados-fresh.log 2>/dev/null || true
  if [[ -n ${FRESH_KEEP:-} ]]; then
    echo "fresh: kept $root"
  else
    # Nothing is mounted below the root out here; --one-file-system stays on the safe side.
    rm -rf --one-file-system "$work"
  fi
  echo "fresh: the whole log is /var/tmp/dados-fresh.log"
  exit "$status"
}
trap finish EXIT

# Prints the seconds since the epoch.
now() { date +%s; }

start=$(now)
echo "fresh: debootstrap --variant=minbase bookworm into $root"
# shellcheck disable=SC2086
debootstrap --variant=minbase --include=git,ca-certificates bookworm "$root" ${MIRROR:-} \
  >"$log" 2>&1 ||
  { tail -n 20 "$log" >&2; echo "fresh: debootstrap failed" >&2; exit 1; }
echo "fresh: minimal root made in $(($(now) - start)) s"
git clone --quiet --no-hardlinks "$source_dir" "$root/root/dados"
echo "fresh: cloned $(git -C "$root/root/dados" log -1 --format='%h %s' | cut -c1-80)"
cp /etc/resolv.conf "$root/etc/resolv.conf"

# In the root, as root, in a session without a terminal (the editor at the end of the run is not
# started), with the environment of a login and nothing of this shell's.
inside() {
  unshare --mount --propagation private -- bash -c '
    root=$1; shift
    mount -t proc proc "$root/proc"
    mount --rbind /dev "$root/dev"
    exec chroot "$root" /usr/bin/env -i HOME=/root \
      PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
      setsid --wait bash -c "$@"' inside "$root" "$@" </dev/null
}

start=$(now)
echo "fresh: ./dev run volmera < answers, with the set-up"
if ! inside 'cd /root/dados && printf "3\n6\n-11\n0\nn" | ./dev run volmera >run.out &&
             grep -qF "   0 |  13 |  50" dados.txt' >>"$log" 2>&1; then
  tail -n 30 "$log" >&2
  echo "fresh: FAILED: ./dev run volmera" >&2
  exit 1
fi
echo "fresh: ./dev run volmera passed in $(($(now) - start)) s: dados.txt has the 3d6-11 block"

start=$(now)
echo "fresh: ./dev test"
if ! inside 'cd /root/dados && ./dev test' >>"$log" 2>&1; then
  grep -E 'tests passed|tests failed|\(Failed\)|FAIL' "$log" | tail -n 30 >&2
  echo "fresh: FAILED: ./dev test" >&2
  exit 1
fi
echo "fresh: ./dev test passed in $(($(now) - start)) s: $(grep 'tests passed' "$log" | tail -n 1)"
echo "fresh: both commands of the README pass in a minimal Debian 12"
