# Sourced by scripts/test, scripts/demo and scripts/design: a virtual X screen, the project's Wine
# prefix with a persistent wine server, and a CUPS PDF printer. Everything started
# here is stopped when the sourcing script exits.
root=${root:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
build_root=${BUILD_ROOT:-$root/build}
export WINEPREFIX="$build_root/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }

source "$root/scripts/session-turn.sh"

# A PDF printer that Wine's PostScript driver prints to; pages land in ~/PDF.
# The driver reads the queue's PPD from CUPS on every print. Where the PPD names a
# Type 42 rasterizer, as cups-pdf's does, the driver sends each TrueType face as Type 42
# and sends the face's tables again on every page, one hex byte per write: some 80 000
# writes a page, and the writes set the pace of printing. With any other rasterizer
# named it sends only the glyphs a page uses, each as a Type 1 outline in a few writes
# (some 4 000 writes a page in all). The PDF keeps the same outlines, named glyphs and
# searchable text. An existing queue is brought to this PPD too, once.
if ! pgrep -x cupsd >/dev/null; then as_root cupsd; sleep 1; fi
pdf_ppd_source=$(ls /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd 2>/dev/null || true)
pdf_rasterizer='*TTRasterizer: Accept68K'
pdf_queue_ppd_ok() {
  local installed=/etc/cups/ppd/PDF.ppd
  if [ -r "$installed" ]; then grep -qF "$pdf_rasterizer" "$installed"
  else as_root grep -qF "$pdf_rasterizer" "$installed" 2>/dev/null; fi
}
pdf_queue_new=0
lpstat -p PDF >/dev/null 2>&1 || pdf_queue_new=1
if [ "$pdf_queue_new" = 1 ] || { [ -n "$pdf_ppd_source" ] && ! pdf_queue_ppd_ok; }; then
  ppd=""
  if [ -n "$pdf_ppd_source" ]; then
    mkdir -p "$build_root"
    ppd="$build_root/PDF.ppd"
    sed "s/^\*TTRasterizer:.*/$pdf_rasterizer/" "$pdf_ppd_source" >"$ppd"
    grep -qF "$pdf_rasterizer" "$ppd" || echo "$pdf_rasterizer" >>"$ppd"
  fi
  as_root lpadmin -p PDF -v cups-pdf:/ -E ${ppd:+-P "$ppd"}
  if [ "$pdf_queue_new" = 1 ]; then as_root lpadmin -d PDF; fi
fi

# A virtual X screen on a free display number, unless the caller shows its programs on
# a screen of its own (VELMORA_SESSION_DISPLAY, as scripts/design does with the user's).
if [ -n "${VELMORA_SESSION_DISPLAY:-}" ]; then
  export DISPLAY=$VELMORA_SESSION_DISPLAY
else
  n=90
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=":$n"
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
fi

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "== creating the Wine prefix"
  "$root/scripts/wine-run" wineboot -i >/dev/null 2>&1 || true
  # Without a window manager, dialogs otherwise wait seconds to close.
  "$root/scripts/wine-run" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
  "$wineserver" -w
fi
# A persistent server with Wine's own services already running, their output away
# from ours: a service started by the first test would hold CTest's pipes open.
"$wineserver" -p >/dev/null 2>&1
"$root/scripts/wine-run" wineboot >/dev/null 2>&1 </dev/null || true
# The Liberation fonts of version 2 in the prefix's own font folder, where Wine prefers
# them to the system's version 1 of the same names. Version 1 shares one glyph between
# the hyphen and the soft hyphen (and between the space and the no-break space) and
# names it after the latter; the PostScript driver shows glyphs by their names, so a
# printed PDF's text read "2024-04-03" with soft hyphens. Version 2 has a glyph of each,
# named as they are. Taken from the package's files, installed or fetched once.
liberation2=/usr/share/fonts/truetype/liberation2
if [ ! -d "$liberation2" ]; then
  liberation2="$build_root/fonts/usr/share/fonts/truetype/liberation2"
  if [ ! -d "$liberation2" ]; then
    mkdir -p "$build_root/fonts"
    ( cd "$build_root/fonts" && { apt-get download fonts-liberation2 >/dev/null 2>&1 ||
        { as_root apt-get update -q >/dev/null 2>&1 && apt-get download fonts-liberation2 >/dev/null 2>&1; }; } &&
      dpkg-deb -x fonts-liberation2_*.deb . && rm -f fonts-liberation2_*.deb ) ||
      echo "session: fonts-liberation2 could not be had; printed hyphens read as soft hyphens" >&2
  fi
fi
fonts="$WINEPREFIX/drive_c/windows/Fonts"
# Wine draws caption buttons with its Marlett face (package fonts-wine), which this Wine
# does not find in its own data folder: from the prefix's font folder it does, and the
# buttons no longer read "0 1 r".
for face in "$liberation2"/Liberation{Sans,Serif,Mono}-*.ttf /usr/share/wine/fonts/marlett.ttf; do
  if [ -f "$face" ] && [ ! -f "$fonts/${face##*/}" ]; then mkdir -p "$fonts"; cp "$face" "$fonts/"; fi
done
# Arial, Times New Roman and Courier New as faces of their own, served by the
# metric-compatible Liberation fonts; without this Wine draws every face alike.
if ! grep -q 'Fonts\\\\Replacements' "$WINEPREFIX/user.reg" 2>/dev/null; then
  for pair in "Arial=Liberation Sans" "Times New Roman=Liberation Serif" "Courier New=Liberation Mono"; do
    "$root/scripts/wine-run" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "${pair%%=*}" /t REG_SZ \
      /d "${pair#*=}" /f >/dev/null 2>&1 </dev/null
  done
fi
# A crashing test program must fail, not wait in the crash dialog for a user:
# the debugger prints a backtrace and the program ends.
if ! grep -q '"ShowCrashDialog"=dword:00000000' "$WINEPREFIX/user.reg" 2>/dev/null; then
  "$root/scripts/wine-run" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
    >/dev/null 2>&1 </dev/null
fi
# VELMORA_HEAP_CHECK=1 (scripts/test --heap-check): the programs run from here on run
# under Wine's heap checking, which checks every block that the heaps hand out and take
# back and poisons freed memory, so that a damaged heap or a use after free shows where
# it happens ("err:heap" or "warn:heap" in a program's output, which fails its test).
if [ "${VELMORA_HEAP_CHECK:-0}" = 1 ]; then export WINEDEBUG=-all,warn+heap; fi
