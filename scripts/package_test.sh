#!/usr/bin/env bash
# Installs the Debian package into a fresh Debian 12 root, as a new user's
# machine would get it: apt resolves its dependencies from Debian's mirror.
# Then zellmar-cli --help runs, man shows its page, the menu entry's Exec line
# opens the window under Xvfb (Chinese and English locale), and the package
# is purged again, leaving none of its files. Needs root (or sudo).
#   scripts/package_test.sh build/package/zellmar_<version>_<arch>.deb
# The bare root (debootstrap) and the packages apt downloads are kept in
# $ZELLMAR_ROOT_CACHE (default /var/cache/zellmar-package-test).
set -euo pipefail
deb=$(realpath "$1")
if [ "$(id -u)" -ne 0 ]; then exec sudo --preserve-env=ZELLMAR_ROOT_CACHE bash "$0" "$deb"; fi

mirror=http://deb.debian.org/debian
cache=${ZELLMAR_ROOT_CACHE:-/var/cache/zellmar-package-test}
base=$cache/bookworm-minbase.tar
mkdir -p "$cache/archives" "$cache/lists"

say() { echo "package test: $*"; }

if [ ! -s "$base" ]; then
  say "making a bare Debian 12 root (debootstrap, once; kept in $cache)"
  fresh=$(mktemp -d /var/tmp/zellmar-debootstrap.XXXXXX)
  debootstrap --variant=minbase bookworm "$fresh" "$mirror" >"$fresh.log" 2>&1 ||
    { tail -20 "$fresh.log"; exit 1; }
  # A name of its own until complete: test runs side by side may both make one.
  partial=$(mktemp "$base.XXXXXX")
  tar -C "$fresh" -cf "$partial" .
  mv "$partial" "$base"
  rm -rf "$fresh" "$fresh.log"
fi

root=$(mktemp -d /var/tmp/zellmar-root.XXXXXX)
mounted() { grep -q " $root/" /proc/mounts; }
cleanup() {
  for m in dev/shm proc; do
    if grep -q " $root/$m " /proc/mounts; then umount "$root/$m"; fi
  done
  # Never delete through a mount that is still there.
  if mounted; then
    echo "package test: $root still has mounts; left in place" >&2
  else
    rm -rf "$root"
  fi
}
trap cleanup EXIT
[ -z "${ZELLMAR_KEEP_ROOT:-}" ] || trap - EXIT
tar -C "$root" -xf "$base"
mount -t proc proc "$root/proc"
mount -t tmpfs shm "$root/dev/shm"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cat >"$root/etc/apt/sources.list" <<SOURCES
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb http://deb.debian.org/debian-security bookworm-security main
SOURCES
# The machine's clock may be ahead of the mirror's Release files.
echo 'Acquire::Check-Valid-Until "false"; Acquire::Check-Date "false";' \
  >"$root/etc/apt/apt.conf.d/99zellmar-test"
cp -p "$cache"/archives/*.deb "$root/var/cache/apt/archives/" 2>/dev/null || true
cp -p "$cache"/lists/* "$root/var/lib/apt/lists/" 2>/dev/null || true
cp "$deb" "$root/tmp/"
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root "$@"; }

say "installing $(basename "$deb") with its dependencies"
in_root apt-get -qq update
in_root env DEBIAN_FRONTEND=noninteractive apt-get -qq install -y --no-install-recommends \
  "/tmp/$(basename "$deb")" xvfb xauth xdotool man-db >/dev/null
# Kept for the next run, so that only new packages are downloaded.
cp -pu "$root"/var/cache/apt/archives/*.deb "$cache/archives/"
find "$root/var/lib/apt/lists" -maxdepth 1 -type f -name '*_*' -exec cp -pu {} "$cache/lists/" \;

in_root zellmar-cli --help | grep -q '^commands:' || { echo "zellmar-cli --help failed" >&2; exit 1; }
in_root env MANWIDTH=80 man zellmar-cli 2>/dev/null | grep -Eq 'zellmar-cli +- +Zellmar' ||
  { echo "man zellmar-cli shows no page" >&2; exit 1; }
say "zellmar-cli --help and man zellmar-cli work"

# The book the package plays from: its book file when it ships one (the
# book outgrew the embedded buffer), else the embedded book.
book_note=$(in_root zellmar-cli book --moves h8 2>&1 >/dev/null | grep '^opening book: ' || true)
if dpkg-deb -c "$deb" | grep -q '/usr/share/zellmar/zellmar_book.bin$'; then
  [ "$book_note" != "${book_note#opening book: /usr/share/zellmar/zellmar_book.bin, }" ] ||
    { echo "the package does not play from its book file: $book_note" >&2; exit 1; }
else
  [ "$book_note" != "${book_note#opening book: the embedded book, }" ] ||
    { echo "the package does not name its embedded book: $book_note" >&2; exit 1; }
fi
say "$book_note"

desktop=$root/usr/share/applications/org.zellmar.Zellmar.desktop
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
# The window from the menu entry's Exec line, under each language; it must
# map a window titled as the program and keep running until it is closed.
cat >"$root/tmp/window.sh" <<WINDOW
set -e
$exec_line &
pid=\$!
for i in \$(seq 1 60); do
  if xdotool search --onlyvisible --name 'Zellmar1.22' >/dev/null 2>&1; then break; fi
  kill -0 \$pid 2>/dev/null || { echo "the window program ended" >&2; exit 1; }
  sleep 0.5
done
xdotool search --onlyvisible --name 'Zellmar1.22' >/dev/null || { echo "no window" >&2; exit 1; }
kill \$pid
wait \$pid 2>/dev/null || true
WINDOW
for lang in zh_CN.UTF-8 en_US.UTF-8; do
  in_root env LANG="$lang" xvfb-run -a -s "-screen 0 1024x768x24" sh /tmp/window.sh
  say "the menu entry's Exec line ($exec_line) opens the window under LANG=$lang"
done

files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $NF}' | sed 's|^\./|/|')
in_root env DEBIAN_FRONTEND=noninteractive apt-get -qq purge -y zellmar >/dev/null
if in_root dpkg -s zellmar >/dev/null 2>&1; then echo "zellmar is still installed" >&2; exit 1; fi
left=0
while IFS= read -r f; do
  if [ -e "$root$f" ]; then echo "left after purge: $f" >&2; left=1; fi
done <<<"$files"
[ $left -eq 0 ] || exit 1
say "purged, none of its $(wc -l <<<"$files") files left"
