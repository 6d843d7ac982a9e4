# Sourced by scripts/test, scripts/demo and scripts/design before they build, and by
# scripts/session.sh: the turn of one session on a build folder. A script that builds
# takes the turn first, so that two of them started together never compile the same
# objects into the same files at once: the second waits, and says whom it waits for.
root=${root:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
build_root=${BUILD_ROOT:-$root/build}
wineserver=$(command -v wineserver64 || true)
[ -n "$wineserver" ] || wineserver=/usr/lib/wine/wineserver64
[ -x "$wineserver" ] || wineserver=$(dpkg -L wine64 2>/dev/null | grep '/wineserver64$' | head -n 1)

# One session at a time on a build folder: its Wine prefix has one Wine server, which the
# session ends when it is done, and with it every program of the prefix. A second
# session (scripts/demo while scripts/test runs, say) waits for the first to end and says
# so; it gives up after VELMORA_SESSION_WAIT seconds (an hour), naming the session it
# waited for. The owner is written down by process id, so a session that died leaves
# nothing that blocks the next one.
session_owner="$build_root/session.owner"
session_owned=${session_owned:-0}
session_take() {
  local waited=0 limit=${VELMORA_SESSION_WAIT:-3600} told=0 owner pid
  mkdir -p "$build_root"
  while ! ( set -C; echo "$$ ${0##*/}" >"$session_owner" ) 2>/dev/null; do
    owner=$(cat "$session_owner" 2>/dev/null || true)
    pid=${owner%% *}
    if [ -z "$owner" ] || ! kill -0 "$pid" 2>/dev/null; then
      # Its owner is gone (or the file is being written): take it over, once it is gone.
      [ -n "$owner" ] && rm -f "$session_owner"
      sleep 0.2
      continue
    fi
    if [ "$told" = 0 ]; then
      echo "session: waiting for ${owner#* } (process $pid) to end its session on $build_root" >&2
      told=1
    fi
    if [ "$waited" -ge "$limit" ]; then
      echo "session: gave up after $limit s: ${owner#* } (process $pid) still holds $build_root" >&2
      exit 1
    fi
    sleep 2
    waited=$((waited + 2))
  done
  session_owned=1
  [ "$told" = 0 ] || echo "session: the other session ended; going on" >&2
}

session_stop() {
  [ "$session_owned" = 1 ] || return 0
  WINEPREFIX="$build_root/wineprefix" "$wineserver" -k 2>/dev/null || true
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -f "$session_owner"
}
# Taken once: scripts/session.sh, sourced after the build, finds the turn its script took.
if [ "${session_owned:-0}" != 1 ]; then
  trap session_stop EXIT
  session_take
fi
