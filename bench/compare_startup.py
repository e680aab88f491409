#!/usr/bin/env python3
"""Times start-up probes side by side as whole processes, one run of each in turn.

Taking the runs in turn keeps a change in the machine's load from favouring whichever probe
happened to run while it was quiet (hyperfine runs all of one command before the next). Prints,
per probe, the medians of wall time, CPU time (user + system) and peak resident set, and each as a
ratio of the first probe given.

  bench/compare_startup.py --runs 60 "build/bench/bench/bare-probe text" \
      build/bench/bench/startup-probe
"""
import argparse
import os
import shlex
import statistics
import subprocess
import time


def run_once(argv):
    start = time.perf_counter()
    process = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    wall = (time.perf_counter() - start) * 1000.0
    if status != 0:
        raise SystemExit(f"{shlex.join(argv)} ended with status {status}")
    return wall, (usage.ru_utime + usage.ru_stime) * 1000.0, usage.ru_maxrss / 1024.0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=60)
    parser.add_argument("--warmup", type=int, default=5)
    parser.add_argument("probes", nargs="+", help="commands; the first is the yardstick")
    args = parser.parse_args()
    os.environ.setdefault("QT_QPA_PLATFORM", "offscreen")

    commands = [shlex.split(p) for p in args.probes]
    for argv in commands:
        for _ in range(args.warmup):
            run_once(argv)
    samples = [[] for _ in commands]
    for _ in range(args.runs):
        for argv, sample in zip(commands, samples):
            sample.append(run_once(argv))

    medians = [[statistics.median(s[i] for s in sample) for i in range(3)] for sample in samples]
    base = medians[0]
    print(f"{'probe':40} {'wall ms':>8} {'cpu ms':>8} {'peak MB':>8} {'wall':>6} {'cpu':>6} {'mem':>6}")
    for probe, (wall, cpu, mem) in zip(args.probes, medians):
        print(f"{probe:40} {wall:8.1f} {cpu:8.1f} {mem:8.1f} "
              f"{wall / base[0]:6.2f} {cpu / base[1]:6.2f} {mem / base[2]:6.2f}")


if __name__ == "__main__":
    main()
