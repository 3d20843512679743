#!/bin/sh
# Installs the Debian packages Kordevan needs to build and run ("run"), to build its Debian package
# ("package"), or to be tested ("test").
# Only what is missing is installed; sudo is used when not running as root.
set -eu

run_packages="cmake make g++ pkg-config libsdl2-dev libsdl2-ttf-dev libfontconfig-dev fonts-liberation fonts-dejavu-core"
test_packages="libgtest-dev zlib1g-dev x11-xserver-utils libx11-dev libxfixes-dev xvfb xauth xdotool x11-utils imagemagick python3 clang libclang-rt-14-dev valgrind libxtst-dev libxdamage-dev"
package_packages="dpkg-dev file"
install_check_packages="desktop-file-utils appstream lintian"

case "${1:-run}" in
  run) wanted="$run_packages" ;;
  package) wanted="$run_packages $package_packages" ;;
  test) wanted="$run_packages $test_packages $package_packages $install_check_packages" ;;
  *) echo "usage: $0 [run|test|package]" >&2; exit 2 ;;
esac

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
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
