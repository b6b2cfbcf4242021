#!/usr/bin/env bash
# What Dashwren costs while it sits idle with its window shown: CPU time and
# wake-ups (context switches of all its threads) over a quiet stretch, side by side
# with xcwcp idle in the same run on the same virtual display.
#
#   bench/idle_cpu.sh [BUILD_DIR] [SECONDS]
#
# BUILD_DIR defaults to build, SECONDS (per phase) to 30. Two phases: first with
# Dashwren's window active (as it starts: the caret blinks in the reply box), then
# with xcwcp's window active and its caret in its text area. Each program is
# measured in both phases, so the lines also show what each costs in the background. Dashwren plays on SDL's dummy driver (a device that
# paces itself like a sound card), so its sound path is there as on a desktop; xcwcp
# gets no sound system ("null"), as nothing else is there. Needs Xvfb; xcwcp and
# xdotool are optional (without them only the first phase, Dashwren alone).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/bench/process_figures.sh"
build=$(cd "${1:-$here/build}" && pwd)
secs=${2:-30}
settle=5

command -v Xvfb > /dev/null || { echo "idle_cpu: Xvfb is not installed" >&2; exit 2; }
[[ -x $build/run/dashwren ]] || { echo "idle_cpu: no $build/run/dashwren; build the dashwren target" >&2; exit 2; }

# A display number nobody uses.
display=$(free_display)
[[ -n $display ]] || { echo "idle_cpu: no free X display" >&2; exit 2; }

work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2> /dev/null || true; done
    wait 2> /dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp -noreset > /dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X${display#:} ]] && break; sleep 0.1; done

# Dashwren runs in a copy of its folder, so its settings file stays out of the build.
cp -r "$build/run" "$work/run"
(cd "$work/run" && DISPLAY=$display QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy \
    exec ./dashwren > "$work/dashwren.log" 2>&1) &
dw=$!
pids+=($dw)
xc=
if command -v xcwcp > /dev/null; then
    (cd "$work" && DISPLAY=$display QT_QPA_PLATFORM=xcb exec xcwcp -s null > "$work/xcwcp.log" 2>&1) &
    xc=$!
    pids+=($xc)
fi
sleep "$settle"

threads() { ls "/proc/$1/task" | wc -l; }
alive() { [[ -d /proc/$1 ]] || { echo "idle_cpu: a program ended early; see $work/*.log" >&2; cat "$work"/*.log >&2; exit 1; }; }

# Measures both programs for one phase and prints a line each.
phase() {
    local label=$1 p
    declare -A t0 c0
    for p in $dw $xc; do
        alive "$p"
        t0[$p]=$(cpu_ms "$p")
        c0[$p]=$(switches "$p")
    done
    sleep "$secs"
    for p in $dw $xc; do
        alive "$p"
        local name=dashwren
        [[ $p == "$xc" ]] && name=xcwcp
        printf '%-18s %-10s %10s %14s %8s\n' "$label" "$name" "$(($(cpu_ms "$p") - t0[$p]))" \
            "$(awk -v a="${c0[$p]}" -v b="$(switches "$p")" -v s="$secs" 'BEGIN { printf "%.1f", (b - a) / s }')" \
            "$(threads "$p")"
    done
}

# The window of a program that is on screen (not Qt's hidden helper windows).
main_window() { DISPLAY=$display xdotool search --onlyvisible --pid "$1" 2> /dev/null | head -1; }

printf '%-18s %-10s %10s %14s %8s\n' "window active" program "CPU ms" "wake-ups / s" threads
DISPLAY=$display xdotool windowfocus --sync "$(main_window "$dw")" 2> /dev/null || true
sleep 1
phase dashwren
if [[ -n $xc ]] && command -v xdotool > /dev/null && win=$(main_window "$xc") && [[ -n $win ]]; then
    # A click in the middle of xcwcp's window puts the caret in its text area, as the
    # reply box has it in Dashwren's: both phases then idle with a blinking caret.
    DISPLAY=$display xdotool windowfocus --sync "$win"
    eval "$(DISPLAY=$display xdotool getwindowgeometry --shell "$win")"
    DISPLAY=$display xdotool mousemove --window "$win" $((WIDTH / 2)) $((HEIGHT / 2)) click 1
    sleep 1
    phase xcwcp
fi
echo "each phase $secs s idle on Xvfb $display"
