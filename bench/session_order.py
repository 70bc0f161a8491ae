#!/usr/bin/env python3
"""Writes the functions an interactive session runs, for the link's symbol order.

Runs the session that bench/processes.py measures (title, input screen, a
report, both graphs) under callgrind and lists the linkage names of every
function of `prepay` itself that ran, one a line, after the few tables of the
C++ library it reads. `prepay` is linked with the list as its symbol order, so
that this code lies together and a session reads in few pages of the program.
Run it again when the session's code has changed much; a name that is gone is
passed over by the link.

usage: session_order.py BUILD_DIR [OUTPUT]
"""
import os
import re
import signal
import sys
import tempfile
import time

import processes

HERE = os.path.dirname(os.path.abspath(__file__))
# Tables that a session reads (the C++ library's for writing and reading
# numbers and for its locale, the program's for digits and glyphs), laid out
# with the program's own hot constants rather than among the tables only the
# exports use. Found by tracing a session's loads (valgrind's lackey).
SESSION_TABLES = [
    "_ZN12_GLOBAL__N_13ryuL17DOUBLE_POW5_SPLITE",
    "_ZN12_GLOBAL__N_13ryuL21DOUBLE_POW5_INV_SPLITE",
    "_ZN12_GLOBAL__N_110fast_float15powers_templateIvE17power_of_five_128E",
    "_ZN12_GLOBAL__N_110fast_floatL20powers_of_ten_doubleE",
    "_ZNSt8__detail12__prime_listE",
    "_ZZNSt8__detail18__to_chars_10_implIyEEvPcjT_E8__digits",
    "_ZN12_GLOBAL__N_13ryuL11MIN_BLOCK_2E",
    "_ZN12_GLOBAL__N_13ryuL14POW10_OFFSET_2E",
    "_ZN12_GLOBAL__N_13ryuL11DIGIT_TABLEE",
    "_ZTSNSt6locale5facetE",
    "_ZNSt6locale5facet9_S_c_nameE",
    "_ZNSt10money_base18_S_default_patternE",
    "_ZTSSt5ctypeIcE",
    "_ZNSt10filesystem7__cxx114path19preferred_separatorE",
    "_ZN6prepay12_GLOBAL__N_1L12kPowersOfTenE",
    "_ZN6prepay12_GLOBAL__N_1L7kGlyphsE",
    "_ZN6prepay12_GLOBAL__N_1L11kHighGlyphsE",
    "_ZN6prepay12_GLOBAL__N_1L7kDotBitE",
    # Read only near their starts: last, their cold rest after the hot tables.
    "_ZN12_GLOBAL__N_13ryuL11POW10_SPLITE",
    "_ZN12_GLOBAL__N_13ryuL13POW10_SPLIT_2E",
]
# Under callgrind every screen takes a while, and a screen that pauses drops
# keys typed before it waits.
SETTLE_SECONDS = 1.5
WAIT_SECONDS = 120


def run_session(build, profile, printer):
    program = os.path.join(build, "prepay")
    session = processes.Pty(["/usr/bin/valgrind", "--tool=callgrind", "--demangle=no",
                             f"--callgrind-out-file={profile}", program, "--printer", printer],
                            True)
    menu = b"Enter Option Number"

    def walk(steps):
        for text, keys in steps:
            if session.wait_for(text, WAIT_SECONDS) is None:
                sys.exit(f"the session did not show {text!r}")
            time.sleep(SETTLE_SECONDS)
            session.type(keys)

    walk([
        (processes.TITLE, b"x"),
        (b"Mortgage Input Screen",
         b"100000\r360\r10\r0\r\r12\r15\r1995\rJane Doe\r1 Main St\r100\rn\r"),
        (menu, b"2\rS\r"),
    ])
    while session.wait_for(menu, 2) is None:
        session.type(b" ")
    time.sleep(SETTLE_SECONDS)
    session.type(b"3\r")
    walk([(b"Equity", b"\r"), (menu, b"6\r"), (b"Interest", b"\r"), (menu, b"")])
    time.sleep(SETTLE_SECONDS)
    os.kill(session.pid, signal.SIGTERM)
    os.waitpid(session.pid, 0)
    os.close(session.fd)


def functions_run(profile, program):
    """Linkage names of the functions of `program` with a cost in the profile."""
    objects, names, found = {}, {}, set()
    current = None
    for line in open(profile):
        record = re.match(r"(c?ob|c?fn)=\((\d+)\)(?: (.*))?$", line.rstrip("\n"))
        if not record:
            continue
        kind, number, name = record.groups()
        table = objects if kind.endswith("ob") else names
        if name:
            table[number] = name
        if kind == "ob":
            current = objects[number]
        elif kind == "fn" and current == program:
            found.add(names[number])
    # Callgrind's names for code without a symbol are addresses.
    return sorted(name for name in found if not name.startswith(("0x", "(")))


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build-bench"
    output = sys.argv[2] if len(sys.argv) > 2 else os.path.join(HERE, "..", "cmake",
                                                                 "session_order.txt")
    with tempfile.TemporaryDirectory(prefix="prepay-order-") as folder:
        profile = os.path.join(folder, "session.callgrind")
        run_session(build, profile, os.path.join(folder, "printer.txt"))
        names = functions_run(profile, os.path.realpath(os.path.join(build, "prepay")))
    with open(output, "w") as out:
        out.write("\n".join(SESSION_TABLES + names) + "\n")
    print(f"{len(names)} functions written to {output}")


if __name__ == "__main__":
    main()
