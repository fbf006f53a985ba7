#!/usr/bin/env python3
"""Pages `less` to the end of a file on a pseudo-terminal (`less +G FILE`),
quits it, and prints its peak resident memory as /usr/bin/time -v saw it.

Usage: pty_less.py FILE WORK-FOLDER
Prints one JSON object: {"maxrss_kb": K, "seconds": S}.
"""
import json
import os
import re
import select
import subprocess
import sys
import time
import fcntl
import struct
import termios


def main():
    text_file, work = sys.argv[1:3]
    report = os.path.join(work, "less.time")
    master, slave = os.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "TERM": "xterm-256color",
           "LESS": "", "LESSOPEN": "", "LESSHISTFILE": "-", "LANG": "C.UTF-8"}

    def controlling_terminal():
        fcntl.ioctl(0, termios.TIOCSCTTY, 0)

    started = time.monotonic()
    child = subprocess.Popen(["/usr/bin/time", "-v", "-o", report, "less", "+G", text_file],
                             env=env, stdin=slave, stdout=slave, stderr=slave,
                             start_new_session=True, preexec_fn=controlling_terminal)
    os.close(slave)
    # The last screen is drawn when the output has gone quiet.
    last = started
    deadline = started + 120
    while time.monotonic() < deadline:
        ready, _, _ = select.select([master], [], [], 1.0)
        if not ready:
            break
        try:
            if not os.read(master, 65536):
                break
        except OSError:
            break
        last = time.monotonic()
    os.write(master, b"q")
    try:
        child.wait(timeout=10)
    except subprocess.TimeoutExpired:
        child.kill()
        child.wait()
    os.close(master)
    with open(report, encoding="utf-8") as f:
        found = re.search(r"Maximum resident set size \(kbytes\): (\d+)", f.read())
    if not found:
        print(json.dumps({"error": "no memory figure from time -v"}))
        return 1
    print(json.dumps({"maxrss_kb": int(found.group(1)), "seconds": last - started}))
    return 0


if __name__ == "__main__":
    sys.exit(main())
