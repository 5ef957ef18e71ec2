#!/usr/bin/env bash
# Screenshots of the navigation aids in a window, checked region by region: the first level's
# HUD with the compass and the mini map, and the second level's security-camera view.
# Uses xvfb-run when there is no display; without a window (or OpenGL) the test is skipped, 77.
set -uo pipefail
sauria=$1 check=$2 here=$3 work=$4
rm -rf "$work" && mkdir -p "$work/data" && cd "$work" || exit 1
cmd=("$sauria" --data-dir "$work/data" --window 1280x720 --script "$here/aids.script")
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  cmd=(xvfb-run -a -s "-screen 0 1280x720x24" "${cmd[@]}")
fi
"${cmd[@]}" >"$work/out.txt" 2>&1
status=$?
if grep -q "running headless" "$work/out.txt"; then
  echo "SKIPPED: no window could be opened here:"
  grep "running headless" "$work/out.txt"
  exit 77
fi
if [ $status -ne 0 ]; then
  cat "$work/out.txt"
  echo "aids.script failed with status $status"
  exit 1
fi
failed=0
for shot in aids_hud aids_cctv; do
  "$check" "$work/$shot.png" "$here/$shot.checks" || failed=1
done
[ $failed -eq 0 ] && echo "aids_hud.png and aids_cctv.png look right (in $work)"
exit $failed
