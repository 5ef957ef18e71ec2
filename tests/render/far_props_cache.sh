#!/usr/bin/env bash
# far_props_cache.sh SAURIA HERE WORK: two starts on an empty cache folder. The first paints the far
# props' pictures and leaves one file per prop mesh there; the second reads them instead of
# painting and draws the very same picture. A damaged file is told of and painted again.
set -uo pipefail
sauria=$1 here=$2 work=$3
rm -rf "$work" && mkdir -p "$work/data" "$work/cache" && cd "$work" || exit 1
export XDG_CACHE_HOME="$work/cache"
run() {
  local cmd=("$sauria" --data-dir "$work/data" --window 1280x720 --script "$here/far_props_cache.script")
  if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
    cmd=(xvfb-run -a -s "-screen 0 1280x720x24" "${cmd[@]}")
  fi
  "${cmd[@]}" >"$work/out$1.txt" 2>&1
  local status=$?
  if grep -q "running headless" "$work/out$1.txt"; then
    echo "SKIPPED: no window could be opened here"
    exit 77
  fi
  [ $status -eq 0 ] || { cat "$work/out$1.txt"; echo "start $1 failed with status $status"; exit 1; }
  mv far_props.png "far_props$1.png"
}
run 1
files=$(ls "$work/cache/sauria"/impostor-*.pictures 2>/dev/null | wc -l)
props=$(grep -c '"prop": *true' "$here/../../content/meshes.json")
if [ "$files" -ne "$props" ]; then
  echo "the first start left $files far props' picture files, not one for each of the $props props"
  exit 1
fi
run 2
cmp -s far_props1.png far_props2.png || { echo "the start that read the pictures drew another picture"; exit 1; }
grep -q "far props' pictures" out2.txt && { cat out2.txt; echo "the second start did not take the pictures"; exit 1; }
# A damaged file: logged, painted again, the same picture.
first=$(ls "$work/cache/sauria"/impostor-*.pictures | head -1)
printf 'XXXX' | dd of="$first" bs=1 seek=100 conv=notrunc 2>/dev/null
run 3
grep -q "far props' pictures: .*checksum mismatch.*painted again" out3.txt || { cat out3.txt; echo "the damaged file was not told of"; exit 1; }
cmp -s far_props1.png far_props3.png || { echo "the start after a damaged file drew another picture"; exit 1; }
echo "far props' pictures: painted once, read back, the same picture (in $work)"
