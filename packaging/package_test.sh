#!/usr/bin/env bash
# The project as a user installs it, in a temporary directory:
#   1. A Release build without tests: configure and build succeed without GoogleTest and Google
#      Benchmark, and every program it makes is one that it installs (no test programs).
#   2. cmake --install --strip into a prefix: bin/, the launcher, the copyright file and the six
#      manual pages; each page renders with man without a warning; the installed volmera reaches
#      the installed launcher, which starts VISUAL on dados.txt.
#   3. cpack -G DEB: the package's contents and fields (programs, launcher, pages, version,
#      section, priority); extracted, its programs carry no symbol table or debug sections, load
#      no shared library but the C library and GMP, whose packages Depends names, and run a 3d6-11
#      calculation on redirected streams, which the packaged dados-grafico reads back.
# Usage: package_test.sh SOURCE_DIR VERSION
set -euo pipefail

source_dir=$(realpath "${1:?usage: package_test.sh SOURCE_DIR VERSION}")
version=${2:?usage: package_test.sh SOURCE_DIR VERSION}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Runs a step quietly; its output is shown only when it fails.
quietly() {
  "$@" >"$work/step.log" 2>&1 || { cat "$work/step.log" >&2; fail "$*"; }
}

# A run of volmera: one 3d6-11 calculation, then the end, keeping dados.txt.
readonly answers_3d6=$'3\n6\n-11\n0\nn'
readonly tesquin_answers_3d6=$'3\n6\n6\n6\n-11\n0\nn'
# Rows of the 3d6-11 block: the first, one in the middle and the last.
check_3d6_block() {
  local file=$1
  [[ -f $file ]] || fail "no $file"
  for row in $'  -8 |   0 | 100\r' $'   0 |  13 |  50\r' $'   7 |   0 |   0\r'; do
    grep -qxF -- "$row" "$file" || fail "$file lacks the row '${row%$'\r'}'"
  done
}

# 1. Build without tests.
build="$work/build"
quietly cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
quietly cmake --build "$build"

# 2. Install.
prefix="$work/prefix"
quietly cmake --install "$build" --prefix "$prefix" --strip
pages=(share/man/man1/volmera.1.gz share/man/man1/tesquin.1.gz
       share/man/es/man1/volmera.1.gz share/man/es/man1/tesquin.1.gz
       share/man/man1/dados-grafico.1.gz share/man/es/man1/dados-grafico.1.gz)
for file in bin/volmera bin/tesquin bin/dados-grafico libexec/dados/edit \
    share/doc/dados/copyright "${pages[@]}"; do
  [[ -f $prefix/$file ]] || fail "the installation lacks $file"
done
# Every program the build made is one that it installs: no test or benchmark program was built.
executables_in() {
  find "$1" -path '*/CMakeFiles' -prune -o -type f -perm -u+x -printf '%f\n' | sort | tr '\n' ' '
}
[[ $(executables_in "$build") == "$(executables_in "$prefix")" ]] ||
  fail "the build without tests made programs it does not install: $(executables_in "$build")"
for page in "${pages[@]}"; do
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/$page" >"$work/page.txt" 2>"$work/page.err" ||
    fail "man cannot render $page"
  [[ ! -s $work/page.err ]] || fail "man warns on $page: $(cat "$work/page.err")"
  grep -qE '^(NAME|NOMBRE)$' "$work/page.txt" || fail "$page renders without its NAME section"
  grep -qF "dados $version" "$work/page.txt" || fail "$page does not give version $version"
done
[[ $("$prefix/bin/volmera" --version) == "volmera (dados) $version" ]] ||
  fail "the installed volmera does not give version $version"

run_dir="$work/run"
mkdir "$run_dir"
cat >"$work/visual" <<EOF
#!/bin/sh
printf '%s\n' "\$@" >"$work/visual.args"
printf '%s\n' "\$PATH" >"$work/visual.path"
cp -- "\$1" "$work/visual.seen"
EOF
chmod +x "$work/visual"
(cd "$run_dir" && env -u COMSPEC -u EDITOR VISUAL="$work/visual" "$prefix/bin/volmera" \
  <<<"$answers_3d6" >"$work/run.out") || fail "the installed volmera failed"
[[ $(cat "$work/visual.args" 2>/dev/null) == dados.txt ]] ||
  fail "the installed launcher did not start VISUAL on dados.txt"
tr ':' '\n' <"$work/visual.path" | grep -qxF "$prefix/bin/../libexec/dados" ||
  fail "the launcher's directory is not on the editor's PATH: $(cat "$work/visual.path")"
check_3d6_block "$work/visual.seen"

# 3. The Debian package.
quietly cpack -G DEB -B "$work/package" --config "$build/CPackConfig.cmake"
deb=$(find "$work/package" -maxdepth 1 -name '*.deb')
[[ $(wc -l <<<"$deb") == 1 && -n $deb ]] || fail "not one .deb: $deb"
dpkg-deb -c "$deb" | awk '{print $6}' >"$work/contents"
for file in usr/bin/volmera usr/bin/tesquin usr/bin/dados-grafico usr/libexec/dados/edit \
    usr/share/doc/dados/copyright "${pages[@]/#/usr/}"; do
  grep -qxF "./$file" "$work/contents" || fail "the package lacks /$file"
done
[[ $(dpkg-deb -f "$deb" Package) == dados ]] || fail "the package is not named dados"
[[ $(dpkg-deb -f "$deb" Version) == "$version" ]] || fail "the package's version is not $version"
[[ $(dpkg-deb -f "$deb" Section) == games ]] || fail "no section"
[[ $(dpkg-deb -f "$deb" Priority) == optional ]] || fail "no priority"
description=$(dpkg-deb -f "$deb" Description)
grep -q 'Spanish dialogue' <<<"$description" || fail "no English description"
grep -q 'castellano' <<<"$description" || fail "no Spanish description"

root="$work/root"
dpkg-deb -x "$deb" "$root"
for program in volmera tesquin dados-grafico; do
  sections=$(readelf -S -W "$root/usr/bin/$program")
  ! grep -qE '\.(symtab|debug_)' <<<"$sections" || fail "/usr/bin/$program is not stripped"
done
# The programs load the C library and GMP alone (ncurses and the C++ runtime are linked in, for a
# quick start), and Depends names the package of every shared library they load.
depends=$(dpkg-deb -f "$deb" Depends)
depended=$(sed 's/ *([^)]*)//g; s/, */\n/g' <<<"$depends")  # one package name a line
for program in volmera tesquin dados-grafico; do
  needed=$(readelf -d "$root/usr/bin/$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
  for library in $needed; do
    # Not GMP's C++ library either: it would load a second C++ runtime beside the one linked in.
    [[ $library =~ ^(libc|libm|ld-linux-x86-64|libgmp)\.so ]] ||
      fail "/usr/bin/$program loads $library, not linked in"
    path=$(ldd "$root/usr/bin/$program" | grep -F "$library" | grep -o '/[^ ]*' | head -n 1)
    # dpkg knows the file under the directory of its package: /lib or /usr/lib (the same on a
    # merged /usr).
    owner=$({ dpkg -S "$path" 2>/dev/null || dpkg -S "/usr$path"; } | sed 's/:.*//') ||
      fail "no package has $library ($path)"
    grep -qxF "$owner" <<<"$depended" || fail "Depends lacks $owner for $library: $depends"
  done
done
for program in volmera tesquin; do
  rm -rf "$run_dir" && mkdir "$run_dir"
  answers=$answers_3d6
  [[ $program == tesquin ]] && answers=$tesquin_answers_3d6
  (cd "$run_dir" && COMSPEC=/bin/true "$root/usr/bin/$program" <<<"$answers" >/dev/null) ||
    fail "the packaged $program failed"
  check_3d6_block "$run_dir/dados.txt"
done

# The packaged dados-grafico reads the results file the packaged tesquin just wrote.
first_rows=$(cd "$run_dir" && "$root/usr/bin/dados-grafico" | head -n 2)
[[ $first_rows == $'# 3d6-11\n-8\t0.00462963\t1' ]] ||
  fail "the packaged dados-grafico does not chart the 3d6-11 block"

echo "package test passed"
