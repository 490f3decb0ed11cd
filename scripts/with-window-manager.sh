#!/usr/bin/env bash
# Runs a command on a private X display with the openbox window manager, so a test sees windows
# placed and framed as on a desktop. Exits 77 (a skipped test) when Xvfb or openbox is missing.
#   with-window-manager.sh [--screen=WIDTHxHEIGHT] command...   (the screen is 1280x1024 by default)
set -u
screen=1280x1024
case "${1:-}" in
  --screen=*) screen=${1#--screen=}; shift ;;
esac
[[ $screen =~ ^[0-9]+x[0-9]+$ ]] || { echo "with-window-manager.sh: a screen size is WIDTHxHEIGHT, not $screen"; exit 2; }
command -v Xvfb >/dev/null && command -v openbox >/dev/null || { echo "no Xvfb or openbox: skipped"; exit 77; }
dir=$(mktemp -d)
# Xvfb picks a free display number and writes it to the pipe.
exec 3>"$dir/display"
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp >"$dir/xvfb.log" 2>&1 &
xvfb=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$dir/display" ] && break; sleep 0.1; done
if [ ! -s "$dir/display" ]; then
  echo "Xvfb did not start: skipped"; cat "$dir/xvfb.log"; kill $xvfb 2>/dev/null; rm -rf "$dir"; exit 77
fi
export DISPLAY=":$(head -n1 "$dir/display")"
# The window manager is ready once it owns the screen's manager selection. It is kept running: one
# that ends (it has been seen to, on a loaded machine) is started again, and takes over the windows.
wm_ready() { command -v xprop >/dev/null || return 0; xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window; }
keep_wm() {
  while :; do
    openbox >>"$dir/openbox.log" 2>&1 &
    echo $! >"$dir/wm.pid"
    wait $!
    echo "openbox ended with status $? at $(date +%T.%N)" >>"$dir/openbox.log"
    sleep 0.2
  done
}
keep_wm &
keeper=$!
for _ in $(seq 300); do wm_ready && break; sleep 0.1; done
# and has taken over the screen's windows.
sleep 0.5
QT_QPA_PLATFORM=xcb "$@"
rc=$?
kill $keeper 2>/dev/null
wait $keeper 2>/dev/null
if grep -q "openbox ended" "$dir/openbox.log"; then
  echo "with-window-manager.sh: openbox was started again during the run:"; tail -n 20 "$dir/openbox.log"
fi
kill "$(cat "$dir/wm.pid")" $xvfb 2>/dev/null
wait $xvfb 2>/dev/null
rm -rf "$dir"
exit $rc
