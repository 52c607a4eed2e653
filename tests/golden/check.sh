#!/usr/bin/env bash
# What the front ends print for a fixed set of positions, compared byte for
# byte with the outputs kept in tests/golden/expected: the command line's
# board, analyse, wincheck, solve, move, book and bench, a terminal game and
# a pbrain session. Every case is quick and settled without the clock (the
# book, the threat ladder or a node budget decides), so its output is the
# same on every run.
#
#   tests/golden/check.sh BUILD_DIR            compare
#   tests/golden/check.sh BUILD_DIR --record   write the outputs anew
#
# Record only when a change of what users see is meant, and say so in the
# commit.
set -uo pipefail
build=$(cd "$1" && pwd)
record=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
cli=$build/zellmar-cli
pbrain=$build/pbrain-zellmar
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# Progress lines depend on the clock: the hint lines of the command line and
# the terminal game, the pbrain session's progress messages.
drop_progress() {
    perl -0pe 's/\[hint\] [^\n]*\n//g; s/^MESSAGE \[提示\][^\n]*\n//mg'
}

# A case: its name, the text for standard input, a filter of its standard
# output, then the program and its arguments.
run() {
    local name=$1 input=$2 filter=$3
    shift 3
    (cd "$here/../.." && printf '%s' "$input" | timeout 300 "$@" >"$work/out" 2>"$work/err")
    local status=$?
    {
        echo "--- stdout"
        drop_progress <"$work/out" | $filter
        echo "--- stderr"
        drop_progress <"$work/err"
        echo "--- exit $status"
    } >"$work/$name.txt"
    if [ "$record" = --record ]; then
        cp "$work/$name.txt" "$here/expected/$name.txt"
    elif ! cmp -s "$work/$name.txt" "$here/expected/$name.txt"; then
        echo "golden output differs: $name ($*)"
        diff -u "$here/expected/$name.txt" "$work/$name.txt" | head -40
        failed=1
    fi
}

# The terminal game reports from the window thread and from the job at the
# same time, so within one command's output the order of lines may vary:
# the lines between two prompts are compared as a set.
sort_between_prompts() {
    perl -e 'local $/; my @parts = split /^> /m, <STDIN>;
             print join("> ", map { join("", sort split /^/m, $_) } @parts);'
}
# A result's processor time varies from run to run.
drop_cpu() {
    sed -E 's/ cpu=[0-9]+\.[0-9]$//'
}
# The benchmark's times vary; its results and signature do not.
drop_times() {
    sed -E 's/ (wincheck_)?ms=.*$//; s/^((strong )?bench: [0-9a-f]+ nodes [0-9]+( tree [0-9]+)?) .*$/\1/'
}

mid="h8 g9 f9 ea fa f8 e9 hb gb hc ha gc c7 d8 fc ed i9 j8 ja"
forbidden_block="h14 h10 f9 h11 g9 h12 f7 h13 g8 a15"

run board "" cat "$cli" board --moves "h8 i9 j7"
run analyse-opening "" cat "$cli" analyse --moves "h8 i9 j7"
run analyse-middle "" cat "$cli" analyse --moves "$mid"
run analyse-forbid "" cat "$cli" analyse --moves "$forbidden_block" --forbid

run wincheck-none "" cat "$cli" wincheck --moves "h8 i9"
run wincheck-vcf "" cat "$cli" wincheck --moves "h8 a1 i9 a2 j10 a15"
run wincheck-vct "" cat "$cli" wincheck --moves "h8 i8 g7 h7 g9 i9 f8 i6 i7 fa e7 d6"
run wincheck-middle "" cat "$cli" wincheck --moves "$mid"
run wincheck-forbid "" cat "$cli" wincheck --moves "$forbidden_block" --forbid

run solve-book "" cat "$cli" solve --moves "h8 i9" --time 30
run solve-vcf "" cat "$cli" solve --moves "h8 a1 i9 a2 j10 a15" --time 30
run solve-vct "" cat "$cli" solve --moves "h8 i8 g7 h7 g9 i9 f8 i6 i7 fa e7 d6" --time 30

run move-first "" cat "$cli" move --engine classic --moves ""
run move-book-white "" cat "$cli" move --engine classic --moves "h8"
run move-book-black "" cat "$cli" move --engine classic --moves "h8 i9"
run move-five "" cat "$cli" move --engine classic --moves "h8 a1 i8 a2 j8 a3 k8 a4"
run move-block-five "" cat "$cli" move --engine classic --moves "h8 a1 i8 a2 j8 a3 k8"
run move-vcf "" cat "$cli" move --engine classic --moves "h8 a1 i9 a2 j10 a15"
run move-vct "" cat "$cli" move --engine classic --moves "h8 i8 g7 h7 g9 i9 f8 i6 i7 fa e7 d6"
run move-proved-lost "" cat "$cli" move --engine classic --moves "h8 i8 g7 h7 g9 i9 f8 i6 i7 fa e7"
run move-forbidden-block "" cat "$cli" move --engine classic --moves "$forbidden_block" --forbid
run move-free-block "" cat "$cli" move --engine classic --moves "$forbidden_block"
run move-game-over "" cat "$cli" move --engine classic --moves "h8 a1 i8 a2 j8 a3 k8 a4 l8"

run move-strong-vcf "" cat "$cli" move --moves "h8 a1 i9 a2 j10 a15"
run move-strong-vct "" cat "$cli" move --moves "h8 i8 g7 h7 g9 i9 f8 i6 i7 fa e7 d6"
run move-strong-block-wins "" cat "$cli" move --moves "h8 a1 h9 a2 h10 a3 i9 a4"
run move-strong-defence "" cat "$cli" move --moves "h8 i8 g7 h7 g9 i9 f8 i6 i7 fa e7"
run move-strong-refutes "" cat "$cli" move --moves "f9 j5 fb g6 k5 eb f6 h7 i6 h5 k6 k9 jb fa"
run move-strong-book "" cat "$cli" move --engine strong --moves "h8 i9"
run move-strong-forbid "" cat "$cli" move --moves "$forbidden_block" --forbid

run book-answers "" cat "$cli" book --moves "h8 g9"
run book-none "" cat "$cli" book --moves "h8 i9 j10"
run book-starter "" cat "$cli" book --moves "h8" --book book/starter_book.bin
run book-stats "" cat "$cli" book --stats
run book-stats-source "" cat "$cli" book --stats --source book/zellmar_book.txt
run book-decompile "" cat "$cli" book decompile --book book/starter_book.bin
run book-solve-proved "" drop_cpu "$cli" book solve --classic --moves "h8 h9 i7 i8 g7 g9 h6 j9" --nodes 400
run book-solve-open "" drop_cpu "$cli" book solve --classic --moves "h8 i9 i7" --nodes 60

run play "i9
back
forward
board
solve
go
help
zz
h8
new
j10
quit
" sort_between_prompts "$cli" play --engine classic

run pbrain "INFO engine classic
ABOUT
START 15
BEGIN
TURN 8,8
BOARD
7,7,1
8,8,2
DONE
INFO rule 4
RESTART
TURN 7,7
FOO
END
" cat "$pbrain"

run pbrain-strong "START 15
BOARD
7,7,1
0,0,2
8,8,1
0,1,2
9,9,1
0,14,2
DONE
TURN 10,10
END
" cat "$pbrain"

run bench "" drop_times "$cli" bench --nodes 30 --engine classic
run bench-strong "" drop_times "$cli" bench --nodes 30 --engine strong

if [ "$failed" != 0 ]; then
    echo "Some outputs changed. If the change is meant, record them again:"
    echo "  tests/golden/check.sh BUILD_DIR --record"
    exit 1
fi
