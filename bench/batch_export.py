#!/usr/bin/env python3
"""Many clients to PDF: `prepay export --to DIR --jobs N` against a shell loop
of single exports, one `prepay export FILE OUT.pdf` a client.

The client files are the reference client with its balance, rate and extra
amount varied, so that no two are alike. Both runs write into fresh folders
on the same file system; the loop runs first, then the batch, alternating
for each repetition; medians are reported, and the time for 1,000 clients is
scaled from the count measured.

The ratio is read against what the machine's cores give: as many processes
that only compute, run at once, against one alone. Where that falls short of
the number of cores (caches shared, cores shared with other machines), the
batch's ratio falls short of the cores times its saving a client by as much.

usage: batch_export.py BUILD_DIR [CLIENTS] [RUNS] [JOBS]
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ENVIRONMENT = {"LANG": "C.UTF-8", "PATH": "/usr/bin:/bin", "HOME": os.environ.get("HOME", "/tmp"),
               "SOURCE_DATE_EPOCH": "1700000000"}


def write_clients(folder, count):
    with open(os.path.join(HERE, "reference-client.toml")) as reference:
        text = reference.read()
    files = []
    for i in range(count):
        client = (text.replace("original_balance = 100000", f"original_balance = {80000 + 97 * i}")
                  .replace("interest_rate = 10", f"interest_rate = {6 + (i % 40) / 10}")
                  .replace("extra_monthly = 100", f"extra_monthly = {50 + i % 150}"))
        path = os.path.join(folder, f"client{i:04d}.toml")
        with open(path, "w") as file:
            file.write(client)
        files.append(path)
    return files


def machine_speedup(build, jobs, runs):
    """How much faster `jobs` processes that only compute finish at once than one by one."""
    spin = [os.path.join(build, "prepay_compute_only"), "300000000"]
    alone, together = [], []
    for _ in range(runs):
        alone.append(timed(spin))
        started = time.perf_counter()
        spinning = [subprocess.Popen(spin, stdout=subprocess.DEVNULL) for _ in range(jobs)]
        for process in spinning:
            process.wait()
        together.append(time.perf_counter() - started)
    return jobs * statistics.median(alone) / statistics.median(together)


def timed(argv):
    started = time.perf_counter()
    subprocess.run(argv, check=True, env=ENVIRONMENT, stdout=subprocess.DEVNULL)
    return time.perf_counter() - started


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 200
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    cores = len(os.sched_getaffinity(0))
    jobs = int(sys.argv[4]) if len(sys.argv) > 4 else cores
    prepay = os.path.abspath(os.path.join(build, "prepay"))
    with tempfile.TemporaryDirectory(prefix="prepay-bench-") as folder:
        clients = os.path.join(folder, "clients")
        os.mkdir(clients)
        write_clients(clients, count)
        loop = ('for f in "$0"/*.toml; do n=${f##*/}; "$1" export "$f" "$2/${n%.toml}.pdf" '
                '|| exit 1; done')
        loops, batches = [], []
        for run in range(runs):
            looped = os.path.join(folder, f"loop{run}")
            batched = os.path.join(folder, f"batch{run}")
            os.mkdir(looped)
            loops.append(timed(["sh", "-c", loop, clients, prepay, looped]))
            batches.append(timed([prepay, "export", "--to", batched, "--jobs", str(jobs),
                                  *sorted(os.path.join(clients, f) for f in os.listdir(clients))]))
            if sorted(os.listdir(looped)) != sorted(os.listdir(batched)):
                sys.exit("the batch wrote other files than the loop")
    shell, batch = statistics.median(loops), statistics.median(batches)
    scale = 1000 / count
    print(f"{count} clients to PDF: shell loop {shell:.2f} s, --to with --jobs {jobs} "
          f"{batch:.2f} s: {shell / batch:.1f}x faster (goal at least {1.8 * cores:.0f}x, "
          f"1.8x the {cores} cores); "
          f"1,000 clients about {shell * scale:.1f} s against {batch * scale:.1f} s")
    speedup = machine_speedup(build, jobs, runs)
    print(f"the machine: {jobs} processes that only compute run {speedup:.1f}x as fast at once "
          f"as one by one; a process at work, the batch is {shell / batch / speedup:.2f}x as "
          f"fast as the loop (the goal asks 1.8x a core)")


if __name__ == "__main__":
    main()
