#!/usr/bin/env bash
# The main job: the monitor against a simulated chain of devices on loopback.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
echo "The monitor is not built yet."
