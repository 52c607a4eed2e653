#!/usr/bin/env bash
# The shape of the engine library, checked on its sources and its objects:
#  - each folder includes only from itself and the folders below it, so the
#    layers run one way (core, book, search, engine, then the window's
#    commands, the book builder and the board pictures; the prover stands
#    alone below the engine and the builder);
#  - the library keeps no writable data of its own at namespace scope or in
#    function statics: every piece of state has an owner, the reporter
#    included (each engine and search reports to the one it was given).
#
#   tests/layout/check_layout.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
src=$1
lib=$2/libzellmar_engine.a
failed=0

declare -A below=(
    [core]="core"
    [prover]="prover"
    [book]="core book"
    [search]="core book search"
    [engine]="core book search prover engine"
    [control]="core book search prover engine control"
    [builder]="core book search prover builder"
    [picture]="core book search prover builder picture"
)

for folder in "${!below[@]}"; do
    allowed=" ${below[$folder]} "
    while IFS= read -r hit; do
        file=${hit%%:*}
        used=${hit#*\"}
        used=${used%%/*}
        if [[ $allowed != *" $used "* ]]; then
            echo "layer: $file includes from $used/, which lies above $folder/ or beside it"
            failed=1
        fi
    done < <(cd "$src" && grep -HoE '^#include "[a-z_]+/' "$folder"/*.h "$folder"/*.cpp 2>/dev/null)
done

if [ ! -f "$lib" ]; then
    echo "layout: no library $lib"
    exit 1
fi
while IFS= read -r name; do
    echo "state: $name is writable data at namespace scope or in a function static"
    failed=1
done < <(bash "$(dirname "$0")/writable_symbols.sh" "$lib" | grep -E '^zellmar::')

exit $failed
