#!/bin/sh
# Installs the Debian packages that a make target needs:
#   run      build the program and run it
#   package  the same, and build its Debian package
#   test     everything the tests need, the package and install checks included
# One list per purpose; a target names the purposes it needs. Only what is missing is installed, with sudo
# when not running as root. The lists are what a fresh minimal Debian 12 needs (`make fresh-check`).
set -eu

# The packages of one purpose.
packages() {
  case "$1" in
    build) echo "cmake make g++ pkg-config libsdl2-dev libsdl2-ttf-dev libfontconfig-dev" ;;
    fonts) echo "fonts-liberation fonts-dejavu-core" ;;  # the fonts the board asks for by name
    package) echo "dpkg-dev file" ;;
    unit-tests) echo "libgtest-dev libgmock-dev zlib1g-dev" ;;
    # A virtual X server, the tools that drive it, and the X core fonts that SDL's X11 error box draws with.
    desktop-tests) echo "xvfb xauth xdotool x11-utils x11-xserver-utils imagemagick python3 libx11-dev libxfixes-dev
      libxtst-dev libxdamage-dev xfonts-base" ;;
    checkers) echo "clang libclang-rt-14-dev valgrind" ;;
    install-checks) echo "desktop-file-utils appstream lintian" ;;
  esac
}

case "${1:-run}" in
  run) purposes="build fonts" ;;
  package) purposes="build fonts package" ;;
  test) purposes="build fonts package unit-tests desktop-tests checkers install-checks" ;;
  *) echo "usage: $0 [run|test|package]" >&2; exit 2 ;;
esac

wanted=$(for purpose in $purposes; do packages "$purpose"; done)

missing=""
for package in $wanted; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $package"
  fi
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
echo "Installing:$missing"
$sudo apt-get update -qq
# The variable is given through env: sudo does not pass the caller's environment on.
# shellcheck disable=SC2086
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
