#!/usr/bin/env bash
# Fails when clang-format (the repository's .clang-format) would change any C++ source or header;
# lists the files it would change.
#   scripts/format-check.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
bad=()
while IFS= read -r -d '' f; do
    clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done < <(git ls-files -z -- '*.cpp' '*.h')
if [ ${#bad[@]} -gt 0 ]; then
    echo "Not in the project's format (run clang-format -i on them):"
    printf '  %s\n' "${bad[@]}"
    exit 1
fi
echo "Format: every source is in the project's format."
