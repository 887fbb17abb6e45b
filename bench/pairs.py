#!/usr/bin/env python3
"""Runs two things in turn, many times, and compares them pair by pair: on a
shared machine the load changes from one moment to the next, so each ratio is
taken between two runs made one right after the other, and the median of the
ratios is what counts.

  pairs.py processes RUNS LABEL COMMAND_A COMMAND_B
      times COMMAND_A and COMMAND_B (whole processes, output thrown away) and
      prints their medians and the median ratio A / B.
  pairs.py screen RUNS OURS BARE A:B [A:B ...] [show:A ...]
      runs bench/windowclock with the steps OURS and with the steps BARE (each a
      string of steps), and for each A:B prints the median of A (from OURS), of
      B (from BARE) and of the ratios; show:A prints the median of A alone.

Both also say how busy the machine's cores were while they ran.
"""

import os
import shlex
import statistics
import subprocess
import sys
import time

WARMUP = 2


def cpu_times():
    with open("/proc/stat") as f:
        fields = [int(x) for x in f.readline().split()[1:]]
    idle = fields[3] + fields[4]
    return sum(fields), idle


class BusyMeter:
    """Average number of busy cores between start and stop (this run included)."""

    def __init__(self):
        self.total, self.idle = cpu_times()

    def report(self):
        total, idle = cpu_times()
        dt, di = total - self.total, idle - self.idle
        cores = os.cpu_count() or 1
        busy = cores * (dt - di) / dt if dt else 0.0
        load = os.getloadavg()[0]
        return f"machine: {cores} cores, {busy:.1f} busy on average while measuring, load {load:.1f}"


def run_process(argv):
    start = time.perf_counter()
    subprocess.run(argv, stdout=subprocess.DEVNULL, check=True)
    return (time.perf_counter() - start) * 1000.0


def processes(runs, label, a, b):
    meter = BusyMeter()
    av, bv = shlex.split(a), shlex.split(b)
    ta, tb = [], []
    for i in range(runs + WARMUP):
        x, y = run_process(av), run_process(bv)
        if i >= WARMUP:
            ta.append(x)
            tb.append(y)
    ratios = [x / y for x, y in zip(ta, tb)]
    print(f"{label}: ours {statistics.median(ta):.1f} ms, anchor {statistics.median(tb):.1f} ms, "
          f"ratio {statistics.median(ratios):.3f} (median of {runs} pairs)")
    print(meter.report())


def run_clock(clock, steps):
    out = subprocess.run([clock] + shlex.split(steps), stdout=subprocess.PIPE, text=True,
                         check=True).stdout
    values = {}
    for line in out.splitlines():
        name, value = line.split()
        values[name] = float(value)
    return values


def screen(runs, ours, bare, specs):
    clock = os.path.join(os.path.dirname(os.path.abspath(__file__)), "windowclock")
    clock = os.environ.get("WINDOWCLOCK", clock)
    meter = BusyMeter()
    ro, rb = [], []
    for i in range(runs + WARMUP):
        o, b = run_clock(clock, ours), run_clock(clock, bare)
        if i >= WARMUP:
            ro.append(o)
            rb.append(b)
    for spec in specs:
        left, right = spec.split(":", 1)
        if left == "show":
            print(f"{right}: {statistics.median(r[right] for r in ro):.1f}")
            continue
        mo = statistics.median(r[left] for r in ro)
        mb = statistics.median(r[right] for r in rb)
        ratio = statistics.median(o[left] / b[right] for o, b in zip(ro, rb))
        print(f"{left}: ours {mo:.1f}, anchor ({right}) {mb:.1f}, ratio {ratio:.3f} "
              f"(median of {runs} pairs)")
    print(meter.report())


def main():
    mode = sys.argv[1]
    if mode == "processes":
        processes(int(sys.argv[2]), sys.argv[3], sys.argv[4], sys.argv[5])
    elif mode == "screen":
        screen(int(sys.argv[2]), sys.argv[3], sys.argv[4], sys.argv[5:])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
