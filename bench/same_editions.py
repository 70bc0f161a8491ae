#!/usr/bin/env python3
"""The client editions of one build against another's, byte for byte.

Clients varied in name, address, balance, rate and extra amount are written
by the reference build one single export each, and by the build under test
as single exports and as batches (one worker writing them all, and several),
so that a worker's later clients are set with what it kept from the clients
before. Exits 1 when any document differs.

usage: same_editions.py REFERENCE_BUILD BUILD [CLIENTS]
"""
import filecmp
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ENVIRONMENT = {"LANG": "C.UTF-8", "PATH": "/usr/bin:/bin", "HOME": os.environ.get("HOME", "/tmp"),
               "SOURCE_DATE_EPOCH": "1700000000"}
FIRST = ["Jane", "Ray", "Li", "Ngozi", "Zoë", "Marcus", "Ann-Marie", "Tomás", "Yu", "Bartholomew"]
LAST = ["Doe", "Okafor", "Smith", "Fitzgerald-Wynn", "Ng", "Lindqvist", "Al-Amin"]


def write_clients(folder, count):
    with open(os.path.join(HERE, "reference-client.toml")) as reference:
        text = reference.read()
    for i in range(count):
        client = (text.replace('client = "Jane Doe"',
                               f'client = "{FIRST[i % len(FIRST)]} {LAST[i % len(LAST)]}"')
                  .replace('address = "1 Main St"', f'address = "{7 + 13 * i} Elm Road"')
                  .replace("original_balance = 100000", f"original_balance = {60000 + 1237 * i}")
                  .replace("interest_rate = 10", f"interest_rate = {5 + (7 * i % 60) / 10}")
                  .replace("extra_monthly = 100", f"extra_monthly = {25 + 37 * i % 400}"))
        with open(os.path.join(folder, f"client{i:04d}.toml"), "w") as file:
            file.write(client)


def singles(prepay, clients, out):
    os.mkdir(out)
    for name in sorted(os.listdir(clients)):
        subprocess.run([prepay, "export", os.path.join(clients, name),
                        os.path.join(out, name.replace(".toml", ".pdf"))],
                       check=True, env=ENVIRONMENT, stdout=subprocess.DEVNULL)


def batch(prepay, clients, out, jobs):
    subprocess.run([prepay, "export", "--to", out, "--jobs", str(jobs),
                    *sorted(os.path.join(clients, name) for name in os.listdir(clients))],
                   check=True, env=ENVIRONMENT, stdout=subprocess.DEVNULL)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    reference, build = (os.path.abspath(os.path.join(b, "prepay")) for b in sys.argv[1:3])
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 45
    with tempfile.TemporaryDirectory(prefix="prepay-editions-") as folder:
        clients = os.path.join(folder, "clients")
        os.mkdir(clients)
        write_clients(clients, count)
        expected = os.path.join(folder, "reference")
        singles(reference, clients, expected)
        runs = {"single exports": lambda out: singles(build, clients, out),
                "a batch of one worker": lambda out: batch(build, clients, out, 1),
                "a batch of four workers": lambda out: batch(build, clients, out, 4)}
        differing = 0
        for index, (name, run) in enumerate(runs.items()):
            out = os.path.join(folder, f"run{index}")
            run(out)
            names = sorted(os.listdir(expected))
            if sorted(os.listdir(out)) != names:
                sys.exit(f"{name}: other files than the reference's")
            _, mismatch, errors = filecmp.cmpfiles(expected, out, names, shallow=False)
            differing += len(mismatch) + len(errors)
            print(f"{name}: {len(names) - len(mismatch) - len(errors)} of {len(names)} "
                  f"documents the same" + (f", differing: {' '.join(mismatch + errors)}"
                                           if mismatch or errors else ""))
    sys.exit(1 if differing else 0)


if __name__ == "__main__":
    main()
