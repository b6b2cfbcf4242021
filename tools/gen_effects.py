#!/usr/bin/env python3
"""Makes the four radio-condition sounds the program loops under the Morse tones.

    Static.wav   light static: a soft receiver hiss with scattered crackles
    Static2.wav  heavy static: a louder, swelling hiss with lightning crashes
    qrm.wav      a neighbouring CW station a few hundred hertz above the usual
                 700 Hz pitch, calling CQ and working a weaker station
    qrm2.wav     adjacent-channel splatter (a voice station just off frequency,
                 overdriven) over mains hum

All are 16-bit mono at 8000 samples per second, the rate the program mixes at, so
nothing is resampled on loading. Each file is one turn of a seamless loop: every
steady tone has a whole number of cycles in the file, every filter runs round the
loop (its state at the end is the state at the start), and every crackle or crash
that runs past the end continues at the start. A generator with a fixed seed makes
the same files on every run.

The CW is keyed by the same rules as the program's keyer: a dot of 9600 / wpm
samples, a dash of three dots, one dot between elements, three between characters
and seven between words, and the same soft rise and fall over the first and last
31 samples of each element.

Usage: gen_effects.py [OUTPUT_FOLDER]   (default: data/ beside this folder)
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 8000
SEED = 20261216

MORSE = {
    "A": ".-", "B": "-...", "C": "-.-.", "D": "-..", "E": ".", "F": "..-.", "G": "--.",
    "H": "....", "I": "..", "J": ".---", "K": "-.-", "L": ".-..", "M": "--", "N": "-.",
    "O": "---", "P": ".--.", "Q": "--.-", "R": ".-.", "S": "...", "T": "-", "U": "..-",
    "V": "...-", "W": ".--", "X": "-..-", "Y": "-.--", "Z": "--..",
    "0": "-----", "1": ".----", "2": "..---", "3": "...--", "4": "....-", "5": ".....",
    "6": "-....", "7": "--...", "8": "---..", "9": "----.", "/": "-..-.", "?": "..--..",
}


# ---- filters that run round the loop -------------------------------------------------

def biquad(kind, freq, q):
    """Coefficients (b0, b1, b2, a1, a2) of a second-order section."""
    w = 2 * math.pi * freq / RATE
    alpha = math.sin(w) / (2 * q)
    cw = math.cos(w)
    if kind == "low":
        b = ((1 - cw) / 2, 1 - cw, (1 - cw) / 2)
    elif kind == "high":
        b = ((1 + cw) / 2, -(1 + cw), (1 + cw) / 2)
    elif kind == "band":
        b = (alpha, 0.0, -alpha)
    else:
        raise ValueError(kind)
    a0 = 1 + alpha
    return (b[0] / a0, b[1] / a0, b[2] / a0, -2 * cw / a0, (1 - alpha) / a0)


def loop_filter(x, *sections):
    """Runs the sections over the loop twice and keeps the second turn, so the
    filter's state at the seam is the state it has inside the loop."""
    for b0, b1, b2, a1, a2 in sections:
        x1 = x2 = y1 = y2 = 0.0
        out = [0.0] * len(x)
        for turn in range(2):
            for i, v in enumerate(x):
                y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
                x2, x1, y2, y1 = x1, v, y1, y
                if turn:
                    out[i] = y
        x = out
    return x


def rms(x):
    return math.sqrt(sum(v * v for v in x) / len(x))


def scaled(x, level):
    """x scaled to an RMS of `level` (a fraction of full scale)."""
    r = rms(x)
    return [v * level / r for v in x] if r else list(x)


def add_wrapped(x, start, burst):
    """Adds `burst` to x from `start`, continuing at the beginning past the end."""
    n = len(x)
    for k, v in enumerate(burst):
        x[(start + k) % n] += v


def swell(n, rng, depth, slowest_cycles):
    """A slow gain round 1.0 made of a few sines with whole cycles in the loop."""
    parts = [(rng.randint(slowest_cycles, slowest_cycles * 4), rng.uniform(0, 2 * math.pi),
              rng.uniform(0.3, 1.0)) for _ in range(3)]
    total = sum(p[2] for p in parts)
    return [1 + depth * sum(a * math.sin(2 * math.pi * c * i / n + ph) for c, ph, a in parts) / total
            for i in range(n)]


# ---- the four sounds -------------------------------------------------------------------

def receiver_hiss(n, rng):
    """White noise through a receiver's audio passband, about 300 to 2700 Hz."""
    x = [rng.gauss(0, 1) for _ in range(n)]
    return loop_filter(x, biquad("high", 300, 0.7), biquad("low", 2700, 0.7),
                       biquad("low", 3000, 0.6))


def crackle(rng, peak):
    """One click of static: a few milliseconds of noise that dies away fast."""
    length = int(RATE * rng.uniform(0.002, 0.008))
    tau = length / 4
    return [peak * rng.gauss(0, 1) * math.exp(-k / tau) for k in range(length)]


def crash(rng, peak):
    """A lightning crash: a sharp onset, then a rumble dying over a few hundred ms."""
    length = int(RATE * rng.uniform(0.15, 0.45))
    tau = length / 3
    rise = int(RATE * 0.004)
    return [peak * rng.gauss(0, 1) * min(1.0, (k + 1) / rise) * math.exp(-k / tau)
            for k in range(length)]


def light_static(rng):
    n = RATE * 4
    x = scaled(receiver_hiss(n, rng), 0.025)
    for _ in range(4 * 14):  # about fourteen crackles a second
        add_wrapped(x, rng.randrange(n), crackle(rng, min(0.1, rng.expovariate(1 / 0.04))))
    return x


def heavy_static(rng):
    n = RATE * 5
    hiss = scaled(receiver_hiss(n, rng), 0.04)
    gain = swell(n, rng, 0.45, 1)
    x = [h * g for h, g in zip(hiss, gain)]
    for _ in range(5 * 40):  # dense crackling
        add_wrapped(x, rng.randrange(n), crackle(rng, min(0.15, rng.expovariate(1 / 0.06))))
    # Crashes spread over the loop, one close to the end so that it runs over the seam.
    for start in (int(n * 0.08), int(n * 0.37), int(n * 0.61), n - int(RATE * 0.1)):
        burst = crash(rng, rng.uniform(0.12, 0.2))
        add_wrapped(x, start + rng.randrange(int(RATE * 0.2)), burst)
    # The bursts carry low rumble the receiver would not pass.
    return loop_filter(x, biquad("high", 200, 0.7), biquad("low", 3200, 0.7))


def keyed(text, wpm, pitch, level):
    """The text keyed as the program's keyer keys it, starting with its phase at 0."""
    dot = 9600 // wpm
    out = []
    for ch in text:
        if ch == " ":
            out += [0.0] * (4 * dot)  # with the gap that closed the last character: seven
            continue
        for symbol in MORSE[ch]:
            length = 3 * dot if symbol == "-" else dot
            for i in range(1, length + 1):
                a = level * math.sin(2 * math.pi * pitch * (i - 1) / RATE)
                if i < 32:
                    a *= (8 / 9) ** (33 - i)
                if i > length - 32:
                    a *= (8 / 9) ** (i - length + 33)
                out.append(a)
            out += [0.0] * dot
        out += [0.0] * (2 * dot)
    return out


def neighbour_station(rng):
    # A contest station 300 Hz above the usual pitch, and a weaker one it works,
    # another 70 Hz up; short pauses where each waits for the other.
    run, caller = 1000, 1070
    parts = [
        (keyed("CQ W7XQ TEST", 32, run, 0.07), 0.3),
        (keyed("K4ZD", 30, caller, 0.03), 0.25),
        (keyed("K4ZD 5NN 12", 32, run, 0.07), 0.3),
        (keyed("5NN 7", 30, caller, 0.03), 0.25),
        (keyed("TU", 32, run, 0.07), 0.5),
    ]
    x = []
    for samples, pause in parts:
        x += samples + [0.0] * int(RATE * pause)
    n = len(x)
    # Signals fade and return a little (QSB), and the band's hiss sits under them.
    gain = swell(n, rng, 0.3, 1)
    hiss = scaled(receiver_hiss(n, rng), 0.004)
    return [v * g + h for v, g, h in zip(x, gain, hiss)]


def adjacent_channel(rng):
    n = RATE * 4
    # Mains hum: 60 Hz and its harmonics, the even ones strongest as from a rectifier.
    hum_parts = [(60, 0.006), (120, 0.014), (180, 0.005), (240, 0.006), (360, 0.003)]
    hum = [sum(a * math.sin(2 * math.pi * f * i / RATE) for f, a in hum_parts) for i in range(n)]
    # A voice station's syllables: noise shaped by a speech-like envelope (bursts of
    # 80 to 250 ms, three to six a second), then overdriven so it splatters wide.
    envelope = [0.0] * n
    i = 0
    while i < n - int(RATE * 0.3):
        length = int(RATE * rng.uniform(0.08, 0.25))
        level = rng.uniform(0.4, 1.0)
        for k in range(length):
            envelope[(i + k) % n] += level * math.sin(math.pi * k / length) ** 2
        i += length + int(RATE * rng.uniform(0.02, 0.2))
        if rng.random() < 0.12:
            i += int(RATE * rng.uniform(0.2, 0.5))  # a breath
    voice = loop_filter([rng.gauss(0, 1) for _ in range(n)], biquad("band", 700, 1.5))
    voice = [v * e * 3.0 for v, e in zip(voice, envelope)]
    driven = [math.tanh(v) for v in voice]  # the overdrive makes the splatter
    # Off frequency, only the splatter's upper part falls in the receiver's passband.
    splatter = loop_filter(driven, biquad("high", 1800, 0.7), biquad("high", 1800, 0.7),
                           biquad("low", 3000, 0.7))
    splatter = scaled(splatter, 0.03)
    hiss = scaled(receiver_hiss(n, rng), 0.008)
    return [h + s + w for h, s, w in zip(hum, splatter, hiss)]


# ---- output ---------------------------------------------------------------------------

def to_pcm(x):
    peak = max(abs(v) for v in x)
    if peak >= 0.9:
        raise SystemExit("level too high: peak %.2f of full scale" % peak)
    return [int(round(v * 32767)) for v in x]


def check_seam(name, pcm):
    """The step over the seam must look like any other step of the loop."""
    steps = sorted(abs(pcm[i] - pcm[i - 1]) for i in range(1, len(pcm)))
    seam = abs(pcm[0] - pcm[-1])
    typical = steps[int(len(steps) * 0.99)]
    if seam > typical:
        raise SystemExit("%s: the seam jumps by %d, more than 99%% of its steps (%d)"
                         % (name, seam, typical))


def write_wav(path, pcm):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(struct.pack("<%dh" % len(pcm), *pcm))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, os.pardir, "data")
    rng = random.Random(SEED)
    sounds = [("Static.wav", light_static), ("Static2.wav", heavy_static),
              ("qrm.wav", neighbour_station), ("qrm2.wav", adjacent_channel)]
    for name, make in sounds:
        pcm = to_pcm(make(rng))
        check_seam(name, pcm)
        write_wav(os.path.join(folder, name), pcm)
        print("%-12s %6.2f s" % (name, len(pcm) / RATE))


if __name__ == "__main__":
    main()
