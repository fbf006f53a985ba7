#!/usr/bin/env python3
"""Times the real program on a pseudo-terminal: from its start to the first
drawn main menu, and one PgDn in the page view until the output goes quiet,
with the bytes written to the terminal for it.

Usage: pty_bench.py VERSTAK TEXT-FILE WORK-FOLDER
Prints one JSON object.
"""
import fcntl
import json
import os
import select
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import termios
import time

MENU_TEXT = "Конец работы".encode("utf-8")
SHEET_TEXT = "Лист".encode("utf-8")  # the page view's sheet label
ENTER, LEFT, DOWN, ESC, PGDN = b"\r", b"\x1b[D", b"\x1b[B", b"\x1b", b"\x1b[6~"
QUIET_S = 0.25  # no output for this long: the screen is drawn
PGDN_RUNS = 7


def read_until(fd, done, timeout_s):
    """Reads until done(data) holds or timeout_s passes; returns (data, time
    of the last byte, time done held or None)."""
    data = bytearray()
    last = None
    deadline = time.monotonic() + timeout_s
    while time.monotonic() < deadline:
        ready, _, _ = select.select([fd], [], [], 0.01)
        if ready:
            try:
                chunk = os.read(fd, 65536)
            except OSError:
                break
            if not chunk:
                break
            data += chunk
            last = time.monotonic()
            if done(data):
                return data, last, last
    return data, last, None


def until_quiet(fd, timeout_s=5.0):
    """Reads until no output came for QUIET_S; returns (bytes, last byte time)."""
    data = bytearray()
    last = None
    deadline = time.monotonic() + timeout_s
    while time.monotonic() < deadline:
        ready, _, _ = select.select([fd], [], [], QUIET_S)
        if not ready:
            break
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            break
        if not chunk:
            break
        data += chunk
        last = time.monotonic()
    return data, last


def main():
    program, text_file, work = sys.argv[1:4]
    drive = os.path.join(work, "c")
    os.makedirs(drive, exist_ok=True)
    for sub in ("home", "config", "data"):
        os.makedirs(os.path.join(work, sub), exist_ok=True)
    shutil.copyfile(text_file, os.path.join(drive, "BENCH.TXT"))
    machine = os.path.join(work, "machine.ini")
    with open(machine, "w", encoding="utf-8") as ini:
        ini.write("[drives]\nC = %s\n[printers]\n" % drive)
        for n in (1, 2, 3):
            ini.write("LPT%d = file:%s\n" % (n, os.path.join(work, "lpt%d.prn" % n)))
        ini.write("[screen]\nadapter = colour\n")
    env = {
        "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
        "TERM": "xterm-256color",
        "LANG": "C.UTF-8",
        "HOME": os.path.join(work, "home"),
        "XDG_CONFIG_HOME": os.path.join(work, "config"),
        "XDG_DATA_HOME": os.path.join(work, "data"),
        "VERSTAK_MACHINE": machine,
    }

    master, slave = os.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))

    def controlling_terminal():
        fcntl.ioctl(0, termios.TIOCSCTTY, 0)

    started = time.monotonic()
    child = subprocess.Popen([program], cwd=drive, env=env, stdin=slave, stdout=slave,
                             stderr=slave, start_new_session=True,
                             preexec_fn=controlling_terminal, close_fds=True)
    os.close(slave)
    result = {}
    try:
        _, _, menu_at = read_until(master, lambda d: MENU_TEXT in d, 10.0)
        if menu_at is None:
            raise RuntimeError("the main menu never showed")
        result["start_to_menu_ms"] = (menu_at - started) * 1000.0
        until_quiet(master)
        # File selection, the only file, "Печать": the page view of sheet 1.
        shown = bytearray()
        for key in (ENTER, ENTER, LEFT, ENTER):
            os.write(master, key)
            shown += until_quiet(master)[0]
        if SHEET_TEXT not in shown:
            raise RuntimeError("the page view never showed")
        times, sizes = [], []
        for _ in range(PGDN_RUNS):
            sent = time.monotonic()
            os.write(master, PGDN)
            data, last = until_quiet(master)
            if last is None:
                raise RuntimeError("PgDn drew nothing")
            times.append((last - sent) * 1000.0)
            sizes.append(len(data))
        result["pgdn_ms"] = statistics.median(times)
        result["pgdn_ms_max"] = max(times)
        result["pgdn_bytes"] = statistics.median(sizes)
        # Back to the menu and the end of work.
        for key in (ESC, LEFT, DOWN, ENTER):
            os.write(master, key)
            until_quiet(master, 2.0)
        child.wait(timeout=3)
        result["exit_status"] = child.returncode
    except (RuntimeError, subprocess.TimeoutExpired) as problem:
        result["error"] = str(problem)
    finally:
        if child.poll() is None:
            child.send_signal(signal.SIGTERM)
            try:
                child.wait(timeout=3)
            except subprocess.TimeoutExpired:
                child.kill()
                child.wait()
        os.close(master)
    print(json.dumps(result))
    return 0 if "error" not in result else 1


if __name__ == "__main__":
    sys.exit(main())
