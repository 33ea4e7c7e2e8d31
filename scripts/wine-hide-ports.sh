#!/usr/bin/env bash
# Hides the machine's serial and parallel ports from a Wine prefix: Wine maps them to COM1..COM9
# and LPT1..LPT9 (dosdevices/com1 -> /dev/ttyS0), and a file named after a device (aux.sym.json,
# COM1) then reaches the port. Each value of HKLM\Software\Wine\Ports set empty keeps its name
# unmapped; the prefix's server is restarted so that the links go (Wine 8 then gives a port the
# next free name, com10 and up, which no file's name reaches). The tests of such names check that
# no com1..com9 or lpt1..lpt9 link is left and are skipped otherwise. The tool itself opens such
# files through the \\?\ form of their path, never by the name that reaches a device.
#   WINEPREFIX=... scripts/wine-hide-ports.sh      (run before the tests' server is started)
set -euo pipefail
: "${WINEPREFIX:?set WINEPREFIX to the prefix}"
export WINEDEBUG=-all
mkdir -p "$WINEPREFIX"
wineserver -p </dev/null >/dev/null 2>&1 || true
wineboot -i </dev/null >/dev/null 2>&1 || true
for n in 1 2 3 4 5 6 7 8 9; do
  for port in COM LPT; do
    wine reg add 'HKLM\Software\Wine\Ports' /v "$port$n" /t REG_SZ /d '' /f </dev/null >/dev/null 2>&1
  done
done
wineserver -k >/dev/null 2>&1 || true
wineserver -w >/dev/null 2>&1 || true
left=$(find "$WINEPREFIX/dosdevices" -maxdepth 1 \( -iname 'com[1-9]' -o -iname 'lpt[1-9]' \) -printf '%f ')
[ -z "$left" ] || echo "wine-hide-ports: still mapped in $WINEPREFIX/dosdevices: $left" >&2
