#!/usr/bin/env bash
# The writable data a static library defines at namespace scope or in
# function statics, one demangled name a line, sorted: its symbols in .data,
# .bss and their thread-local kin (constant tables with pointers lie in
# .data.rel.ro and are left out), without the compiler's guard variables,
# vtables and type information.
#
#   tests/layout/writable_symbols.sh LIBRARY
set -euo pipefail
nm -C --defined-only --format=sysv "$1" | awk -F'|' '
    $7 ~ /^ *\.(data|bss|tdata|tbss)/ && $7 !~ /\.data\.rel\.ro/ {
        name = $1; sub(/ +$/, "", name); print name }' |
    { grep -vE '^(guard variable|vtable|typeinfo) ' || true; } | sort -u
