#!/usr/bin/env bash
# Takes screenshots in a window and checks them: the game's menu, its shop, settings and first level
# (screens.script), the creatures and a kill (creatures.script), each weapon in hand and the
# scope (weapons.script), the faint desktop controls and a pad's focus ring (devices.script), the renderer's features on a scene of their own (features.script),
# and the start of each of the twelve story levels (levels.script).
# Uses xvfb-run when there is no display; without a window (or OpenGL) the test is skipped, 77.
set -uo pipefail
sauria=$1 check=$2 here=$3 work=$4 content=$5
rm -rf "$work" && mkdir -p "$work/data" && cd "$work" || exit 1

# run SCRIPT [OPTIONS...]: one scripted run in a 1280x720 window.
run() {
  local script=$1
  shift
  local cmd=("$sauria" --data-dir "$work/data" --window 1280x720 --script "$here/$script" "$@")
  if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
    cmd=(xvfb-run -a -s "-screen 0 1280x720x24" "${cmd[@]}")
  fi
  "${cmd[@]}" >"$work/out.txt" 2>&1
  local status=$?
  if grep -q "running headless" "$work/out.txt"; then
    echo "SKIPPED: no window could be opened here:"
    grep "running headless" "$work/out.txt"
    exit 77
  fi
  if [ $status -ne 0 ]; then
    cat "$work/out.txt"
    echo "$script failed with status $status"
    exit 1
  fi
}

run screens.script
run creatures.script
run weapons.script
run features.script --content "$content"
run devices.script
run levels.script
failed=0
for shot in menu shop settings level creatures kill features scope controls controls_touched focus \
    weapon_pistol weapon_rifle weapon_shotgun weapon_sniper weapon_bow weapon_axe \
    level01 level02 level03 level04 level05 level06 level07 level08 level09 level10 level11 level12; do
  "$check" "$work/$shot.png" "$here/$shot.checks" || failed=1
done
[ $failed -eq 0 ] && echo "menu.png, shop.png, settings.png, level.png, creatures.png, kill.png, features.png, scope.png, controls.png, controls_touched.png, focus.png the six weapon_*.png and the twelve level*.png look right (in $work)"
exit $failed
