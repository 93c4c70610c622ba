#!/usr/bin/env bash
# Runs a script under a fresh 1280 x 1024 virtual display.
set -euo pipefail
exec xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24 -nolisten tcp" "$@"
