#!/usr/bin/env bash
# book.PlayOut: the strong engine as Black wins every game from the first
# answers book/proved_answers.txt lists, each in all eight orientations,
# against random replies and against the baseline engine. While the list is
# empty the games start from a proof the test makes itself, merged into a
# source and compiled as a build would, so that the same path is played.
#
#   tests/book/playout.sh BUILD_DIR
set -euo pipefail
cli=$1/zellmar-cli
repo=$(cd "$(dirname "$0")/../.." && pwd)
list=$repo/book/proved_answers.txt
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
settings=(--seed 2024 --time 5 --nodes 200 --jobs 2)

if sed 's/#.*//' "$list" | grep -q '[[:alnum:]]'; then
    from="the first answers of $list"
    games=(--answers "$list")
else
    position="h8 h9 i7 i8 g7 g9 h6 j9"
    from="the fixture book's proof of $position"
    "$cli" book solve --moves "$position" --nodes 300000 >"$work/proof.txt" 2>/dev/null
    grep -q "^# proved $position " "$work/proof.txt"
    echo "$position" >"$work/source.txt"
    "$cli" book build --source "$work/source.txt" --merge "$work/proof.txt" >/dev/null
    "$cli" book compile --source "$work/source.txt" --out "$work/fixture.bin"
    games=(--book "$work/fixture.bin" --moves "$position")
fi

status=0
out=$("$cli" book playout "${games[@]}" "${settings[@]}" 2>/dev/null) || status=$?
echo "$out"
total=$(grep '^total: ' <<<"$out" || true)
if [ "$status" != 0 ] || ! grep -q ' won [0-9]*, lost 0, drawn 0, White failed 0;' <<<"$total" ||
    ! grep -q '^held to the promise: .* not won 0$' <<<"$out"; then
    echo "book.PlayOut: Black did not win every game from $from (status $status)"
    exit 1
fi
echo "book.PlayOut: passed, from $from"
