#!/usr/bin/env python3
"""A book of many clients: `prepay DIR` until its first screen is drawn, and
`prepay export --book DIR book.csv`.

The folder holds the reference client with its name, balance, rate and extra
amount varied, one file each, written once; the chooser's time runs from the
fork until the terminal shows the list's count ("2000 of 2000"),
which is drawn after the folder is listed and sorted and the rows on the
screen read whole. Medians are reported.

usage: client_book.py BUILD_DIR [CLIENTS] [RUNS]
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from processes import ENVIRONMENT, Pty  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
NAMES = ["Lee", "Pat", "Ann", "Jos\u00e9", "\u00c9mile", "Sam", "Kim", "Ola", "Ida", "Uwe"]


def write_clients(folder, count):
    with open(os.path.join(HERE, "reference-client.toml")) as reference:
        text = reference.read()
    for i in range(count):
        client = (text.replace("original_balance = 100000", f"original_balance = {80000 + 97 * i}")
                  .replace("interest_rate = 10", f"interest_rate = {6 + (i % 40) / 10}")
                  .replace("extra_monthly = 100", f"extra_monthly = {50 + i % 150}"))
        client = f'client = "{NAMES[i % len(NAMES)]} Client{(i * 7919) % count:05d}"\n' + "\n".join(
            line for line in client.splitlines() if not line.startswith("client ")) + "\n"
        with open(os.path.join(folder, f"client{i:05d}.toml"), "w", encoding="utf-8") as file:
            file.write(client)


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 2000
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 10
    prepay = os.path.abspath(os.path.join(build, "prepay"))
    with tempfile.TemporaryDirectory(prefix="prepay-bench-") as folder:
        clients = os.path.join(folder, "clients")
        os.mkdir(clients)
        write_clients(clients, count)
        printer = os.path.join(folder, "printer.txt")
        firsts, books = [], []
        for _ in range(runs):
            session = Pty([prepay, "--printer", printer, clients], False)
            elapsed = session.wait_for(f"of {count}".encode())
            session.end()
            if elapsed is None:
                sys.exit(f"prepay {clients}: no list within 10 s")
            firsts.append(elapsed)
            started = time.perf_counter()
            subprocess.run([prepay, "export", "--book", clients, os.path.join(folder, "book.csv")],
                           check=True, env=ENVIRONMENT)
            books.append(time.perf_counter() - started)
    first, book = statistics.median(firsts), statistics.median(books)
    print(f"prepay DIR of {count} clients to its first screen: {first * 1000:.0f} ms "
          f"(goal at most 500 ms)")
    print(f"prepay export --book of the same {count} clients to CSV: {book * 1000:.0f} ms")


if __name__ == "__main__":
    main()
