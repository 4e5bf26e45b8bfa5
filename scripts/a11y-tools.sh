# Sourced by the scripts that run the programs beside the desktop's accessibility bus: the check
# that the tools they start are there, which skips the run (exit 77) when one is missing.
#   need_tools TOOL ...   every tool on the path (or given by its path)
#   need_pyatspi          the desktop's reader for Python
need_tools() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null; then
            echo "skipped: $tool is missing (scripts/deps.sh installs it)"
            exit 77
        fi
    done
}
need_pyatspi() {
    if ! /usr/bin/python3 -c 'import pyatspi' 2>/dev/null; then
        echo "skipped: python3-pyatspi is missing (scripts/deps.sh installs it)"
        exit 77
    fi
}
