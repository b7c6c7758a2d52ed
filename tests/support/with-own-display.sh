#!/usr/bin/env bash
# Runs a command on an X server of its own, for tests that drive windows with
# the real pointer and keyboard: the pointer and the keyboard focus are one
# per server, so tests that run at the same time must not share them. The
# server picks a free display number itself (-displayfd), so that servers
# started together never collide. Its screen holds the window at its largest.
#
#   with-own-display.sh COMMAND [ARGUMENTS...]
set -uo pipefail

numberFile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$numberFile" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$numberFile"' EXIT

# The number arrives, with a line end, once the server takes connections.
for _ in $(seq 200); do
    grep -q . "$numberFile" 2>/dev/null && break
    kill -0 "$server" 2>/dev/null || { echo "Xvfb did not start" >&2; exit 1; }
    sleep 0.05
done
grep -q . "$numberFile" || { echo "Xvfb did not start in time" >&2; exit 1; }

DISPLAY=":$(head -n1 "$numberFile")" "$@"
