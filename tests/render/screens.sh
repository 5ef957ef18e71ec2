#!/usr/bin/env bash
# Takes the screenshots of screens.script in a window and checks them. Uses xvfb-run when there
# is no display; without one (or without OpenGL) the test is skipped, status 77.
set -uo pipefail
sauria=$1 check=$2 here=$3 work=$4
rm -rf "$work" && mkdir -p "$work/data" && cd "$work" || exit 1

run=("$sauria" --data-dir "$work/data" --window 1280x720 --script "$here/screens.script")
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  run=(xvfb-run -a -s "-screen 0 1280x720x24" "${run[@]}")
fi
"${run[@]}" >"$work/out.txt" 2>&1
status=$?
if grep -q "running headless" "$work/out.txt"; then
  echo "SKIPPED: no window could be opened here:"
  grep "running headless" "$work/out.txt"
  exit 77
fi
if [ $status -ne 0 ]; then
  cat "$work/out.txt"
  echo "the scripted run failed with status $status"
  exit 1
fi
failed=0
for shot in menu level; do
  "$check" "$work/$shot.png" "$here/$shot.checks" || failed=1
done
[ $failed -eq 0 ] && echo "menu.png and level.png look right (in $work)"
exit $failed
