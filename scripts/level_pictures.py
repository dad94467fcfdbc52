#!/usr/bin/env python3
"""Draws a thumbnail of each level of the cycle (software renderer, off-screen)
into docs/images/levels/levelNNN.png, lets the autoplay bot play the same
levels headless for its win times in game seconds, and rewrites the level table
of docs/levels.md with both.

The table's "Set" and "Ragdoll" cells are kept from the table itself: a new
level gets its row by adding one line there, `| `levelNNN.json` | what the set
is | new |`, and running this script fills in its picture and bot time. Rows of
levels not drawn in this run keep their cells; a row about other scene files
stays while one of them does.

Usage: scripts/level_pictures.py [--build DIR] [FIRST [LAST]]   (default: every level)
"""
import argparse
import json
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DOC = os.path.join(ROOT, "docs", "levels.md")
PICTURES = os.path.join(ROOT, "docs", "images", "levels")
HEADER = ["File", "Set", "Ragdoll", "Picture", "Bot"]
THUMBNAIL = "320x180"
FRAMES = 90  # the set has settled and the camera found the ragdoll
OLD_RIG_LEVELS = 10  # the switcher's rule: the old rig plays the first ten


def cycle_levels():
    with open(os.path.join(ROOT, "content", "scenes", "build.json")) as f:
        return [s for s in json.load(f)["scenes"] if re.fullmatch(r"level\d{3}", s)]


def run(args, **kw):
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", **kw.pop("env", {}))
    return subprocess.run(args, env=env, capture_output=True, text=True, **kw)


def draw(ragfling, level, data):
    out = os.path.join(PICTURES, level + ".png")
    r = run([ragfling, "--level", level, "--frames", str(FRAMES), "--screenshot", out,
             "--window", THUMBNAIL, "--data-dir", os.path.join(data, "shot", level)],
            env={"SDL_VIDEODRIVER": "offscreen", "LIBGL_ALWAYS_SOFTWARE": "1"})
    if r.returncode != 0:
        sys.exit(f"level_pictures: drawing {level} failed:\n{r.stdout}{r.stderr}")
    print("wrote " + os.path.relpath(out, ROOT))


def bot_times(ragfling, levels, data):
    """The bot's line for each level, played in turn from the first: "4.20 s" or "not won"."""
    r = run([ragfling, "--headless", "--autoplay", "--level", levels[0],
             "--levels", str(len(levels)), "--data-dir", os.path.join(data, "bot")])
    times = {}
    for line in r.stdout.splitlines():
        m = re.fullmatch(r"(level\d{3}): (won in ([\d.]+) s|.*)", line)
        if m:
            times[m.group(1)] = m.group(3) + " s" if m.group(3) else "not won"
            print(line)
    for level in levels:
        times.setdefault(level, "not played")
    return times


def cells(line):
    return [c.strip() for c in line.strip().strip("|").split("|")]


def row(values):
    return "| " + " | ".join(values) + " |"


def level_of(file_cell):
    m = re.fullmatch(r"`(level\d{3})\.json`", file_cell)
    return m.group(1) if m else None


def rewrite_table(levels, drawn, times):
    with open(DOC) as f:
        lines = f.read().split("\n")
    start = next(i for i, l in enumerate(lines) if l.startswith("| File | Set |"))
    end = start + 2
    while end < len(lines) and lines[end].startswith("|"):
        end += 1
    rows, others = {}, []
    for line in lines[start + 2:end]:
        c = (cells(line) + [""] * len(HEADER))[:len(HEADER)]
        level = level_of(c[0])
        if level:
            rows[level] = c
        elif any(os.path.exists(os.path.join(ROOT, "content", "scenes", f))
                 for f in re.findall(r"`([^`]+\.json)`", c[0])):
            others.append(c)  # rows about other scene files stay while the files do
    table = [row(HEADER), "|" + "---|" * len(HEADER)]
    for n, level in enumerate(levels, 1):
        c = rows.get(level)
        if c is None:
            if level not in drawn:
                continue
            print(f"level_pictures: {level} has no row in docs/levels.md; add what its set is")
            c = [f"`{level}.json`", "", "", "", ""]
        c[2] = "old" if n <= OLD_RIG_LEVELS else "new"
        if level in drawn:
            c[3] = f"![{level}](images/levels/{level}.png)"
            c[4] = times[level]
        table.append(row(c))
    table += [row(c) for c in others]
    lines[start:end] = table
    with open(DOC, "w") as f:
        f.write("\n".join(lines))
    print("wrote " + os.path.relpath(DOC, ROOT))


def main():
    p = argparse.ArgumentParser(description="Level thumbnails, bot times and the table of docs/levels.md.")
    p.add_argument("--build", default=os.path.join(ROOT, "build"), help="build folder (default build/)")
    p.add_argument("first", nargs="?", type=int, default=1, help="first level number (default 1)")
    p.add_argument("last", nargs="?", type=int, help="last level number (default the last)")
    a = p.parse_args()
    levels = cycle_levels()
    last = a.last or len(levels)
    if not 1 <= a.first <= last <= len(levels):
        sys.exit(f"level_pictures: levels {a.first} to {last}: the cycle has levels 1 to {len(levels)}")
    subprocess.run(["cmake", "--build", a.build, "--target", "ragfling"], check=True,
                   stdout=subprocess.DEVNULL)
    ragfling = os.path.join(a.build, "app", "ragfling")
    chosen = levels[a.first - 1:last]
    os.makedirs(PICTURES, exist_ok=True)
    with tempfile.TemporaryDirectory() as data:
        for level in chosen:
            draw(ragfling, level, data)
        times = bot_times(ragfling, chosen, data)
    rewrite_table(levels, set(chosen), times)


if __name__ == "__main__":
    main()
