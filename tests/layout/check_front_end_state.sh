#!/usr/bin/env bash
# The window's and the online update's libraries keep no writable data of
# their own at namespace scope or in function statics: the main window holds
# the update hooks it is given, the update bridge holds what the update knows
# (UpdateState) and the update thread its own record. What stays process-wide
# is listed below, with why.
#
#   tests/layout/check_front_end_state.sh BUILD_DIR
set -uo pipefail
build=$1
failed=0

# Writable data that stays, by symbol:
#  - libcurl's global set-up, which must run once per process before the
#    first transfer, whichever thread starts it.
allowed_state='zellmar::(anonymous namespace)::initCurlOnce()::once'

# Made by the compiler and by Qt for every class of this kind, not state of
# ours: the exception personality's reference and the metatype records.
generated='^(DW\.ref\.__gxx_personality_v0|QtPrivate::QMetaTypeInterfaceWrapper<.*>::metaType|.*::staticMetaObject)$'

for lib in "$build/ui/libzellmar_ui.a" "$build/update/libzellmar_update.a"; do
    if [ ! -f "$lib" ]; then
        echo "layout: no library $lib"
        failed=1
        continue
    fi
    while IFS= read -r name; do
        if ! grep -qxF "$name" <<<"$allowed_state"; then
            echo "state: $name (${lib##*/}) is writable data at namespace scope or in a function static"
            failed=1
        fi
    done < <(bash "$(dirname "$0")/writable_symbols.sh" "$lib" | grep -vE "$generated")
done

exit $failed
