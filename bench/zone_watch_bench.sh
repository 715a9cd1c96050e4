#!/usr/bin/env bash
# The zone watch's cost with 50 zones of stand-ins running (150 programs): the console's
# looks, one every 3 s, over the same stretch of time as a baseline without looks, in
# interleaved rounds. CPU time counts the watching program and the Wine server, which
# answers each process list (read from /proc around each step). Goal: the looks cost
# at most 1 % of one core. Prints figures only; it never fails on timing.
# Usage: zone_watch_bench.sh [BUILD_DIR]   (default build/windows; its wine state is used)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/windows}" && pwd)
state="$build/wine"
zones=50 seconds=30 rounds=2
scratch_name=velkarn-bench-watch
folder="D:\\$scratch_name"
export LANG=${LANG:-C.UTF-8}

source "$root/bench/bench_support.sh"
source "$root/tools/wine/session.sh"
once=("$build/bin/zone_watch_once.exe")

session_here=""
cleanup() {
  run_wine "${once[@]}" end "$folder" >/dev/null 2>&1 || true
  rm -rf "$state/drive-d/$scratch_name"
  [[ -z $session_here ]] || wine_session_end
}
trap cleanup EXIT
# The stand-ins keep the display and the Wine server between the steps.
if [[ -z ${DISPLAY:-} ]]; then
  session_here=1
  wine_session_begin "$state"
fi
prefix="$state/prefix"

# The CPU time of the prefix's Wine server so far, in milliseconds.
server_cpu_ms() {
  local pid
  for pid in $(pgrep -x wineserver); do
    if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$prefix"; then
      awk -v hz="$(getconf CLK_TCK)" '{ printf "%.0f", ($14 + $15) * 1000 / hz }' "/proc/$pid/stat"
      return
    fi
  done
  echo 0
}

rm -rf "$state/drive-d/$scratch_name"
# Into a file: the stand-ins it starts inherit its output and keep a pipe open.
run_wine "${once[@]}" place "$folder" "$zones" >"$state/watch-bench-place.out"
running_at_start=$(field running "$(cat "$state/watch-bench-place.out")")

declare -A total
total[idle]=0 total[watch]=0
for ((round = 1; round <= rounds; round++)); do
  for step in idle watch; do
    before=$(server_cpu_ms)
    out=$(run_wine "${once[@]}" "$step" "$folder" "$seconds")
    after=$(server_cpu_ms)
    spent=$(awk -v own="$(field cpu_ms "$out")" -v server=$((after - before)) 'BEGIN { print own + server }')
    total[$step]=$(awk -v a="${total[$step]}" -v b="$spent" 'BEGIN { print a + b }')
    [[ $step == watch ]] && watch_out=$out
  done
done

wall_ms=$((rounds * seconds * 1000))
cost=$(awk -v w="${total[watch]}" -v i="${total[idle]}" -v t="$wall_ms" 'BEGIN { d = w - i; if (d < 0) d = 0; printf "%.2f", 100 * d / t }')
printf 'Zone watch over %d zones (%s of %d programs came up), a look every 3 s: %s %% of one core (goal <= 1 %%); ' \
  "$zones" "${running_at_start:-0}" "$((3 * zones))" "$cost"
printf 'CPU %s ms watching vs %s ms idle over %d s (%sx); one look %s ms, %s zones seen running\n' \
  "${total[watch]}" "${total[idle]}" "$((rounds * seconds))" "$(ratio "${total[watch]}" "$(awk -v i="${total[idle]}" 'BEGIN { print (i > 0 ? i : 1) }')")" \
  "$(field look_ms "$watch_out")" "$(sed -n 's/.*zones_running=\([0-9]*\).*/\1/p' <<<"$watch_out")"
