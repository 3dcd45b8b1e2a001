#!/usr/bin/env bash
# The manual pages render without a warning, in a UTF-8 locale and in the C locale, and each has
# its name section and the options the program takes.
# Usage: man_test.sh PAGE...
set -euo pipefail

command -v man >/dev/null || { echo "man is needed (package man-db)" >&2; exit 1; }
export MANWIDTH=80 MAN_DISABLE_SECCOMP=1
for page in "$@"; do
  for locale in C.UTF-8 C; do
    errors=$(LC_ALL=$locale man --warnings -l "$page" 2>&1 >/dev/null) ||
      { echo "FAIL: man could not render $page: $errors" >&2; exit 1; }
    [[ -z $errors ]] || { echo "FAIL: $page in $locale: $errors" >&2; exit 1; }
  done
  text=$(LC_ALL=C.UTF-8 man -l "$page" 2>/dev/null)
  grep -qE '^(NAME|NOMBRE)$' <<<"$text" || { echo "FAIL: $page has no name section" >&2; exit 1; }
  for option in --mas --ascii --svg --help --version; do
    grep -qF -- "$option" <<<"$text" || { echo "FAIL: $page does not name $option" >&2; exit 1; }
  done
  for form in 4d6k3 2d20kh1 2d20kl1 4d6d1 5d10dh2 '10d10>=7' '10d10<=2' 'd6!' '3d6!' \
      '6d6>=5+2d6>=6' ' vs ' 1,000; do
    grep -qF -- "$form" <<<"$text" || grep -qF -- "${form/,/}" <<<"$text" ||
      { echo "FAIL: $page does not show the roll notation $form" >&2; exit 1; }
  done
done
echo "manual pages render cleanly"
