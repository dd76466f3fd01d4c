#!/usr/bin/env python3
"""Turns the summaries of many bot runs into a balance report.

    balance_report.py [--label NAME] --out DIR RUNS.jsonl

RUNS.jsonl holds one summary a line, as `zenith-run --autoplay --until-closing --summary` prints
it, with the run's "seed" added. The report folder gets runs.json (every summary, by seed) and
index.html (the answers first, then the charts as inline SVG). The answers are printed too.
Standard library only.
"""

import argparse
import html
import json
import math
import os
import statistics
import sys

FPS = 60.0
# A first run should last this long (seconds).
GOAL_SECONDS = (60.0, 180.0)
# A stage whose pass rate falls by more than this (absolute) below the stage before is a cliff.
CLIFF_DROP = 0.35
# A stage may pass a few more runs than the one before by chance alone.
NOISE = 0.05
# Fewer runs than this reaching a stage: its rates are not judged.
MIN_JUDGED = 10
DEATH_CAUSES = ("monster", "missile", "boss_bullet", "none")
OUTCOMES = ("killed", "left", "fighting")
OUTCOME_NAMES = {"killed": "killed", "left": "left", "fighting": "killed the hero"}


# ---- reading ---------------------------------------------------------------------------------


def read_runs(path):
    """The summaries in `path`, by seed; lines that are not summaries are reported and skipped."""
    runs = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line:
                continue
            try:
                run = json.loads(line)
            except ValueError:
                print(f"balance_report: line {number} is not JSON; skipped.", file=sys.stderr)
                continue
            if not isinstance(run, dict) or "frames" not in run:
                print(f"balance_report: line {number} is not a run summary; skipped.", file=sys.stderr)
                continue
            runs.append(run)
    runs.sort(key=lambda r: (r.get("seed") is None, r.get("seed", 0)))
    return runs


def run_seconds(run):
    """Seconds the hero lived: frames until the last life was gone."""
    return run.get("run_frames", run.get("frames", 0)) / FPS


def per_minute(run, key):
    seconds = run_seconds(run)
    return run.get(key, 0) * 60.0 / seconds if seconds > 0 else 0.0


def percentile(values, fraction):
    if not values:
        return 0.0
    ordered = sorted(values)
    k = (len(ordered) - 1) * fraction
    low, high = math.floor(k), math.ceil(k)
    return ordered[low] + (ordered[high] - ordered[low]) * (k - low)


# ---- the figures -----------------------------------------------------------------------------


def stage_survival(runs):
    """[(stage, runs that reached it, share of all runs)] for stage 1 to the highest reached."""
    top = max((r.get("stage", 1) for r in runs), default=1)
    total = len(runs)
    return [(k, sum(1 for r in runs if r.get("stage", 1) >= k),
             sum(1 for r in runs if r.get("stage", 1) >= k) / total if total else 0.0)
            for k in range(1, top + 1)]


def pass_rates(survival):
    """[(stage, runs that reached it, share of those that went on to the next stage)]; no run
    passed the highest stage reached."""
    rates = []
    for i, (k, reached, _) in enumerate(survival):
        passed = survival[i + 1][1] if i + 1 < len(survival) else 0
        rates.append((k, reached, passed / reached if reached else 0.0))
    return rates


def find_cliffs(rates):
    """Stages passed by far fewer than the stage before, and stages easier than the one before."""
    cliffs, easier = [], []
    judged = [(k, n, p) for k, n, p in rates if n >= MIN_JUDGED]
    for (k0, _, p0), (k1, _, p1) in zip(judged, judged[1:]):
        if p0 - p1 > CLIFF_DROP:
            cliffs.append((k1, p0, p1))
        elif p1 > p0 + NOISE:
            easier.append((k1, p0, p1))
    return cliffs, easier


def boss_table(runs):
    """{stage: {"met": n, "killed": n, "left": n, "fighting": n, "kill_seconds": [...]}}."""
    table = {}
    for run in runs:
        for met in run.get("bosses", []):
            row = table.setdefault(met.get("stage", 0),
                                   {"met": 0, "killed": 0, "left": 0, "fighting": 0, "kill_seconds": []})
            row["met"] += 1
            outcome = met.get("outcome", "fighting")
            row[outcome if outcome in OUTCOMES else "fighting"] += 1
            if outcome == "killed" and met.get("end_frame", -1) >= 0:
                row["kill_seconds"].append((met["end_frame"] - met.get("frame", 0)) / FPS)
    return dict(sorted(table.items()))


def death_counts(runs):
    counts = {cause: 0 for cause in DEATH_CAUSES}
    for run in runs:
        cause = run.get("death_cause", "none")
        counts[cause if cause in counts else "none"] += 1
    return counts


def share(n, total):
    return f"{100.0 * n / total:.0f} %" if total else "–"


# ---- the answers -----------------------------------------------------------------------------


def answers(runs, label):
    """The report's first lines: what a designer asks first, answered from the runs."""
    lines = []
    total = len(runs)
    if not total:
        return [f"No runs to report for the {label} player."]
    seconds = [run_seconds(r) for r in runs]
    median = statistics.median(seconds)
    inside = sum(1 for s in seconds if GOAL_SECONDS[0] <= s <= GOAL_SECONDS[1])
    verdict = ("inside the goal" if GOAL_SECONDS[0] <= median <= GOAL_SECONDS[1]
               else "shorter than the goal" if median < GOAL_SECONDS[0] else "longer than the goal")
    lines.append(f"Run length ({label} player, {total} runs): median {median:.0f} s, "
                 f"10-90 % {percentile(seconds, 0.1):.0f}-{percentile(seconds, 0.9):.0f} s; "
                 f"goal {GOAL_SECONDS[0]:.0f}-{GOAL_SECONDS[1]:.0f} s: {verdict}, "
                 f"{share(inside, total)} of runs inside it.")

    survival = stage_survival(runs)
    rates = pass_rates(survival)
    reached = ", ".join(f"{k}: {share(n, total)}" for k, n, _ in survival)
    passed = ", ".join(f"{k}: {100.0 * p:.0f} %" for k, n, p in rates if n >= MIN_JUDGED)
    cliffs, easier = find_cliffs(rates)
    if len([r for r in rates if r[1] >= MIN_JUDGED]) < 2:
        shape = "too few runs pass a stage to judge the slope"
    elif cliffs:
        shape = "a cliff at " + ", ".join(
            f"stage {k} ({100 * p0:.0f} % -> {100 * p1:.0f} % passed)" for k, p0, p1 in cliffs)
    elif easier:
        shape = "not harder each stage: " + ", ".join(
            f"stage {k} is passed more often than stage {k - 1} ({100 * p0:.0f} % -> {100 * p1:.0f} %)"
            for k, p0, p1 in easier)
    else:
        shape = "each stage harder than the last, no cliff"
    lines.append(f"Stages: {shape}. Reached: {reached}. Passed, of those who reached it: {passed or '–'}.")

    bosses = boss_table(runs)
    later = [row for stage, row in bosses.items() if stage >= 2]
    if not bosses:
        lines.append("Bosses: no run met a boss.")
    else:
        per_stage = "; ".join(
            f"stage {stage}: {row['killed']}/{row['met']} killed, {row['left']} left, {row['fighting']} killed the hero"
            for stage, row in bosses.items())
        if not later:
            verdict = "no run reached a later boss"
        else:
            met = sum(row["met"] for row in later)
            killed = sum(row["killed"] for row in later)
            left = sum(row["left"] for row in later)
            verdict = (f"later bosses (stage 2 on): {share(killed, met)} killed, {share(left, met)} leave after "
                       f"their phases, of {met} met")
        lines.append(f"Bosses: {verdict}. {per_stage}.")

    first_boss = [r["first_boss_frame"] / FPS for r in runs if r.get("first_boss_frame", -1) >= 0]
    deaths = death_counts(runs)
    died = total - deaths["none"]
    lines.append(
        f"First boss after a median {statistics.median(first_boss):.0f} s ({share(len(first_boss), total)} of runs "
        f"meet one)." if first_boss else "First boss: no run met one.")
    lines.append("Deaths: " + ", ".join(f"{cause.replace('_', ' ')} {share(deaths[cause], died)}"
                                        for cause in DEATH_CAUSES[:3]) +
                 (f"; {deaths['none']} runs ended without a death." if deaths["none"] else "."))
    return lines


# ---- charts ----------------------------------------------------------------------------------

WIDTH, HEIGHT = 640, 240
LEFT, RIGHT, TOP, BOTTOM = 56, 12, 44, 40
COLOURS = {"killed": "#3a7d44", "left": "#d9a13b", "fighting": "#b5403a",
           "monster": "#4c72b0", "missile": "#dd8452", "boss_bullet": "#c44e52", "none": "#999999"}


def nice_max(value):
    if value <= 0:
        return 1.0
    magnitude = 10 ** math.floor(math.log10(value))
    for step in (1, 1.5, 2, 2.5, 3, 4, 5, 6, 8, 10):
        if value <= step * magnitude:
            return step * magnitude
    return 10 * magnitude


def svg_frame(title, ymax, ylabel, xlabel):
    plot_h = HEIGHT - TOP - BOTTOM
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" height="{HEIGHT}" '
             f'viewBox="0 0 {WIDTH} {HEIGHT}" font-family="sans-serif" font-size="11">',
             f'<text x="{WIDTH / 2}" y="16" text-anchor="middle" font-size="13" font-weight="bold">'
             f'{html.escape(title)}</text>']
    for i in range(5):
        value = ymax * i / 4
        y = TOP + plot_h - plot_h * i / 4
        parts.append(f'<line x1="{LEFT}" x2="{WIDTH - RIGHT}" y1="{y:.1f}" y2="{y:.1f}" stroke="#ddd"/>')
        parts.append(f'<text x="{LEFT - 4}" y="{y + 4:.1f}" text-anchor="end">{value:g}</text>')
    parts.append(f'<text x="12" y="{TOP + plot_h / 2}" transform="rotate(-90 12 {TOP + plot_h / 2})" '
                 f'text-anchor="middle">{html.escape(ylabel)}</text>')
    parts.append(f'<text x="{(LEFT + WIDTH - RIGHT) / 2}" y="{HEIGHT - 6}" text-anchor="middle">'
                 f'{html.escape(xlabel)}</text>')
    return parts


def bar_chart(title, labels, series, ylabel, xlabel, ymax=None):
    """Bars per label; `series` is [(name, colour, values)] stacked in that order."""
    totals = [sum(values[i] for _, _, values in series) for i in range(len(labels))]
    top = ymax if ymax is not None else nice_max(max(totals, default=0))
    parts = svg_frame(title, top, ylabel, xlabel)
    plot_w, plot_h = WIDTH - LEFT - RIGHT, HEIGHT - TOP - BOTTOM
    n = max(len(labels), 1)
    slot = plot_w / n
    gap = slot * 0.15 if n < 80 else 0
    every = max(1, math.ceil(n / 20))
    for i, label in enumerate(labels):
        x = LEFT + i * slot + gap / 2
        base = 0.0
        for name, colour, values in series:
            h = plot_h * values[i] / top if top else 0
            y = TOP + plot_h - plot_h * base / top - h
            parts.append(f'<rect x="{x:.2f}" y="{y:.2f}" width="{max(slot - gap, 0.5):.2f}" height="{h:.2f}" '
                         f'fill="{colour}"><title>{html.escape(str(label))} {html.escape(name)}: '
                         f'{values[i]:g}</title></rect>')
            base += values[i]
        if i % every == 0:
            parts.append(f'<text x="{x + (slot - gap) / 2:.1f}" y="{TOP + plot_h + 14}" text-anchor="middle">'
                         f'{html.escape(str(label))}</text>')
    if len(series) > 1:
        x = LEFT + 4
        for name, colour, _ in series:
            parts.append(f'<rect x="{x}" y="{TOP - 18}" width="10" height="8" fill="{colour}"/>'
                         f'<text x="{x + 13}" y="{TOP - 10}">{html.escape(name)}</text>')
            x += 16 + 7 * len(name)
    parts.append("</svg>")
    return "\n".join(parts)


def histogram(title, values, xlabel, bins=20):
    if not values:
        return bar_chart(title, [], [("runs", "#4c72b0", [])], "runs", xlabel)
    low, high = min(values), max(values)
    if high <= low:
        high = low + 1
    width = (high - low) / bins
    counts = [0] * bins
    for v in values:
        counts[min(int((v - low) / width), bins - 1)] += 1
    labels = [f"{low + i * width:.0f}" for i in range(bins)]
    return bar_chart(title, labels, [("runs", "#4c72b0", counts)], "runs", xlabel)


def charts(runs):
    out = []
    seeds = [r.get("seed", i) for i, r in enumerate(runs)]
    out.append(bar_chart("Distance reached per run", seeds,
                         [("distance", "#4c72b0", [r.get("distance", 0) for r in runs])], "distance", "seed"))
    out.append(histogram("How long the hero lives", [run_seconds(r) for r in runs], "seconds"))
    survival = stage_survival(runs)
    out.append(bar_chart("Survival by stage (share of runs reaching it)", [k for k, _, _ in survival],
                         [("reached", "#4c72b0", [100 * s for _, _, s in survival])], "% of runs", "stage", 100))
    out.append(histogram("Time to the first boss",
                         [r["first_boss_frame"] / FPS for r in runs if r.get("first_boss_frame", -1) >= 0], "seconds"))
    bosses = boss_table(runs)
    stages = list(bosses)
    out.append(bar_chart("Bosses by stage: killed, left after their phases, or killed the hero", stages,
                         [(OUTCOME_NAMES[o], COLOURS[o], [bosses[s][o] for s in stages]) for o in OUTCOMES],
                         "bosses met", "stage"))
    out.append(histogram("Gold per minute", [per_minute(r, "gold") for r in runs], "gold a minute"))
    out.append(histogram("Score per minute", [per_minute(r, "clearing_score") for r in runs], "score a minute"))
    deaths = death_counts(runs)
    out.append(bar_chart("What the hero died of", [c.replace("_", " ") for c in DEATH_CAUSES],
                         [("runs", "#4c72b0", [deaths[c] for c in DEATH_CAUSES])], "runs", "cause"))
    return out


# ---- the report ------------------------------------------------------------------------------


def write_report(runs, label, out):
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "runs.json"), "w", encoding="utf-8") as f:
        json.dump(runs, f, indent=1)
        f.write("\n")
    first_lines = answers(runs, label)
    body = ["<!doctype html>", '<html lang="en"><head><meta charset="utf-8">',
            f"<title>Zenith Run balance: {html.escape(label)} player</title>",
            "<style>body{font-family:sans-serif;max-width:680px;margin:2em auto;color:#222}"
            "li{margin:.4em 0}svg{display:block;margin:1.5em 0}table{border-collapse:collapse}"
            "td,th{padding:2px 8px;border-bottom:1px solid #ddd;text-align:right}</style></head><body>",
            f"<h1>Balance: {html.escape(label)} player</h1>", "<ul>"]
    body += [f"<li>{html.escape(line)}</li>" for line in first_lines]
    body.append("</ul>")
    bosses = boss_table(runs)
    if bosses:
        body.append("<table><tr><th>stage</th><th>met</th><th>killed</th><th>left</th><th>killed the hero</th>"
                    "<th>median kill time</th></tr>")
        for stage, row in bosses.items():
            kill = f"{statistics.median(row['kill_seconds']):.0f} s" if row["kill_seconds"] else "–"
            body.append(f"<tr><td>{stage}</td><td>{row['met']}</td><td>{row['killed']}</td><td>{row['left']}</td>"
                        f"<td>{row['fighting']}</td><td>{kill}</td></tr>")
        body.append("</table>")
    body += charts(runs)
    body.append('<p>Every run\'s summary: <a href="runs.json">runs.json</a>.</p></body></html>')
    with open(os.path.join(out, "index.html"), "w", encoding="utf-8") as f:
        f.write("\n".join(body) + "\n")
    return first_lines


def main(argv):
    parser = argparse.ArgumentParser(description="Writes a balance report from bot run summaries.")
    parser.add_argument("runs", help="one run summary (JSON) a line")
    parser.add_argument("--out", required=True, help="report folder")
    parser.add_argument("--label", default="fresh", help="name of the player the runs started from")
    args = parser.parse_args(argv)
    try:
        runs = read_runs(args.runs)
    except OSError as error:
        print(f"balance_report: cannot read {args.runs}: {error.strerror}.", file=sys.stderr)
        return 1
    if not runs:
        print(f"balance_report: {args.runs} holds no run summary.", file=sys.stderr)
        return 1
    for line in write_report(runs, args.label, args.out):
        print(line)
    print(f"Report: {os.path.join(args.out, 'index.html')}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
