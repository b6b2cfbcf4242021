#!/usr/bin/env bash
# How soon the first sound comes after silence: from a click to the first sample on
# the sound server's output, for Dashwren beside xcwcp in the same run.
#
#   bench/first_sound.sh [BUILD_DIR] [ROUNDS] [OTHER_BUILD_DIR]
#
# BUILD_DIR defaults to build, ROUNDS to 20. With OTHER_BUILD_DIR, the keyer of that
# build (another version of the sound layer) takes its turn in the same rounds too,
# as "other-keyer": a change compared under the same load. The script starts its own PulseAudio
# server with a null sink (nothing is heard, nothing of the desktop's sound is
# touched) and its own virtual display, runs both programs on them, and stops all of
# it at the end. The sink's monitor is recorded throughout (parec).
#
# Each round starts a sound once in each program, after 4 s of silence: Dashwren has
# closed its sound device by then (it does after 1.5 s), so every start pays for
# opening it again. Three rows:
#   dashwren-keyer  the keyer sends one character, as the contest's engine starts a
#                   text at its one-second tick (bench/first_sound_keyer, built with
#                   the benches; the row is left out without it);
#   dashwren-key    the operator's key closes (a straight key, as a paddle's first
#                   element): from the close to its sidetone (bench/key_sound; the
#                   sidetone stream is open while keying is on, as in the window);
#   dashwren-click  a click on the "QRN" effect in the window (its loop starts at
#                   once), then on "OFF";
#   xcwcp-click     a click on xcwcp's Start button (it sends letter groups at
#                   once), then on Stop.
# The latency runs from the keyer's start, or from the moment the display server
# takes the click's release, to the first sample above -50 dBFS at the sink. The null sink renders a few milliseconds
# ahead of its own clock, so the figures can come out a little below zero; both
# programs are measured the same way.
#
# Also printed: each program's CPU time and wake-ups over the whole run, which is
# mostly silence; xcwcp keeps its sound stream open and running all the time.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/bench/process_figures.sh"
build=$(cd "${1:-$here/build}" && pwd)
rounds=${2:-20}
other=
if [[ -n ${3:-} ]]; then
    other=$(cd "$3" && pwd)/bench/first_sound_keyer
    [[ -x $other ]] || { echo "first_sound: no $other" >&2; exit 2; }
fi

# Where each program's controls are, from its window's top left corner.
dw_start=412,331  # the "QRN" effect button
dw_stop=548,349   # the "OFF" effect button
xc_start=29,42    # Start/Stop in xcwcp's tool bar
xc_stop=29,42

need() { command -v "$1" > /dev/null || { echo "first_sound: $1 is not installed ($2)" >&2; exit 2; }; }
need Xvfb xvfb
need pulseaudio pulseaudio
need parec pulseaudio-utils
need pactl pulseaudio-utils
need xdotool xdotool
need python3 python3
[[ -x $build/run/dashwren ]] || { echo "first_sound: no $build/run/dashwren; build the dashwren target" >&2; exit 2; }
keyer=$build/bench/first_sound_keyer
[[ -x $keyer ]] || echo "first_sound: no $keyer (build the first_sound_keyer target): no keyer row" >&2

display=$(free_display)
[[ -n $display ]] || { echo "first_sound: no free X display" >&2; exit 2; }

work=$(mktemp -d)
pids=()
cleanup() {
    local p
    for p in "${pids[@]}"; do kill "$p" 2> /dev/null || true; done
    # xcwcp does not always end on SIGTERM; what is still there after 3 s is killed.
    for _ in $(seq 30); do
        for p in "${pids[@]}"; do kill -0 "$p" 2> /dev/null && break; done || break
        sleep 0.1
    done
    for p in "${pids[@]}"; do kill -9 "$p" 2> /dev/null || true; done
    wait 2> /dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A sound server of our own: its socket, its state and its files stay in $work.
mkdir -p "$work/pulse" "$work/home"
export PULSE_SERVER=unix:$work/pulse/native PULSE_RUNTIME_PATH=$work/pulse
HOME=$work/home XDG_RUNTIME_DIR=$work/pulse pulseaudio -n --daemonize=no --exit-idle-time=-1 \
    --use-pid-file=no --log-target=stderr \
    -L "module-null-sink sink_name=first_sound" \
    -L "module-native-protocol-unix auth-anonymous=1 socket=$work/pulse/native" \
    > "$work/pulseaudio.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do pactl info > /dev/null 2>&1 && break; sleep 0.1; done
pactl info > /dev/null 2>&1 || { echo "first_sound: pulseaudio did not start" >&2; cat "$work/pulseaudio.log" >&2; exit 1; }
export PULSE_SINK=first_sound

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp -noreset > /dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 200); do xdotool getdisplaygeometry > /dev/null 2>&1 && break; sleep 0.1; done
xdotool getdisplaygeometry > /dev/null 2>&1 || { echo "first_sound: Xvfb $display did not start" >&2; exit 1; }

cp -r "$build/run" "$work/run"
(cd "$work/run" && HOME=$work/home QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=pulseaudio \
    exec ./dashwren > "$work/dashwren.log" 2>&1) &
dw=$!
pids+=($dw)
xc=
if command -v xcwcp > /dev/null; then
    (cd "$work" && HOME=$work/home exec xcwcp -s pulseaudio > "$work/xcwcp.log" 2>&1) &
    xc=$!
    pids+=($xc)
fi

# The windows, placed apart so that no click lands on the other program.
window_of() {
    local w=
    for _ in $(seq 100); do
        w=$(xdotool search --onlyvisible --pid "$1" 2> /dev/null | head -1) && [[ -n $w ]] && break
        sleep 0.1
    done
    [[ -n $w ]] || { echo "first_sound: no window for $2; see $work/$2.log" >&2; cat "$work/$2.log" >&2; exit 1; }
    echo "$w"
}
# "X,Y" inside window $1 as a point on the screen.
on_screen() {
    local x y
    eval "$(xdotool getwindowgeometry --shell "$1")"
    x=${2%,*} y=${2#*,}
    echo "$((X + x)),$((Y + y))"
}
dw_win=$(window_of "$dw" dashwren)
xdotool windowmove --sync "$dw_win" 0 500
args=()
[[ -x $keyer ]] && args+=(dashwren-keyer "run:SDL_AUDIODRIVER=pulseaudio $keyer" -)
[[ -n $other ]] && args+=(other-keyer "run:SDL_AUDIODRIVER=pulseaudio $other" -)
[[ -x $build/bench/key_sound ]] && args+=(dashwren-key "run:SDL_AUDIODRIVER=pulseaudio $build/bench/key_sound" -)
args+=(dashwren-click "$(on_screen "$dw_win" $dw_start)" "$(on_screen "$dw_win" $dw_stop)")
if [[ -n $xc ]]; then
    xc_win=$(window_of "$xc" xcwcp)
    xdotool windowmove --sync "$xc_win" 0 0
    args+=(xcwcp-click "$(on_screen "$xc_win" $xc_start)" "$(on_screen "$xc_win" $xc_stop)")
fi
sleep 3

declare -A t0 c0
for p in $dw $xc; do t0[$p]=$(cpu_ms "$p"); c0[$p]=$(switches "$p"); done
start=$(date +%s.%N)

python3 "$here/bench/first_sound_probe.py" first_sound.monitor "$rounds" "${args[@]}"

secs=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.0f", b - a }')
echo
printf '%-10s %10s %14s\n' program "CPU ms" "wake-ups / s"
for p in $dw $xc; do
    name=dashwren
    [[ $p == "$xc" ]] && name=xcwcp
    printf '%-10s %10s %14s\n' "$name" "$(($(cpu_ms "$p") - t0[$p]))" \
        "$(awk -v a="${c0[$p]}" -v b="$(switches "$p")" -v s="$secs" 'BEGIN { printf "%.1f", (b - a) / s }')"
done
echo "$rounds rounds, $secs s, PulseAudio $(pulseaudio --version | awk '{ print $2 }') null sink on Xvfb $display"
