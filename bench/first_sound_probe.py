#!/usr/bin/env python3
"""Time from a click to the first sound on a PulseAudio sink's monitor.

Started by bench/first_sound.sh, which runs the sound server, the display and the
programs. Usage:

    first_sound_probe.py MONITOR ROUNDS NAME START STOP [NAME START STOP ...]

START is the point X,Y on the screen ($DISPLAY) to click to make a program sound,
and STOP the point that stops it again. Or START is "run:COMMAND" and STOP is "-":
COMMAND is started once, and for each round it is sent a line; it answers with the
CLOCK_MONOTONIC time (seconds) at which it started a sound that stops by itself.
The programs take turns, one start each per round, with enough silence before
every start for the program to have closed its sound device (Dashwren closes it
after 1.5 s).

The clicks are made here, through the X test extension, so that the moment of the
click is known to a fraction of a millisecond: it is when the server has taken the
button's release, which is what both programs act on.

The monitor is recorded all along. Each chunk is stamped with the monotonic clock
as it arrives; of the chunks around a click, the one that arrives soonest after its
last sample was taken tells where the recording's first sample lies on that clock,
so any sample can be put on the same clock as the click. A sound counts from its first sample above -50 dBFS.
"""
import ctypes
import os
import statistics
import subprocess
import sys
import threading
import time

RATE = 44100
THRESHOLD = 100  # -50 dBFS: well above the sink's silence, well below any tone's first cycle
SILENCE_BEFORE_S = 4.0  # after the program was stopped: its device closed, the sink idle
LISTEN_S = 1.0


class Pointer:
    def __init__(self):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.dpy = self.x11.XOpenDisplay(None)
        if not self.dpy:
            sys.exit("first_sound_probe: cannot open the display")

    def click(self, at):
        """Clicks at "X,Y"; returns the monotonic time the release was taken."""
        x, y = (int(v) for v in at.split(","))
        self.xtst.XTestFakeMotionEvent(self.dpy, -1, x, y, 0)
        self.xtst.XTestFakeButtonEvent(self.dpy, 1, 1, 0)
        self.x11.XSync(self.dpy, 0)
        time.sleep(0.05)
        self.xtst.XTestFakeButtonEvent(self.dpy, 1, 0, 0)
        self.x11.XSync(self.dpy, 0)
        return time.monotonic()


class Runner:
    def __init__(self, command):
        self.proc = subprocess.Popen(command, shell=True, stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, text=True)

    def start(self):
        self.proc.stdin.write("go\n")
        self.proc.stdin.flush()
        line = self.proc.stdout.readline()
        if not line:
            sys.exit("first_sound_probe: the command ended")
        return float(line)

    def stop(self):
        self.proc.stdin.close()
        self.proc.wait()


class Recorder:
    def __init__(self, monitor):
        self.proc = subprocess.Popen(
            ["parec", "-d", monitor, "--raw", "--format=s16le", "--channels=1",
             f"--rate={RATE}", "--latency-msec=2"],
            stdout=subprocess.PIPE)
        self.data = bytearray()
        self.stamps = []  # (monotonic time a chunk arrived, samples recorded by then)
        self.lock = threading.Lock()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        fd = self.proc.stdout.fileno()
        while True:
            chunk = os.read(fd, 4096)
            if not chunk:
                return
            now = time.monotonic()
            with self.lock:
                self.data += chunk
                self.stamps.append((now, len(self.data) // 2))

    def samples(self):
        with self.lock:
            return len(self.data) // 2

    def first_sound_after(self, t):
        """Seconds from monotonic time t to the first sample above the threshold."""
        with self.lock:
            data = bytes(self.data)
            # Only the chunks near the click: the sink's clock drifts a little
            # against ours over a long run.
            origin = min(now - n / RATE for now, n in self.stamps if abs(now - t) < 1.5)
        # From a little before the click: a program that sounds on the press rather
        # than the release shows as early, not as instant.
        first = max(0, int((t - origin - 0.05) * RATE))
        view = memoryview(data).cast("h")
        for i in range(first, len(view)):
            if abs(view[i]) > THRESHOLD:
                return (origin + i / RATE) - t
        return None

    def stop(self):
        self.proc.terminate()
        self.proc.wait()


def main():
    monitor, rounds = sys.argv[1], int(sys.argv[2])
    rest = sys.argv[3:]
    programs = [rest[i:i + 3] for i in range(0, len(rest), 3)]
    pointer = Pointer()
    rec = Recorder(monitor)
    while rec.samples() < RATE // 2:
        time.sleep(0.05)
    results = {name: [] for name, _, _ in programs}
    runners = {start: Runner(start[4:]) for _, start, _ in programs if start.startswith("run:")}
    for r in range(rounds):
        for name, start_at, stop_at in programs:
            time.sleep(SILENCE_BEFORE_S)
            if start_at in runners:
                clicked = runners[start_at].start()
                time.sleep(LISTEN_S)
            else:
                clicked = pointer.click(start_at)
                time.sleep(LISTEN_S)
                pointer.click(stop_at)
            latency = rec.first_sound_after(clicked)
            if latency is None:
                print(f"{name}: round {r + 1}: no sound", file=sys.stderr)
            else:
                results[name].append(latency * 1000)
    rec.stop()
    for runner in runners.values():
        runner.stop()
    # Median and mean, and how many starts came late: a start that waited for a
    # period of silence to play first shows as about 30 ms.
    print(f"{'program':<16} {'rounds':>6} {'median ms':>10} {'mean':>7} {'min':>7} {'max':>7} "
          f"{'over 10 ms':>10}")
    for name, ms in results.items():
        if ms:
            late = sum(1 for v in ms if v > 10)
            print(f"{name:<16} {len(ms):>6} {statistics.median(ms):>10.1f} "
                  f"{statistics.mean(ms):>7.1f} {min(ms):>7.1f} {max(ms):>7.1f} {late:>10}")
        else:
            print(f"{name:<16} {0:>6} {'no sound':>10}")
    for name, ms in results.items():
        print(f"{name} by round:", " ".join(f"{v:.1f}" for v in ms))


if __name__ == "__main__":
    main()
