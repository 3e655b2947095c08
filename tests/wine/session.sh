# Sourced by the Wine tests: a private X server with a window manager (and, on
# request, a compositor) and a fresh Wine prefix, as a user gets one.
# Everything started here is stopped by session_stop, by process id.

session_dir=$(mktemp -d /tmp/jestro-wine.XXXXXX)
session_pids=()

session_stop() {
  [[ -n ${WINEPREFIX:-} ]] && wineserver -k 2>/dev/null || true
  local pid
  for pid in "${session_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$session_dir"
}

# Starts Xvfb on a free display and openbox in it; with "compositor", xcompmgr too.
session_display() {
  exec {fd}<> <(:)
  Xvfb -displayfd "$fd" -screen 0 1024x768x24 -noreset -nolisten tcp \
    >"$session_dir/xvfb.log" 2>&1 &
  session_pids+=($!)
  local display
  read -r -t 10 display <&"$fd" || { echo "Xvfb did not start" >&2; return 1; }
  exec {fd}>&-
  export DISPLAY=":$display"
  openbox >"$session_dir/openbox.log" 2>&1 &
  session_pids+=($!)
  if [[ ${1:-} == compositor ]]; then
    xcompmgr >"$session_dir/xcompmgr.log" 2>&1 &
    session_pids+=($!)
  fi
  sleep 1
}

# A new prefix, nothing set in it.
session_prefix() {
  export WINEPREFIX="$session_dir/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  wineboot -i >"$session_dir/wineboot.log" 2>&1
  wineserver -w
}
