#!/usr/bin/env bash
# Runs lupdate over the window's sources into a copy of the English
# translation and fails if any text is new or untranslated there.
# check_translations.sh <lupdate> <lrelease> <ui source dir>
set -euo pipefail
lupdate=$1 lrelease=$2 ui=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$ui/translations/zellmar_en.ts" "$work/zellmar_en.ts"
"$lupdate" -silent -no-obsolete -locations none -source-language zh_CN -target-language en \
  "$ui"/*.cpp "$ui"/*.h -ts "$work/zellmar_en.ts"
report=$("$lrelease" "$work/zellmar_en.ts" -qm "$work/zellmar_en.qm")
echo "$report"
if ! grep -q ' 0 unfinished)' <<<"$report" || grep -q 'untranslated' <<<"$report"; then
  echo "FAIL: window texts without English. Run: cmake --build build --target update_translations," >&2
  echo "then give each new <message> of ui/translations/zellmar_en.ts its <translation>." >&2
  exit 1
fi
