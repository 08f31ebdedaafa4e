#!/usr/bin/env python3
"""Sets the JSON tables of bench/compare.sh side by side, one column pair per file.

    python3 bench/side_by_side.py before.json after.json [...]

Each file gives, per measure, the wall ratio with its spread and the CPU
ratio against the same floor, and for a measure of memory (its goal is of
peaks) the peak ratio first; the goal column is the first file's.
"""
import json
import sys


def main(paths):
    if not paths:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    tables = []
    for path in paths:
        with open(path, encoding="utf-8") as f:
            tables.append(json.load(f))
    rows = {}
    order = []
    for column, table in enumerate(tables):
        for m in table["measures"]:
            key = (m["measure"], m["floor"])
            goal_of = m.get("goal_of", "wall")
            if key not in rows:
                rows[key] = {"goal": m["goal"], "goal_of": goal_of, "cells": [""] * len(tables)}
                order.append(key)
            lo, hi = m["spread"]
            cell = f'{m["ratio"]:.2f}x ({lo:.2f}–{hi:.2f}), CPU {m["cpu_ratio"]:.2f}x'
            if goal_of == "peak":
                cell = f'peak {m["peak_ratio"]:.2f}x ({m["subject_peak_mib"]:.0f} MiB), ' + cell
            rows[key]["cells"][column] = cell
    labels = [t.get("label") or p for t, p in zip(tables, paths)]
    print("| measure | floor | goal | " + " | ".join(labels) + " |")
    print("| --- | --- | --- | " + " | ".join("---" for _ in labels) + " |")
    for key in order:
        row = rows[key]
        goal = f'≤ {row["goal"]:.2f}x {row["goal_of"]}' if row["goal"] is not None else ""
        print(f"| {key[0]} | {key[1]} | {goal} | " + " | ".join(row["cells"]) + " |")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
