#!/usr/bin/env bash
# The project as a user installs it and as Debian takes it:
#   1. A Release build without tests in BUILD_DIR: configure and build succeed without GoogleTest
#      and Google Benchmark, and every program it makes is one that it installs (no test programs).
#      The tree is kept between runs, so a re-run compiles only what changed since the last one.
#   2. cmake --install --strip into a prefix in a temporary directory: bin/, the launcher, the
#      copyright file, the changelog, lintian's overrides and the six manual pages; each page
#      renders with man without a warning; the installed volmera reaches the installed launcher,
#      which starts VISUAL on dados.txt.
#   3. cpack -G DEB: the package's contents and fields (programs, launcher, pages, Recommends,
#      version, section, priority), its licence, ncurses not copied in, and changelog,
#      and no error, warning or hardening note from lintian; extracted, its programs carry no
#      symbol table or debug sections, are hardened (relro, bound at start, stack protector,
#      fortified calls), load no shared library but the C library, GMP and ncurses, whose
#      packages (and no others) Depends names, and run a 3d6-11 calculation on redirected streams, which the
#      packaged dados-grafico reads back.
#   4. Reproducible: a second package of the same sources, copied to another directory, configured
#      and built there under another umask in a tree of its own (BUILD_DIR-twin, also kept) and
#      packed in another directory, is the same file, byte for byte.
# The packages are packed as ./dev package packs them: umask 022, time stamps from the last commit.
# Usage: package_test.sh SOURCE_DIR VERSION BUILD_DIR
set -euo pipefail

readonly usage="usage: package_test.sh SOURCE_DIR VERSION BUILD_DIR"
source_dir=$(realpath "${1:?$usage}")
version=${2:?$usage}
build=${3:?$usage}
twin=$build-twin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
umask 022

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

# 1. Build without tests. Two runs at once on one tree (two ctest runs on one build directory)
# would build and install over each other: the second waits for the first.
mkdir -p "$build"
exec {lock}>"$build.lock"
flock "$lock"
quietly cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
# Outputs of an earlier run that the project no longer builds (a renamed program) go first, so
# that the check below sees only what this build makes.
quietly ninja -C "$build" -t cleandead
quietly cmake --build "$build"

# 2. Install.
prefix="$work/prefix"
quietly cmake --install "$build" --prefix "$prefix" --strip
pages=(share/man/man1/volmera.1.gz share/man/man1/tesquin.1.gz
       share/man/es/man1/volmera.1.gz share/man/es/man1/tesquin.1.gz
       share/man/man1/dados-grafico.1.gz share/man/es/man1/dados-grafico.1.gz)
for file in bin/volmera bin/tesquin bin/dados-grafico libexec/dados/edit \
    share/doc/dados/copyright share/doc/dados/changelog.gz share/lintian/overrides/dados \
    "${pages[@]}"; do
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
    usr/share/doc/dados/copyright usr/share/doc/dados/changelog.gz \
    usr/share/lintian/overrides/dados "${pages[@]/#/usr/}"; do
  grep -qxF "./$file" "$work/contents" || fail "the package lacks /$file"
done
[[ $(dpkg-deb -f "$deb" Package) == dados ]] || fail "the package is not named dados"
[[ $(dpkg-deb -f "$deb" Version) == "$version" ]] || fail "the package's version is not $version"
[[ $(dpkg-deb -f "$deb" Section) == utils ]] || fail "the section is not utils"
[[ $(dpkg-deb -f "$deb" Priority) == optional ]] || fail "no priority"
# The launcher may run sensible-editor.
[[ $(dpkg-deb -f "$deb" Recommends) == sensible-utils ]] || fail "sensible-utils is not recommended"
description=$(dpkg-deb -f "$deb" Description)
grep -q 'Spanish dialogue' <<<"$description" || fail "no English description"
grep -q 'castellano' <<<"$description" || fail "no Spanish description"

root="$work/root"
dpkg-deb -x "$deb" "$root"
# The licence: MIT, in LICENSE and in the machine-readable copyright file (whose name for that text
# is Expat).
grep -qxF 'MIT License' "$source_dir/LICENSE" || fail "LICENSE does not give the MIT licence"
copyright="$root/usr/share/doc/dados/copyright"
grep -qxF 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$copyright" ||
  fail "the copyright file is not in the machine-readable format"
grep -qxF 'License: Expat' "$copyright" && grep -qF 'MIT licence' "$copyright" ||
  fail "the copyright file does not name the MIT licence"
# Its stand-alone licence paragraph, unfolded, is the text of LICENSE from the grant on.
awk '/^License: Expat$/ { paragraph++; next } paragraph == 2 && /^$/ { exit } paragraph == 2' \
  "$copyright" |
  sed 's/^ //; s/^\.$//' >"$work/copyright-licence"
sed -n '/^Permission is hereby granted/,$p' "$source_dir/LICENSE" >"$work/licence"
cmp -s "$work/copyright-licence" "$work/licence" ||
  fail "the licence in the copyright file is not the text of LICENSE"
# ncurses is the system's shared library, never a copy inside a program (found by a text of its
# own, as lintian finds it).
for program in volmera tesquin dados-grafico; do
  ! grep -qaF 'Not enough memory to create terminal structure' "$root/usr/bin/$program" ||
    fail "/usr/bin/$program carries a copy of ncurses"
done
[[ $(gzip -dc "$root/usr/share/doc/dados/changelog.gz" | head -n 1) == "dados ($version) "* ]] ||
  fail "the changelog's newest entry is not version $version"
if command -v lintian >/dev/null; then
  # An error or a warning fails lintian, as does a package that it cannot check; a hardening
  # flag missing is only information, which fails here. As root lintian says that it should not
  # run as root; that line is no finding.
  lintian --fail-on error,warning --display-info "$deb" >"$work/lintian.txt" 2>&1 &&
    ! grep -q '^I: dados: hardening-' "$work/lintian.txt" ||
    fail "lintian: $(grep -vxF "running with root privileges is not recommended!" \
      "$work/lintian.txt")"
else
  echo "lintian is not installed: the package is not linted (./dev installs lintian)"
fi
# Stripped, and hardened as Debian builds: a read-only GOT bound at start (relro, now) and the
# stack protector; the dialogue programs call fortified libc functions (dados-grafico calls none
# whose buffer size the compiler knows).
for program in volmera tesquin dados-grafico; do
  binary="$root/usr/bin/$program"
  sections=$(readelf -S -W "$binary")
  ! grep -qE '\.(symtab|debug_)' <<<"$sections" || fail "/usr/bin/$program is not stripped"
  readelf -l -W "$binary" | grep -qw GNU_RELRO || fail "/usr/bin/$program has no relro segment"
  readelf -d -W "$binary" | grep -qE '\(FLAGS\) +BIND_NOW' ||
    fail "/usr/bin/$program is not bound at start"
  symbols=$(readelf --dyn-syms -W "$binary")
  grep -qw __stack_chk_fail <<<"$symbols" || fail "/usr/bin/$program has no stack protector"
  if [[ $program != dados-grafico ]]; then
    grep -qE '__[a-z]+_chk\b' <<<"$(grep -v __stack_chk_fail <<<"$symbols")" ||
      fail "/usr/bin/$program calls no fortified function"
  fi
done
# The programs load the C library, GMP and ncurses alone (the C++ runtime is linked in, for a
# quick start), and Depends names the package of every shared library they load, and no other.
depends=$(dpkg-deb -f "$deb" Depends)
depended=$(sed 's/ *([^)]*)//g; s/, */\n/g' <<<"$depends")  # one package name a line
owners=()
for program in volmera tesquin dados-grafico; do
  needed=$(readelf -d "$root/usr/bin/$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
  for library in $needed; do
    # Not GMP's C++ library either: it would load a second C++ runtime beside the one linked in.
    [[ $library =~ ^(libc|libm|ld-linux-x86-64|libgmp|libncursesw|libtinfo)\.so ]] ||
      fail "/usr/bin/$program loads $library, not linked in"
    path=$(ldd "$root/usr/bin/$program" | grep -F "$library" | grep -o '/[^ ]*' | head -n 1)
    # dpkg knows the file under the directory of its package: /lib or /usr/lib (the same on a
    # merged /usr).
    owner=$({ dpkg -S "$path" 2>/dev/null || dpkg -S "/usr$path"; } | sed 's/:.*//') ||
      fail "no package has $library ($path)"
    grep -qxF "$owner" <<<"$depended" || fail "Depends lacks $owner for $library: $depends"
    owners+=("$owner")
  done
done
for package in $depended; do
  [[ " ${owners[*]} " == *" $package "* ]] || fail "Depends names $package, which no program loads"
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
[[ $first_rows == $'# 3d6-11\n-8\t0.00462963\t1\t0.00462963' ]] ||
  fail "the packaged dados-grafico does not chart the 3d6-11 block"

# 4. The twin package. The copy takes the files that git sees (tracked, and new ones not ignored),
# with their times, so that its kept tree too rebuilds only what changed; it reads the same history.
git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1 ||
  fail "$source_dir is not a git checkout: the package's time stamps come from its last commit"
twin_source="$twin/source"
rm -rf "$twin_source"
mkdir -p "$twin_source"
git -C "$source_dir" ls-files -z --cached --others --exclude-standard |
  (cd "$source_dir" && tar --null -T - --ignore-failed-read -cf - 2>/dev/null) |
  tar -xf - -C "$twin_source"
printf 'gitdir: %s\n' "$(git -C "$source_dir" rev-parse --absolute-git-dir)" >"$twin_source/.git"
(
  umask 077
  quietly cmake -S "$twin_source" -B "$twin/tree" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_TESTING=OFF
  quietly ninja -C "$twin/tree" -t cleandead
  quietly cmake --build "$twin/tree"
)
quietly cpack -G DEB -B "$work/twin-package" --config "$twin/tree/CPackConfig.cmake"
twin_deb=$(find "$work/twin-package" -maxdepth 1 -name '*.deb')
if ! cmp -s "$deb" "$twin_deb"; then
  command -v diffoscope >/dev/null && diffoscope "$deb" "$twin_deb" | head -n 60 >&2
  fail "two packages of the same sources differ: $(cmp "$deb" "$twin_deb")"
fi

echo "package test passed"
