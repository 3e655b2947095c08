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

# Starts the harness's private desktop: Xvfb on a free display with openbox (Debian's
# settings); with "compositor", xcompmgr too.
session_display() {
  local e2e display compositor=()
  e2e="$(dirname "${BASH_SOURCE[0]}")/../e2e"
  [[ ${1:-} == compositor ]] && compositor=(--compositor xcompmgr)
  "$e2e/xdesktop" --window-manager openbox-debian "${compositor[@]}" "$session_dir" \
    >"$session_dir/display" &
  session_pids+=($!)
  for _ in $(seq 300); do
    read -r display <"$session_dir/display" && break
    kill -0 "${session_pids[-1]}" 2>/dev/null || break
    sleep 0.1
  done
  [[ -n ${display:-} ]] || { echo "the private desktop did not start" >&2; return 1; }
  export DISPLAY=$display
}

# A new prefix, nothing set in it.
session_prefix() {
  export WINEPREFIX="$session_dir/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  wineboot -i >"$session_dir/wineboot.log" 2>&1
  wineserver -w
}
