#!/usr/bin/env bash
# The include rule: each folder includes only the folders below it, so no layer reaches up and
# there is no cycle. A test file may also include the test helpers that sit in lower layers
# (results_file/scratch_directory.h) and the end-to-end harness (e2e/).
set -u
cd "$(dirname "$0")"

# folder: the folders it may include (besides itself)
declare -A below=(
  [stops]=""
  [report_format]=""
  [counting]=""
  [console]="stops"
  [results_file]="stops report_format"
  [print]="stops report_format console results_file"
  [editor]="stops console results_file"
  [terminal]="stops console"
  [frame]="stops report_format counting console results_file print editor terminal"
  [volmera]="stops report_format counting console results_file print editor frame"
  [tesquin]="stops report_format counting console results_file print editor frame"
  [grafico]="report_format counting"
  [e2e]="results_file"
  [bench]="stops report_format counting console results_file print editor frame volmera tesquin grafico"
)

status=0
for folder in $(git ls-files '*.h' '*.cpp' | cut -d/ -f1 | sort -u); do
  if [ -z "${below[$folder]+set}" ]; then
    echo "$folder/: a folder of code that the include rule does not place" >&2
    status=1
    continue
  fi
  for file in $(git ls-files "$folder/*.h" "$folder/*.cpp"); do
    allowed=" $folder ${below[$folder]} "
    case "$file" in *_test.cpp) allowed+=" e2e results_file " ;; esac
    while IFS= read -r included; do
      target=${included%%/*}
      case "$allowed" in
        *" $target "*) ;;
        *) echo "$file includes $included: $folder/ may not include $target/" >&2; status=1 ;;
      esac
    done < <(sed -n 's/^#include "\([^"]*\/[^"]*\)".*/\1/p' "$file")
  done
done
exit $status
