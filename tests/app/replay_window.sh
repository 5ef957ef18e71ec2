#!/usr/bin/env bash
# The replay that app.replay recorded, drawn in a window (under xvfb-run when there is no
# display), verifies its state hashes and ends in the headless replays' final state.
# Without a window (or OpenGL) the test is skipped, 77.
set -uo pipefail
sauria=$1 recorded=$2 work=$3
rm -rf "$work" && mkdir -p "$work" || exit 1
expected=$(cat "$recorded/final-hash.txt") || { echo "no final hash from app.replay in $recorded"; exit 1; }
cmd=("$sauria" --replay "$recorded/run.sauria-replay" --verify --fast --window 640x360 --data-dir "$work/data")
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  cmd=(xvfb-run -a -s "-screen 0 640x360x24" "${cmd[@]}")
fi
"${cmd[@]}" >"$work/out.txt" 2>&1
status=$?
if grep -q "running headless" "$work/out.txt"; then
  echo "SKIPPED: no window could be opened here:"
  grep "running headless" "$work/out.txt"
  exit 77
fi
cat "$work/out.txt"
if [ $status -ne 0 ]; then
  echo "the replay in a window failed with status $status"
  exit 1
fi
if ! grep -q "final state $expected" "$work/out.txt"; then
  echo "the replay in a window did not end in the headless final state $expected"
  exit 1
fi
echo "drawn in a window, the replay ends in the headless state $expected"
