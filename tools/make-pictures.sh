#!/usr/bin/env bash
# Makes the README's pictures in docs/ again: the windows' screenshots (offscreen,
# over the sample history where they show one) and the spectrograms of the band and
# pile-up samples. Needs a build with the developer's tools, as the test command makes
# it (build-test/), and sox.
#
#   bash tools/make-pictures.sh [build-dir]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build-test}" && pwd)
docs="$here/docs"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy

# The tools find their data files in the program's folder.
cd "$build/run"
./dw_screenshot "$docs/main-window.png"
./dw_progress_screenshot "$docs/progress-window.png"
./dw_drills_screenshot "$docs/drills-window.png" "$docs/progress-drills.png"

# The band and the pile-up, as the README's commands make them.
./dashwren --band-sample "$work/band.wav" --seconds 20 --qsb fast --flutter --qrn 2 --qrm \
    --snr 12 --bandwidth 500 --wpm 28 --seed 3
sox "$work/band.wav" -n rate 2500 spectrogram -x 1200 -y 300 -z 60 \
    -t "dashwren --band-sample (0 to 1250 Hz)" -o "$docs/band_sample.png"
./dashwren --band-sample "$work/pileup.wav" --callers 4 --seconds 19 --wpm 28 --snr 25 \
    --qsb off --bandwidth 600 --seed 1
sox "$work/pileup.wav" -n rate 2500 spectrogram -x 1200 -y 300 -z 60 \
    -t "dashwren --band-sample --callers 4 (0 to 1250 Hz)" -o "$docs/pileup_sample.png"
echo "Pictures made in $docs"
