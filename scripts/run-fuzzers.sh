#!/usr/bin/env bash
# Runs every fuzzer of build/fuzz for SECONDS each, one after another. New inputs go to
# build/fuzz/corpus/<target>; an input that crashes a target is kept in fuzz/crashes/<target>, where
# the FuzzReplay test runs it again in every ordinary build. Exits non-zero if any target crashed.
set -uo pipefail
seconds="${1:-60}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
failed=()
for bin in "$root"/build/fuzz/fuzz/fuzz_*; do
    name="${bin##*/fuzz_}"
    work="$root/build/fuzz/corpus/$name"
    crashes="$root/fuzz/crashes/$name"
    mkdir -p "$work" "$crashes"
    dict="$root/fuzz/json.dict"
    [ "$name" = input_script ] && dict="$root/fuzz/input_script.dict"
    [ "$name" = mesh ] && dict="$root/fuzz/mesh.dict"
    echo "== $name for ${seconds}s"
    if ! "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
        -dict="$dict" -artifact_prefix="$crashes/" "$work" "$root/fuzz/corpus/$name"; then
        failed+=("$name")
    fi
    rmdir "$crashes" 2>/dev/null || true
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "crashed: ${failed[*]} (inputs kept in fuzz/crashes)" >&2
    exit 1
fi
