#!/bin/sh
# Installs the Debian packages that a make target needs:
#   run      build the program and run it
#   package  the same, and build its Debian package
#   windows  cross-build Kordevan.exe and its installer for Windows
#   web      build the web version (make web) and serve it (make web-run)
#   test     everything the tests need, the package, install, Windows and web checks included
# One list per purpose; a target names the purposes it needs. Only what is missing is installed, with sudo
# when not running as root. The lists are what a fresh minimal Debian 12 needs (`make fresh-check`).
# The tests' 32-bit Wine also gets its emulator for kernels that run no 32-bit programs (fetch_qemu.sh),
# in the user's own cache: not installed, and fetched once.
set -eu

# The packages of one purpose.
packages() {
  case "$1" in
    # The Wayland client's libraries, and libdecor's plugin, which draws the title bar where the compositor
    # draws none.
    build) echo "cmake make g++ pkg-config libsdl2-dev libsdl2-ttf-dev libfontconfig-dev libwayland-dev
      libdecor-0-dev libdecor-0-plugin-1-cairo" ;;
    fonts) echo "fonts-liberation fonts-dejavu-core" ;;  # the fonts the board asks for by name
    package) echo "dpkg-dev file" ;;
    unit-tests) echo "libgtest-dev libgmock-dev zlib1g-dev" ;;
    # A virtual X server, the tools that drive it, and the X core fonts that SDL's X11 error box draws with;
    # weston nested in it for the Wayland tests, with Mesa's software GL for it and the client that covers
    # the board.
    desktop-tests) echo "xvfb xauth xdotool x11-utils x11-xserver-utils imagemagick python3 libx11-dev libxfixes-dev
      libxtst-dev libxdamage-dev xfonts-base weston libgl1-mesa-dri" ;;
    checkers) echo "clang libclang-rt-14-dev valgrind" ;;
    install-checks) echo "desktop-file-utils appstream lintian" ;;
    windows) echo "cmake make g++-mingw-w64-i686-posix nsis" ;;
    # GoogleTest cross-built from its sources, the resource reader, and Wine. 64-bit Wine runs the x86_64
    # test build wherever 32-bit programs cannot run.
    windows-tests) echo "g++-mingw-w64-x86-64-posix googletest icoutils wine wine64 fonts-wine python3" ;;
    # Emscripten (it brings clang, lld, binaryen and node), and pyftsubset with brotli to cut the board's
    # fonts down to WOFF2; python3 also serves the site.
    web) echo "cmake make emscripten python3 fonttools python3-brotli" ;;
    # The browsers the web page is tested in, headless, and the sound server their audio plays into.
    # WebKitGTK's MiniBrowser comes with its driver, and GStreamer's PulseAudio sink with WebKitGTK (through
    # gstreamer1.0-plugins-good); it draws in a virtual X server.
    web-tests) echo "chromium googletest firefox-esr pulseaudio webkit2gtk-driver xvfb" ;;
    # 32-bit Wine comes from the i386 architecture, with the X libraries it does not pull in without
    # recommends.
    wine32) echo "wine32:i386 libxrender1:i386 libxcursor1:i386 libxrandr2:i386 libxi6:i386 libxinerama1:i386
      libxcomposite1:i386 libxfixes3:i386 libxxf86vm1:i386" ;;
  esac
}

case "${1:-run}" in
  run) purposes="build fonts" ;;
  package) purposes="build fonts package" ;;
  windows) purposes="windows" ;;
  web) purposes="web fonts" ;;
  test) purposes="build fonts package unit-tests desktop-tests checkers install-checks windows windows-tests wine32
    web web-tests" ;;
  *) echo "usage: $0 [run|test|package|windows|web]" >&2; exit 2 ;;
esac

wanted=$(for purpose in $purposes; do packages "$purpose"; done)

missing=""
for package in $wanted; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $package"
  fi
done
if [ -n "$missing" ]; then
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
  # The variable is given through env: sudo does not pass the caller's environment on.
  # shellcheck disable=SC2086
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
fi

for purpose in $purposes; do
  if [ "$purpose" = wine32 ]; then "$(dirname "$0")/fetch_qemu.sh"; fi
done
