#!/usr/bin/env bash
# Installs the build tree into a temporary prefix and checks what a desktop
# takes from it: the three programs, the menu entry, the icons, the AppStream
# description and the manual pages, the CLI's every command in its page.
# check_install.sh <build dir>
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

status=0
problem() { echo "FAIL: $*" >&2; status=1; }

for program in zellmar zellmar-cli pbrain-zellmar; do
  [ -x "$prefix/bin/$program" ] || problem "bin/$program is not installed"
done
id=org.zellmar.Zellmar
share=$prefix/share
for file in applications/$id.desktop metainfo/$id.metainfo.xml \
    icons/hicolor/scalable/apps/$id.svg icons/hicolor/48x48/apps/$id.png \
    icons/hicolor/256x256/apps/$id.png man/man6/zellmar.6.gz man/man6/zellmar-cli.6.gz \
    man/man6/pbrain-zellmar.6.gz doc/zellmar/README.md; do
  [ -s "$share/$file" ] || problem "share/$file is not installed"
done

desktop=$share/applications/$id.desktop
desktop-file-validate "$desktop" || problem "desktop-file-validate refuses $id.desktop"
for key in 'Name=' 'Name\[zh_CN\]=' 'Comment=' 'Comment\[zh_CN\]=' 'Exec=zellmar$' \
    "Icon=$id\$" 'Categories=Game;BoardGame;$'; do
  grep -q "^$key" "$desktop" || problem "$id.desktop has no line $key"
done
appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml" >/dev/null ||
  problem "appstreamcli validate refuses $id.metainfo.xml"

for page in "$share"/man/man6/*.6.gz; do
  warnings=$(gzip -dc "$page" | groff -man -ww -z -Tutf8 2>&1)
  [ -z "$warnings" ] || problem "$(basename "$page"): $warnings"
done
# The installed CLI runs, and its page names every command its help lists.
commands=$("$prefix/bin/zellmar-cli" --help | sed -n '/^commands:/,/^$/s/^  \([a-z]\+\( [a-z]\+\)\?\) .*/\1/p')
[ -n "$commands" ] || problem "the installed zellmar-cli lists no commands"
page=$(gzip -dc "$share/man/man6/zellmar-cli.6.gz")
while IFS= read -r command; do
  grep -qx "\.B $command" <<<"$page" ||
    problem "man/zellmar-cli.6 does not describe \"$command\" (add a .TP/.B $command entry)"
done <<<"$commands"

# The opening book: a book too large for the embedded buffer is installed as
# share/zellmar/zellmar_book.bin, and the programs find it from bin/; else
# none is installed and they play from the embedded book. Either way a book
# file put there is found.
book=$share/zellmar/zellmar_book.bin
shipped=$(sed -n 's/^ZELLMAR_BOOK_FILE_SHIPPED:INTERNAL=//p' "$build/CMakeCache.txt")
in_use() { "$prefix/bin/zellmar-cli" book --moves h8 2>&1 >/dev/null | grep '^opening book: '; }
if [ "$shipped" = ON ]; then
  [ -s "$book" ] || problem "share/zellmar/zellmar_book.bin is not installed"
  in_use | grep -qx "opening book: $book, .* moves" ||
    problem "the installed zellmar-cli does not play from $book: $(in_use)"
else
  [ ! -e "$book" ] || problem "a book file is installed though the book fits the embedded buffer"
  in_use | grep -q '^opening book: the embedded book, ' ||
    problem "the installed zellmar-cli does not name the embedded book: $(in_use)"
  mkdir -p "$(dirname "$book")"
  cp "$(dirname "$0")/../../book/starter_book.bin" "$book"
  in_use | grep -qx "opening book: $book, .* moves" ||
    problem "the installed zellmar-cli does not find a book file at $book: $(in_use)"
  rm -r "$share/zellmar"
fi

[ $status -eq 0 ] && echo "installed tree complete"
exit $status
