#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Prints the tables of a benchmark run (measure.py's JSON) in Markdown: the
median, minimum and maximum of every figure, its ratio to its floor and,
where there is a goal, whether it is met.

usage: report.py RESULTS.json
"""
import json
import sys

NAMES = {
    "velmora": "Velmora (Linux, Qt)",
    "floor-qt-minimal": "floor: minimal Qt window",
    "floor-qt-controls": "floor: the same controls in Qt",
    "Velmora.exe": "Velmora.exe (Wine)",
    "floor-win32.exe": "floor: minimal Win32 window (Wine)",
    "floor-qt-minimal-count": "floor: minimal Qt window, 1 s timer on a label",
    "floor-qt-controls-count": "floor: the same controls in Qt, started like Velmora, 1 s timer on the display",
    "floor-win32.exe-count": "floor: minimal Win32 window, 1 s timer on a label (Wine)",
}


def name(key):
    return NAMES.get(key, key)


def verdict(ok):
    return "met" if ok else "**missed**"


def row(cells):
    return "| " + " | ".join(str(cell) for cell in cells) + " |"


def table(header, rows):
    lines = [row(header), row(["---"] * len(header))]
    lines += [row(r) for r in rows]
    return "\n".join(lines)


def figure(stats, digits=1, scale=1.0):
    return (f"{stats['median'] * scale:.{digits}f}", f"{stats['min'] * scale:.{digits}f}",
            f"{stats['max'] * scale:.{digits}f}")


def ratio(a, b):
    return a / b if b else float("inf")


def startup(results, out):
    data = results["startup"]
    pairs = {"velmora": ("floor-qt-controls", 1.10), "Velmora.exe": ("floor-win32.exe", 1.20)}
    rows = []
    for key in ["velmora", "floor-qt-minimal", "floor-qt-controls", "Velmora.exe", "floor-win32.exe"]:
        if key not in data:
            continue
        stats = data[key]
        if key in pairs:
            floor, goal = pairs[key]
            r = ratio(stats["median"], data[floor]["median"])
            goal_text = f"{r:.2f}x {name(floor)}; goal <= {goal:.2f}x: {verdict(r <= goal)}"
        elif key.startswith("floor-qt"):
            goal_text = f"Velmora is {ratio(data['velmora']['median'], stats['median']):.2f}x this"
        else:
            goal_text = ""
        rows.append([name(key), *figure(stats), goal_text])
    out.append("### Start-up: exec to the main window mapped (ms)\n")
    out.append(table(["program", "median", "min", "max", "ratio and goal"], rows))


def memory(results, out):
    data = results["memory"]
    pairs = {"velmora": "floor-qt-controls", "Velmora.exe": "floor-win32.exe"}
    rows = []
    for key in ["velmora", "floor-qt-minimal", "floor-qt-controls", "Velmora.exe", "floor-win32.exe"]:
        if key not in data:
            continue
        pss, uss = data[key]["pss"], data[key]["uss"]
        note = ""
        if key in pairs:
            floor = data[pairs[key]]
            rp, ru = ratio(pss["median"], floor["pss"]["median"]), ratio(uss["median"], floor["uss"]["median"])
            note = f"PSS {rp:.2f}x, USS {ru:.2f}x {name(pairs[key])}"
            if key == "velmora":
                note += f"; goal <= 1.20x: PSS {verdict(rp <= 1.20)}, USS {verdict(ru <= 1.20)}"
        rows.append([name(key), *figure(pss, 0, 1 / 1024 * 1024), *figure(uss, 0), note])
    out.append("### Memory 2 s after the window appeared, all programs running (KiB)\n")
    out.append(table(["program", "PSS median", "PSS min", "PSS max", "USS median", "USS min", "USS max",
                      "ratio and goal"], rows))


def activity_goals(data):
    idle = data["idle"]
    for key in ("velmora", "Velmora.exe"):
        if key in idle:
            worst = idle[key]["switches"]["max"]
            idle[key]["goal"] = f"0 wake-ups: {verdict(worst == 0)}"
    counting = data["counting"]
    # The Linux build against the same window counting with Qt alone (older
    # results have only the minimal window's timer).
    linux_floor = "floor-qt-controls-count" if "floor-qt-controls-count" in counting else "floor-qt-minimal-count"
    for key, floor in (("velmora", linux_floor), ("Velmora.exe", "floor-win32.exe-count")):
        if key in counting and floor in counting:
            ours, theirs = counting[key], counting[floor]
            ok = ours["switches"]["median"] <= theirs["switches"]["median"] and \
                ours["cpu_exact_ms"]["median"] <= theirs["cpu_exact_ms"]["median"]
            counting[key]["goal"] = (f"wake-ups {ratio(ours['switches']['median'], theirs['switches']['median']):.2f}x, "
                                     f"CPU {ratio(ours['cpu_exact_ms']['median'], theirs['cpu_exact_ms']['median']):.2f}x "
                                     f"{name(floor)}; goal <= the floor's: {verdict(ok)}")


def activity(results, out):
    data = results["activity"]
    activity_goals(data)
    for phase, title in [("idle", "Idle: the window up, nothing running, 10 s"),
                         ("counting", "Counting: a countdown running, 10 s")]:
        rows = []
        for key, stats in data[phase].items():
            cpu, exact, switches = stats["cpu_ms"], stats["cpu_exact_ms"], stats["switches"]
            rows.append([name(key), *figure(cpu, 0), *figure(exact, 1), *figure(switches, 0), stats.get("goal", "")])
        out.append(f"### {title}\n")
        out.append("CPU: utime+stime of all threads (ms, counted in the kernel's 10 ms ticks); exact CPU: the "
                   "scheduler's run time of all threads (schedstat, ms); wake-ups: the voluntary and involuntary "
                   "context switches of all threads.\n")
        out.append(table(["program", "CPU median", "min", "max", "exact CPU median", "min", "max",
                          "wake-ups median", "min", "max", "goal"], rows))
        out.append("")


def ticks(results, out):
    data = results["ticks"]
    rows = []
    floor = data.get("floor-qt-controls-count")
    for key, stats in data.items():
        if key.startswith("floor-"):
            # The same method on the toolkit alone: its share of what is measured.
            goal = "the method and the toolkit's own share"
        else:
            ok = stats["first"]["min"] >= 1000 and abs(stats["drift"]["max"]) <= 3 and abs(stats["drift"]["min"]) <= 3
            goal = f"first never early, drift <= 3 ms in every run: {verdict(ok)}"
            if key == "velmora" and floor is not None:
                goal += (f"; against the floor: drift {stats['drift']['median'] - floor['drift']['median']:+.2f} ms, "
                         f"mean {stats['mean']['median'] - floor['mean']['median']:+.2f} ms")
        rows.append([name(key), *figure(stats["first"], 2), *figure(stats["drift"], 2), *figure(stats["mean"], 2),
                     *figure(stats["worst"], 2), goal])
    out.append("### Tick truth: 60 ticks against CLOCK_MONOTONIC, from the display's repaints (ms)\n")
    out.append("The start is the start button's repaint after the click, each tick the display's repaint (the same "
               "for the floor, whose countdown is started by the same input). first: "
               "the first tick's distance from the start (must be >= 1000); drift: tick 60's distance from start + "
               "60 s; mean: the mean of tick k's distance from start + k s over the 60 ticks; worst: the largest "
               "deviation of one interval from 1000 ms.\n")
    out.append(table(["program", "first median", "min", "max", "drift median", "min", "max", "mean median", "min",
                      "max", "worst median", "min", "max", "goal"], rows))


def size(results, out):
    data = results["size"]
    rows = [[name(key), f"{value:,}", f"{value / 1024:.0f}"] for key, value in data.items()]
    out.append("### Size of the stripped programs (bytes)\n")
    out.append(table(["program", "bytes", "KiB"], rows))


def main():
    with open(sys.argv[1]) as source:
        results = json.load(source)
    out = []
    machine = results.get("machine", {})
    if machine:
        out.append("### The machine\n")
        out.append(table(["", ""], [[k, v] for k, v in machine.items()]))
    out.append(f"\n{results['runs']} runs of every figure after {results['warmups']} warm-up(s); "
               f"power tools started: {len(results.get('power_actions', []))}.\n")
    for part in (startup, memory, activity, ticks, size):
        if part.__name__ in results:
            part(results, out)
            out.append("")
    print("\n".join(out))


if __name__ == "__main__":
    main()
