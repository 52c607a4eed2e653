#!/usr/bin/env bash
# book.VerifySample: White turns drawn at a fixed seed below every first
# answer that book/proved_answers.txt lists must leave no White reply
# uncovered in the shipped book; and on fixtures the test makes itself, a
# proof passes the same check and a book with uncovered replies fails it.
#
#   tests/book/verify_sample.sh BUILD_DIR
set -euo pipefail
cli=$1/zellmar-cli
repo=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
turns=20
seed=2024

"$cli" book verify --answers "$repo/book/proved_answers.txt" --sample "$turns" --seed "$seed" \
    2>/dev/null

position="h8 h9 i7 i8 g7 g9 h6 j9"
"$cli" book solve --moves "$position" --nodes 300000 >"$work/proof.txt" 2>/dev/null
grep -q "^# proved $position " "$work/proof.txt"
"$cli" book verify --source "$work/proof.txt" --moves "$position" --sample 3 --seed "$seed" \
    2>/dev/null

echo "h8 h9 i7" >"$work/open.txt"
echo "h9   # I7 answers it, and White's replies stay open" >"$work/answers.txt"
status=0
out=$("$cli" book verify --source "$work/open.txt" --answers "$work/answers.txt" --sample 1 \
    --seed "$seed" --list 2>/dev/null) || status=$?
if [ "$status" != 1 ] || ! grep -q "^uncovered: h8 h9 i7 " <<<"$out"; then
    echo "a book with uncovered replies passed the sample (status $status):"
    echo "$out" | tail -3
    exit 1
fi
echo "book.VerifySample: passed"
