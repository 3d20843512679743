#!/bin/sh
# Installs the Debian packages Kordevan needs to build and run ("run"), to build its Debian package
# ("package"), to cross-build it for Windows ("windows"), or to be tested ("test", Windows included).
# Only what is missing is installed; sudo is used when not running as root.
set -eu

run_packages="cmake make g++ pkg-config libsdl2-dev libsdl2-ttf-dev libfontconfig-dev fonts-liberation fonts-dejavu-core"
test_packages="libgtest-dev zlib1g-dev x11-xserver-utils libx11-dev libxfixes-dev xvfb xauth xdotool x11-utils imagemagick python3 clang libclang-rt-14-dev valgrind libxtst-dev libxdamage-dev"
package_packages="dpkg-dev file"
install_check_packages="desktop-file-utils appstream lintian"
windows_packages="cmake make g++-mingw-w64-i686-posix nsis"
# The Windows tests: GoogleTest cross-built from its sources, the resource reader, and Wine. 64-bit Wine
# runs the x86_64 test build wherever 32-bit programs cannot run; 32-bit Wine comes from the i386
# architecture, with the X libraries it needs, which it does not pull in without recommends.
wine_packages="g++-mingw-w64-x86-64-posix googletest icoutils wine wine64 fonts-wine"
wine32_packages="wine32:i386 libxrender1:i386 libxcursor1:i386 libxrandr2:i386 libxi6:i386 libxinerama1:i386 libxcomposite1:i386 libxfixes3:i386 libxxf86vm1:i386"

case "${1:-run}" in
  run) wanted="$run_packages" ;;
  package) wanted="$run_packages $package_packages" ;;
  windows) wanted="$windows_packages" ;;
  test) wanted="$run_packages $test_packages $package_packages $install_check_packages $windows_packages $wine_packages $wine32_packages" ;;
  *) echo "usage: $0 [run|test|package|windows]" >&2; exit 2 ;;
esac

missing=""
for package in $wanted; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $package"
  fi
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
case "$missing" in
  *:i386*)
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
      echo "Adding the i386 architecture, for 32-bit Wine"
      $sudo dpkg --add-architecture i386
    fi ;;
esac
echo "Installing:$missing"
$sudo apt-get update -qq
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
