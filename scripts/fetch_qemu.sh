#!/bin/sh
# Fetches qemu-i386, the user-mode emulator with which the Windows tests run 32-bit Wine where the kernel
# runs no 32-bit programs (tests/windows/wine.py registers it in a namespace of its own: nothing on the
# machine changes). It comes from Debian 12's backports suite (qemu-user, static, of the major version
# below), from the mirror apt already uses, through an apt configuration of its own; only the emulator is
# kept, in ~/.cache/kordevan/qemu with a file naming its version, and it is fetched once. Where backports
# cannot be reached, Debian 12's own qemu-user-static takes its place: it runs Wine, slowly.
set -eu

suite=bookworm
major=10
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
dir=${XDG_CACHE_HOME:-$HOME/.cache}/kordevan/qemu

installed_major() {
  [ -x "$dir/qemu-i386" ] && [ -f "$dir/version" ] || return 0
  sed -e 's/^[0-9]*://' -e 's/\..*//' "$dir/version"
}
[ "$(installed_major)" = "$major" ] && exit 0

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/lists/partial" "$work/cache/archives/partial"
"$(dirname "$0")/debian_sources.sh" | awk -v suite="$suite" -v keyring="$keyring" '$3 == suite {
    print "deb [signed-by=" keyring "]", $2, suite "-backports", "main"
    print "deb [signed-by=" keyring "]", $2, suite, "main"
  }' | sort -u >"$work/sources.list"

apt_options="-q -o Dir::Etc::SourceList=$work/sources.list -o Dir::Etc::SourceParts=/nonexistent
  -o Dir::State::Lists=$work/lists -o Dir::Cache=$work/cache -o Dir::State::Status=/dev/null
  -o Acquire::Languages=none -o Acquire::Retries=1 -o Acquire::http::Timeout=30 -o APT::Sandbox::User=root"
# A suite that cannot be reached leaves its packages out; what remains is looked at below.
# shellcheck disable=SC2086
apt-get $apt_options update >"$work/update.log" 2>&1 || true

# The newest version of a package in one suite ("bookworm-backports", "bookworm").
newest() {
  # shellcheck disable=SC2086
  apt-cache $apt_options madison "$1" | awk -F ' *[|] *' -v suite="$2" '$3 ~ " " suite "/" { print $2; exit }'
}

version=$(newest qemu-user "$suite-backports")
case "$version" in
  "1:$major."* | "$major."*)
    package=qemu-user member=./usr/bin/qemu-i386 ;;
  *)
    if [ "$(installed_major)" != "" ]; then
      echo "qemu-i386 $major could not be fetched from $suite-backports; keeping $(cat "$dir/version")" >&2
      exit 0
    fi
    version=$(newest qemu-user-static "$suite")
    if [ -z "$version" ]; then
      echo "qemu-i386 could not be fetched: the 32-bit Windows tests are skipped where the kernel runs no" \
        "32-bit programs (apt said: $(grep -E '^(E|W):' "$work/update.log" | head -n 1))" >&2
      exit 0
    fi
    echo "qemu-user $major is not reachable in $suite-backports: using $suite's qemu-user-static $version," \
      "with which each 32-bit Wine process takes a minute or more to start: the 32-bit Windows tests may" \
      "run out of time" >&2
    package=qemu-user-static member=./usr/bin/qemu-i386-static ;;
esac

echo "Fetching qemu-i386 from $package $version into $dir"
# shellcheck disable=SC2086
(cd "$work" && apt-get $apt_options download "$package=$version" >>"$work/update.log" 2>&1) || {
  cat "$work/update.log" >&2
  exit 1
}
dpkg-deb --fsys-tarfile "$work"/*.deb | tar -x -C "$work" "$member"
mkdir -p "$dir"
install -m 0755 "$work/$member" "$dir/qemu-i386.new"
mv "$dir/qemu-i386.new" "$dir/qemu-i386"
echo "$version" >"$dir/version"
