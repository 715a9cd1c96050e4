# Sourced by the scripts that run many Windows programs: gives them one X display (a
# private Xvfb when there is none) and one warm wineserver for the prefix in STATE_DIR,
# so each program starts in a few tens of milliseconds. `wine_session_end` stops both.
# Usage: wine_session_begin STATE_DIR
wine_session_begin() {
  local state=$1 here
  here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
  "$here/wine-run" --state "$state" --prepare
  _wine_session_xvfb=""
  if [[ -z ${DISPLAY:-} ]]; then
    local fifo
    fifo=$(mktemp -u) && mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -maxclients 512 3>"$fifo" >/dev/null 2>&1 &
    _wine_session_xvfb=$!
    export DISPLAY=":$(head -n 1 "$fifo")"
    rm -f "$fifo"
  fi
  _wine_session_prefix="$(cd "$state" && pwd)/prefix"
  WINEPREFIX="$_wine_session_prefix" wineserver -p
  # The first program of a session starts Wine's own background programs, which keep the
  # output files they were given open for as long as the session lasts: started under
  # ctest, they would hold its pipe and ctest would wait for them after its last test.
  "$here/wine-run" --state "$state" cmd /c exit </dev/null >/dev/null 2>&1 || true
}

wine_session_end() {
  WINEPREFIX="$_wine_session_prefix" wineserver -k 2>/dev/null || true
  if [[ -n ${_wine_session_xvfb:-} ]]; then
    kill "$_wine_session_xvfb" 2>/dev/null || true
    wait "$_wine_session_xvfb" 2>/dev/null || true
  fi
}
