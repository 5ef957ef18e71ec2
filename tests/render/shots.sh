#!/usr/bin/env bash
# shots.sh SAURIA SHOT_CHECK HERE WORK WxH SCRIPT CONTENT SHOT...
# Runs HERE/SCRIPT in a WxH window (the game's own content when CONTENT is "-") and checks each
# SHOT region by region: a SHOT "name" is name.png against HERE/name.checks, "name:checks" is
# name.png against HERE/checks.checks. Uses xvfb-run when there is no display; without a window
# (or OpenGL) the test is skipped, 77.
set -uo pipefail
sauria=$1 check=$2 here=$3 work=$4 window=$5 script=$6 content=$7
shift 7
rm -rf "$work" && mkdir -p "$work/data" && cd "$work" || exit 1

cmd=("$sauria" --data-dir "$work/data" --window "$window" --script "$here/$script")
[ "$content" != "-" ] && cmd+=(--content "$content")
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
  echo "$script failed with status $status"
  exit 1
fi
failed=0
for shot in "$@"; do
  name=${shot%%:*} checks=${shot#*:}
  "$check" "$work/$name.png" "$here/$checks.checks" || failed=1
done
[ $failed -eq 0 ] && echo "$script: $* look right (in $work)"
exit $failed
