#!/usr/bin/env bash
# The manual pages as the build configures them:
#   1. each renders without a warning, in a UTF-8 locale and in the C locale, with its name
#      section, the two options every program answers, and the project's version in its footer;
#   2. the pages of the dialogue programs quote the launcher's message for an editor that cannot
#      be started as the launcher writes it.
# Usage: man_test.sh VERSION EDIT_LAUNCHER PAGE...
set -euo pipefail

version=${1:?usage: man_test.sh VERSION EDIT_LAUNCHER PAGE...}
launcher=${2:?usage: man_test.sh VERSION EDIT_LAUNCHER PAGE...}
shift 2

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

command -v man >/dev/null || fail "man is needed (package man-db)"
export MAN_DISABLE_SECCOMP=1

# The launcher's message, its command as an extended regular expression.
format=$(sed -n "s/^ *printf '\(No se puede iniciar el editor [^']*\)\\\\n' .*/\1/p" "$launcher")
[[ -n $format ]] || fail "no editor message found in $launcher"
message_pattern="^ *$(sed 's/[.[\]*^$()+?{}|]/\\&/g; s/%s/[^"]+/' <<<"$format")\$"

for page in "$@"; do
  for locale in C.UTF-8 C; do
    errors=$(LC_ALL=$locale MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) ||
      fail "man could not render $page: $errors"
    [[ -z $errors ]] || fail "$page in $locale: $errors"
  done
  # Wide enough that no quoted line is broken.
  text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$page" 2>/dev/null)
  grep -qE '^(NAME|NOMBRE)$' <<<"$text" || fail "$page has no name section"
  for option in --help --version; do
    grep -qF -- "$option" <<<"$text" || fail "$page does not name $option"
  done
  grep -qF "dados $version" <<<"$text" || fail "$page does not give version $version"
  case $(basename "$page") in
    volmera.1 | tesquin.1)
      grep -qE -- "$message_pattern" <<<"$text" ||
        fail "$page does not quote the editor message: $format"
      ;;
  esac
done
echo "manual pages render cleanly"
