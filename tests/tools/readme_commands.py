#!/usr/bin/env python3
"""Runs the README's example commands as written, after its own set-up.

    readme_commands.py SOURCE_DIR BUILD_DIR

The README's commands assume the run command's build in build/ and the test command's
in build-test/. Here both are the build under test: build-test/ is it, and build/run/
is a folder of links to its run/ folder, so that what an example writes stays in a
scratch folder and never in the checkout. In each ```sh block:
  - the examples of dashwren itself and of sox are run, in the order given, from the
    scratch folder as from the checkout's top (each must exit 0);
  - a synopsis (a line with INPUT, OUT or [options]) names a program that must exist;
  - a benchmark or tool under build-test/, a script under tools/ or bench/: it must
    exist (they build, install or measure for minutes, which is not this test's work);
  - cmake, cpack, apt-get and the fuzzing build are left to the set-up and CI.
Commands quoted in the text (`cd build-test/run && ./dw_screenshot ...`) must name a
program the build has. No example may write into the checkout's docs/.
"""
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

SOURCE, BUILD = (os.path.abspath(p) for p in sys.argv[1:3])
failures = []


def fail(what):
    failures.append(what)
    print("FAIL: " + what)


def sh_blocks(text):
    for m in re.finditer(r"```sh\n(.*?)```", text, re.S):
        lines, joined = [], ""
        for raw in m.group(1).splitlines():
            joined += raw.rstrip()
            if joined.endswith("\\"):
                joined = joined[:-1] + " "
                continue
            lines.append(joined)
            joined = ""
        commands = (re.sub(r"\s+#\s.*$", "", l).strip() for l in lines)
        yield [c for c in commands if c and not c.startswith("#")]


def program_in(command):
    """The program a command starts, as a path from the checkout's top."""
    m = re.match(r"cd (\S+) && \./(\S+)", command)
    if m:
        return os.path.normpath(os.path.join(m.group(1), m.group(2)))
    return shlex.split(command)[0] if command else ""


def exists_in_build(path):
    """build/ and build-test/ are the build under test."""
    for prefix in ("build-test/", "build/"):
        if path.startswith(prefix):
            return os.access(os.path.join(BUILD, path[len(prefix):]), os.X_OK)
    return os.path.exists(os.path.join(SOURCE, path))


def scratch_folder():
    top = tempfile.mkdtemp(prefix="dashwren-readme-")
    run = os.path.join(top, "build", "run")
    os.makedirs(run)
    for name in os.listdir(os.path.join(BUILD, "run")):
        os.symlink(os.path.join(BUILD, "run", name), os.path.join(run, name))
    os.symlink(BUILD, os.path.join(top, "build-test"))
    for name in ("tools", "bench", "docs", "README.md"):
        os.symlink(os.path.join(SOURCE, name), os.path.join(top, name))
    return top


def main():
    readme = open(os.path.join(SOURCE, "README.md"), encoding="utf-8").read()
    docs = os.path.join(SOURCE, "docs")
    before = {n: os.path.getmtime(os.path.join(docs, n)) for n in os.listdir(docs)}
    top = scratch_folder()
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", SDL_AUDIODRIVER="dummy")
    ran = 0
    try:
        for block in sh_blocks(readme):
            for command in block:
                program = program_in(command)
                words = shlex.split(command)
                synopsis = re.search(r"\b(INPUT|OUT)\b|\[options\]", command)
                if words[0] in ("cmake", "sudo", "(cd") or program.startswith("build-fuzz/"):
                    print("left to the set-up: " + command)
                elif synopsis or words[0] == "bash" or program.startswith(("bench/", "build-test/")):
                    target = words[1] if words[0] == "bash" else program
                    if not exists_in_build(target):
                        fail("not there: %s (in: %s)" % (target, command))
                elif program.endswith("dashwren") or words[0] == "sox":
                    if words[0] == "sox" and not shutil.which("sox"):
                        fail("sox is not installed: " + command)
                        continue
                    done = subprocess.run(["bash", "-c", command], cwd=top, env=env,
                                          capture_output=True, text=True, timeout=600)
                    ran += 1
                    print("ran (status %d): %s" % (done.returncode, command))
                    if done.returncode != 0:
                        fail("%s exited %d: %s" % (command, done.returncode, done.stderr.strip()))
                else:
                    fail("a command this test does not know: " + command)
        for quoted in re.findall(r"`((?:cd )?build[-\w]*/[^`]*)`", readme):
            program = program_in(quoted.replace("\n", " "))
            if program.startswith(("build/", "build-test/")) and not exists_in_build(program):
                fail("not there: %s (in: %s)" % (program, quoted))
    finally:
        shutil.rmtree(top)
    after = {n: os.path.getmtime(os.path.join(docs, n)) for n in os.listdir(docs)}
    if after != before:
        fail("an example wrote into docs/")
    if ran == 0:
        fail("no example was run")
    print("%d examples run, %d failures" % (ran, len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
