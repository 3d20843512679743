#!/bin/bash
# Proves that `make test` and `make run` do all the set-up on a fresh machine: builds a minimal Debian 12
# root from the mirror this machine's apt uses, clones the current commit into it as an ordinary user with
# sudo, and there runs `make test`, then `make run` under a virtual X server, closing the window as a
# window manager would. Prints one summary line; the full log is kept in a file named on failure.
#
#   scripts/fresh_check.sh [--keep] [--root DIR] [--only test|run]
#     --keep       leave the root it builds in place (its path is printed) for a later --root
#     --root DIR   use a root kept by --keep instead of building one; its checkout moves to the current
#                  commit and keeps its build trees, and the root stays in place afterwards
#     --only STEP  run only `make test`, or only `make run` (which closes the window with the tests' X
#                  probe, so on a root where `make test` has run)
#
# Needs root (it asks sudo otherwise). Downloaded packages are kept in $KORDEVAN_FRESH_CACHE
# (/var/cache/kordevan-fresh-check), the root itself is new each time.
set -euo pipefail

if [ "$(id -u)" -ne 0 ]; then exec sudo "$0" "$@"; fi

suite=bookworm
user=developer
cache=${KORDEVAN_FRESH_CACHE:-/var/cache/kordevan-fresh-check}
source_dir=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
keep=0
root=""
reuse=0
# Set once this run has made the root: the only root it removes.
created=0
steps="test run"

while [ $# -gt 0 ]; do
  case "$1" in
    --keep) keep=1 ;;
    --root)
      [ $# -ge 2 ] || { echo "$0: --root takes a directory" >&2; exit 2; }
      root=$(realpath -e -- "$2" 2>/dev/null) && [ -d "$root/home/$user" ] ||
        { echo "$0: $2 is not a root kept by --keep" >&2; exit 2; }
      reuse=1; shift ;;
    --only) steps="$2"; shift ;;
    *) echo "usage: $0 [--keep] [--root DIR] [--only test|run]" >&2; exit 2 ;;
  esac
  shift
done
case "$steps" in "test run" | test | run) ;; *) echo "$0: --only takes test or run" >&2; exit 2 ;; esac

log=$(mktemp /var/tmp/kordevan-fresh-check-XXXXXX.log)
step="setting up"

# Mount points below the root, deepest first: what is left of the steps' or mmdebstrap's mounts.
mounts_below_root() {
  awk -v root="$root/" 'index($5, root) == 1 { print $5 }' /proc/self/mountinfo | tac
}

cleanup() {
  trap - EXIT INT TERM
  [ -n "$root" ] && [ -d "$root" ] || return 0
  local mount
  for mount in $(mounts_below_root); do umount -l "$mount" || true; done
  if [ -n "$(mounts_below_root)" ]; then
    echo "fresh-check: still mounted below $root, so it is left in place: $(mounts_below_root | tr "\n" " ")" >&2
    exit 1
  fi
  if [ "$created" -eq 1 ] && [ "$keep" -eq 0 ]; then
    rm -rf --one-file-system "$root"
  else
    echo "fresh-check: root kept in $root"
  fi
}

fail() {
  echo "fresh-check: FAIL at $step (log: $log)"
  exit 1
}

child=""
on_signal() {
  # mmdebstrap cleans up after TERM; unshare waits it out for its namespace, and KILL ends it and with it
  # everything in the namespace.
  if [ -n "$child" ]; then
    kill -TERM "$child" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$child" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$child" 2>/dev/null || true
    wait "$child" 2>/dev/null || true
  fi
  step="$step (interrupted)"
  fail
}

trap cleanup EXIT
trap on_signal INT TERM

# in_root online|offline COMMAND: runs a shell command in the root as the developer, in a namespace of its
# own: the mounts it needs vanish with it, and every process it started ends with it. It becomes the
# namespace's parent process (timed runs it in a subshell), so that ending it ends all of them. Offline, it also gets a
# network of its own, loopback only, so X servers started there cannot meet the host's (abstract sockets are
# shared within a network namespace). The root becomes the namespace's own root (pivot_root, not chroot): a chrooted
# process may not make user namespaces, and the 32-bit Windows tests need one where the kernel runs no
# 32-bit programs.
in_root() {
  local network=() offline=no
  if [ "$1" = offline ]; then network=(--net); offline=yes; fi
  shift
  exec env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin unshare --mount --pid --fork --kill-child "${network[@]}" \
    /bin/sh -eu -c '
      root=$1 cache=$2 user=$3 command=$4 offline=$5
      # A new network namespace starts with its loopback down; a machine without a network has it up, and
      # the web tests serve their page on it.
      if [ "$offline" = yes ]; then ip link set lo up; fi
      mount --bind "$root" "$root"
      mount -t proc proc "$root/proc"
      mount -t sysfs -o ro sysfs "$root/sys"
      mount --bind /dev "$root/dev"
      mount --bind /dev/pts "$root/dev/pts"
      mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
      mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
      mount --bind "$cache" "$root/var/cache/apt/archives"
      cd "$root"
      pivot_root . .
      umount -l .
      cd /
      exec /usr/sbin/runuser -l "$user" -c "$command"
    ' in_root "$root" "$cache" "$user" "$1" "$offline"
}

# Runs a step's command with its output in the log, in the background so that a signal is handled at once.
timed() {
  local start=$SECONDS
  "$@" >>"$log" 2>&1 &
  child=$!
  wait "$child" || fail
  child=""
  elapsed=$((SECONDS - start))
}

mkdir -p "$cache"
echo "fresh-check: log in $log" >>"$log"

if [ "$reuse" -eq 0 ]; then
  step="installing mmdebstrap and iproute2"
  if ! command -v mmdebstrap >/dev/null || ! command -v ip >/dev/null; then
    { apt-get update -qq &&
      DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends mmdebstrap iproute2; } \
      >>"$log" 2>&1 || fail
  fi

  step="reading the host's Debian mirror"
  # The suites of this release only (no third parties).
  mapfile -t sources < <("$source_dir/scripts/debian_sources.sh" | awk -v suite="$suite" '$3 ~ "^" suite "(-|$)"' | sort -u)
  [ "${#sources[@]}" -gt 0 ] || fail
  printf 'source: %s\n' "${sources[@]}" >>"$log"

  step="building the $suite minbase root"
  root=$(mktemp -d /var/tmp/kordevan-fresh-root-XXXXXX)
  created=1
  # The root's package cache is the shared one while mmdebstrap downloads, and is let go before it cleans up.
  timed mmdebstrap --variant=minbase --include=git,make,sudo,ca-certificates \
    --skip=download/empty --skip=essential/unlink \
    --setup-hook='mkdir -p "$1/var/cache/apt/archives" && mount --bind '"$cache"' "$1/var/cache/apt/archives"' \
    --customize-hook='umount "$1/var/cache/apt/archives"' \
    "$suite" "$root" "${sources[@]}"

  step="adding the developer"
  chroot "$root" useradd --create-home --shell /bin/bash "$user" >>"$log" 2>&1 || fail
  echo "$user ALL=(ALL) NOPASSWD: ALL" >"$root/etc/sudoers.d/$user"
  chmod 0440 "$root/etc/sudoers.d/$user"
  # Name resolution for apt inside the root, as the host has it.
  cp -L /etc/resolv.conf "$root/etc/resolv.conf"
fi

step="cloning the current commit"
commit=$(git -C "$source_dir" rev-parse HEAD)
if [ -n "$(git -C "$source_dir" status --porcelain --untracked-files=no)" ]; then
  echo "fresh-check: uncommitted changes are not checked; checking $commit" >&2
fi
home="$root/home/$user"
git -C "$source_dir" bundle create "$home/kordevan.bundle" HEAD >>"$log" 2>&1 || fail
chown "$(stat -c %u:%g "$home")" "$home/kordevan.bundle"
if [ -d "$home/kordevan" ]; then
  timed in_root online "cd kordevan && git fetch --quiet ../kordevan.bundle HEAD && git checkout --quiet --detach FETCH_HEAD"
else
  timed in_root online "git clone --quiet kordevan.bundle kordevan"
fi
rm "$home/kordevan.bundle"

summary=""
if [ "$steps" = "test run" ]; then
  # First what `make run` installs on a fresh machine, its own packages only: enough to build the program.
  step="make build"
  timed in_root online "cd kordevan && make build"
  summary="make build ($elapsed s), "
fi

if [[ " $steps " == *" test "* ]]; then
  # Installing needs the network; the tests get a network of their own (see in_root). `make test` runs
  # the same installation step again and finds nothing missing.
  step="make setup-test"
  timed in_root online "cd kordevan && make setup-test"
  setup_time=$elapsed
  step="make test"
  timed in_root offline "cd kordevan && make test"
  summary="${summary}make test ($((setup_time + elapsed)) s)"
fi

if [[ " $steps " == *" run "* ]]; then
  # `make run` after `make test` installs nothing; on its own it installs only what running needs.
  step="make setup"
  timed in_root online "cd kordevan && make setup"
  step="make run"
  timed in_root offline 'cd kordevan
    Xvfb :7 -screen 0 1280x1024x24 -nolisten tcp -noreset >/tmp/xvfb.log 2>&1 &
    export DISPLAY=:7
    for i in $(seq 100); do [ -S /tmp/.X11-unix/X7 ] && break; sleep 0.1; done
    make run & run=$!
    window=""
    for i in $(seq 1800); do
      window=$(xdotool search --onlyvisible --name "^Kordevan\$" 2>/dev/null | head -n 1) || true
      [ -n "$window" ] && break
      kill -0 $run 2>/dev/null || break
      sleep 0.2
    done
    [ -n "$window" ] || { echo "no Kordevan window appeared" >&2; exit 1; }
    echo "window $window shown: $(xwininfo -id "$window" | grep -E "Width|Height" | tr -s " \n" " ")"
    probe=build/tests/e2e/x11_probe
    [ -x $probe ] || { echo "$probe is not built: make test first" >&2; exit 1; }
    $probe close "$window"
    wait $run'
  summary="${summary:+$summary, }make run (window shown, closed, status 0)"
fi

echo "fresh-check: PASS $summary on $suite minbase"
