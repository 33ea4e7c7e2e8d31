# Sourced by the set-up scripts: installs the Debian packages a build needs, once, and only what is
# missing. As root it installs them; otherwise it names them and stops.

orvex_apt_updated=0

orvex_package_present() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

# orvex_need_packages PACKAGE...
orvex_need_packages() {
  local missing=() package
  for package in "$@"; do
    orvex_package_present "$package" || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if ! command -v apt-get >/dev/null 2>&1; then
    echo "orvex: missing packages: ${missing[*]}" >&2
    echo "orvex: this is no Debian system; install their equivalents by hand and run again." >&2
    exit 1
  fi
  if [ "$(id -u)" -ne 0 ]; then
    echo "orvex: missing Debian packages: ${missing[*]}" >&2
    echo "orvex: run this script as root, or first: sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
  echo "orvex: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  if [ "$orvex_apt_updated" -eq 0 ]; then
    apt-get update -q </dev/null
    orvex_apt_updated=1
  fi
  apt-get install -y -q "${missing[@]}" </dev/null
}

# The 32-bit packages of Wine need the i386 architecture; adding it means the lists must be read anew.
orvex_need_i386() {
  dpkg --print-foreign-architectures | grep -qx i386 && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "orvex: the i386 architecture is not enabled; run as root, or first: sudo dpkg --add-architecture i386" >&2
    exit 1
  fi
  dpkg --add-architecture i386
  orvex_apt_updated=0
}

# Packages of the native build and its tests: SQLite for the library database, the SVG renderer
# and the headless browsers that the tool tests open the pictures and the page of render in, the
# driver, with the Python that drives it, that types into the page, and the font the pictures are
# laid out in.
orvex_native_packages=(cmake make g++ googletest nlohmann-json3-dev libcli11-dev libsqlite3-dev
  librsvg2-bin chromium-headless-shell chromium chromium-driver python3 fonts-liberation)
# Packages of the 32-bit Windows cross build and of running its tests.
orvex_win32_packages=(g++-mingw-w64-i686 wine wine32:i386 curl)

orvex_jobs() {
  nproc 2>/dev/null || echo 2
}
