#!/bin/sh
# Runs a test program under a virtual X server; exit 77 (skipped) where there is none.
command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run is not installed: skipped"; exit 77; }
exec xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
