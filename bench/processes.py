#!/usr/bin/env python3
"""Whole-process benchmarks: what a user waits for and what a session holds.

- Start-up to the title against a minimal ncurses program on the same pty,
  on a silent terminal (it answers no query) and an answering one (it answers
  the device attributes request as a terminal without images does). The
  time runs from the fork until the output holds the title's text.
- Wake-ups while waiting for a key: the context switches of a session over
  5 s at the title, the input screen, the menu, a report's pause and a graph.
- Peak RSS (VmHWM) of an interactive session that enters the reference loan,
  shows a report and both graphs, read just before it quits.
- `prepay export` of the reference client to PDF (the printout layout) against
  `prepay --version`, and the client edition against the printout.
- Its text, CSV and JSON exports against `prepay --version`, and the text
  export to standard output: the same work without the file's durable write
  (a temporary, flushed, renamed, the folder flushed), which the difference
  between the two prices. The exports are written into $TMPDIR (/tmp when
  unset): TMPDIR=/dev/shm measures them on a tmpfs, where a flush costs nothing.

Runs alternate between the programs compared; medians are reported.

usage: processes.py BUILD_DIR [RUNS] [exports]  (exports: only the exports)
"""
import fcntl
import os
import pty
import select
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

HERE = os.path.dirname(os.path.abspath(__file__))
TITLE = b"Optional Payment Plan Calculation"
DEVICE_ATTRIBUTES_QUERY = b"\033[c"
DEVICE_ATTRIBUTES_ANSWER = b"\033[?62;22c"
ENVIRONMENT = {"TERM": "xterm-256color", "LANG": "C.UTF-8", "PATH": "/usr/bin:/bin",
               "HOME": os.environ.get("HOME", "/tmp")}


class Pty:
    """A program on a fresh 80 x 25 pseudo-terminal."""

    def __init__(self, argv, answering):
        self.started = time.perf_counter()
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.execve(argv[0], argv, ENVIRONMENT)
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        self.answering = answering
        self.answered = False
        self.seen = b""

    def wait_for(self, text, seconds=10):
        """Seconds since the fork when `text` has been written, or None."""
        deadline = time.perf_counter() + seconds
        while time.perf_counter() < deadline:
            ready, _, _ = select.select([self.fd], [], [], 0.5)
            if not ready:
                continue
            try:
                self.seen += os.read(self.fd, 65536)
            except OSError:
                return None
            if self.answering and not self.answered and DEVICE_ATTRIBUTES_QUERY in self.seen:
                os.write(self.fd, DEVICE_ATTRIBUTES_ANSWER)
                self.answered = True
            if text in self.seen:
                self.seen = self.seen[self.seen.index(text) + len(text):]
                return time.perf_counter() - self.started
        return None

    def type(self, keys):
        os.write(self.fd, keys)

    def end(self):
        os.kill(self.pid, signal.SIGTERM)
        os.waitpid(self.pid, 0)
        os.close(self.fd)


def median_ms(values):
    return statistics.median(values) * 1000


def start_up(build, printer, runs):
    programs = {
        "prepay": [os.path.join(build, "prepay"), "--printer", printer],
        "minimal ncurses": [os.path.join(build, "prepay_minimal_curses")],
    }
    for answering in (False, True):
        times = {name: [] for name in programs}
        for _ in range(runs):
            for name, argv in programs.items():
                session = Pty(argv, answering)
                elapsed = session.wait_for(TITLE)
                session.end()
                if elapsed is None:
                    sys.exit(f"{name}: no title within 10 s")
                times[name].append(elapsed)
        prepay, floor = median_ms(times["prepay"]), median_ms(times["minimal ncurses"])
        terminal = "answering" if answering else "silent"
        print(f"start-up to the title, {terminal} terminal: prepay {prepay:.2f} ms, minimal "
              f"ncurses {floor:.2f} ms: {prepay / floor:.2f}x (goal at most 1.3x)")


def walk(session, steps):
    """For each step, waits for its text, then types its keys."""
    for text, keys in steps:
        if session.wait_for(text) is None:
            sys.exit(f"the session did not show {text!r}")
        # Screens that pause drop keys typed before they wait.
        time.sleep(0.3)
        session.type(keys)


def context_switches(pid):
    # A wake-up is a sleep ended: the voluntary switches. The involuntary ones
    # are the process preempted while it ran, which depends on the machine's load.
    with open(f"/proc/{pid}/status") as status:
        return sum(int(line.split(":")[1]) for line in status
                   if line.startswith("voluntary_ctxt_switches"))


def switches_over(session, seconds):
    """The switches of a session left alone for `seconds`, once it has drawn."""
    session.wait_for(b"\0", 0.5)
    before = context_switches(session.pid)
    session.wait_for(b"\0", seconds)
    return context_switches(session.pid) - before


def wake_ups(build, printer):
    session = Pty([os.path.join(build, "prepay"), "--printer", printer], True)
    menu = b"Enter Option Number"
    counted = {}
    session.wait_for(TITLE)
    counted["the title"] = switches_over(session, 5)
    session.type(b"x")
    session.wait_for(b"Mortgage Input Screen")
    counted["the input screen"] = switches_over(session, 5)
    session.type(b"100000\r360\r10\r0\r\r12\r15\r1995\rJane Doe\r1 Main St\r100\rn\r")
    session.wait_for(menu)
    counted["the menu"] = switches_over(session, 5)
    session.type(b"4\rS\r")
    session.wait_for(b"73,433.17")
    counted["a report's pause"] = switches_over(session, 5)
    while session.wait_for(menu, 0.5) is None:
        session.type(b" ")
    session.type(b"3\r")
    session.wait_for(b"Equity")
    counted["a graph"] = switches_over(session, 5)
    session.end()
    for wait, switches in counted.items():
        # The title's blink every 3 s is a deadline of its own: one or two in 5 s.
        goal = "its blinks only" if wait == "the title" else "0"
        print(f"wake-ups over 5 s waiting for a key at {wait}: {switches} (goal {goal})")


def peak_rss(build, printer):
    session = Pty([os.path.join(build, "prepay"), "--printer", printer], True)
    menu = b"Enter Option Number"
    walk(session, [
        (TITLE, b"x"),
        (b"Mortgage Input Screen",
         b"100000\r360\r10\r0\r\r12\r15\r1995\rJane Doe\r1 Main St\r100\rn\r"),
        (menu, b"2\rS\r"),
    ])
    # The report's pages, a key each, until the menu is back.
    while session.wait_for(menu, 0.5) is None:
        session.type(b" ")
    session.type(b"3\r")
    walk(session, [(b"Equity", b"\r"), (menu, b"6\r"), (b"Interest", b"\r"), (menu, b"")])
    peak = peak_mib(session.pid)
    session.end()
    floor = Pty([os.path.join(build, "prepay_minimal_curses")], True)
    floor.wait_for(TITLE)
    floor_peak = peak_mib(floor.pid)
    floor.end()
    print(f"peak RSS of an interactive session: {peak:.2f} MiB, the minimal ncurses program "
          f"{floor_peak:.2f} MiB: {peak / floor_peak:.2f}x (goal at most 1.7x)")


def peak_mib(pid):
    with open(f"/proc/{pid}/status") as status:
        fields = dict(line.split(":", 1) for line in status if ":" in line)
    return int(fields["VmHWM"].split()[0]) / 1024


def run_ms(argv, env=None):
    started = time.perf_counter()
    subprocess.run(argv, check=True, stdout=subprocess.DEVNULL, env=env)
    return time.perf_counter() - started


def export_against_version(build, runs):
    prepay = os.path.join(build, "prepay")
    client = os.path.join(HERE, "reference-client.toml")
    with tempfile.TemporaryDirectory(prefix="prepay-bench-") as folder:
        output = os.path.join(folder, "plan.pdf")
        env = dict(ENVIRONMENT, SOURCE_DATE_EPOCH="1700000000")
        kinds = ("txt", "csv", "json")
        exports, editions, versions, printed = [], [], [], []
        others = {kind: [] for kind in kinds}
        for _ in range(runs):
            printed.append(run_ms([prepay, "export", client, "-"], env))
            exports.append(run_ms([prepay, "export", client, "--layout", "printout", output], env))
            editions.append(run_ms([prepay, "export", client, output], env))
            versions.append(run_ms([prepay, "--version"], env))
            for kind in kinds:
                path = os.path.join(folder, "plan." + kind)
                others[kind].append(run_ms([prepay, "export", client, path], env))
    export, edition, version = median_ms(exports), median_ms(editions), median_ms(versions)
    print(f"PDF export of the reference client (printout): {export:.2f} ms, prepay --version "
          f"{version:.2f} ms: {export / version:.2f}x (goal at most 4x)")
    print(f"The client edition of the same: {edition:.2f} ms, {edition / export:.2f}x the "
          f"printout (goal at most 1.5x)")
    for kind in kinds:
        other = median_ms(others[kind])
        print(f"{kind} export of the same: {other:.2f} ms, {other / version:.2f}x prepay "
              f"--version (goal at most 2x)")
    text, shown = median_ms(others["txt"]), median_ms(printed)
    durable = text - shown
    print(f"The text export to standard output: {shown:.2f} ms, {shown / version:.2f}x; the "
          f"file's durable write {durable:.2f} ms, so a file export's floor is --version and "
          f"it: {version + durable:.2f} ms, {(version + durable) / version:.2f}x")


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 40
    if sys.argv[3:] == ["exports"]:
        export_against_version(build, runs)
        return
    with tempfile.NamedTemporaryFile(prefix="prepay-bench-", suffix=".txt") as printer:
        start_up(build, printer.name, runs)
        wake_ups(build, printer.name)
        peak_rss(build, printer.name)
    export_against_version(build, runs)


if __name__ == "__main__":
    main()
