"""Writes the level scenes into a content folder (by default the repository's
content/): the first three sets (scenes/level001..003.json), every level,
sandbox scene and prefab of the hazard families (the modules in families/),
and the build list (scenes/build.json); a level no module builds is an error.
Every level: a LevelManager, a ragdoll switcher with both
models, the drag controller inside the character rig, ground tagged "ground",
a camera tagged "MainCamera"."""
import importlib
import os
import pkgutil
import sys
from scene_kit import obj, comp, rect, content_dir, write_json, write_scene
from level_kit import (common, ground, box, crate, set_edges, with_tutorial, GROUND_WIDTH,
                       GROUND_DEPTH)

FAMILIES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "families")
# From this level on the cycle uses the new ragdoll.
FIRST_NEW = 11

def level_drop(style):
    """A tall platform over open ground: shove the ragdoll off and make it land hard."""
    return common((0, 3, -10), (-4, 5, 0), style) + [
        ground("Ground", 0, 0, 80),
        box("Platform", (-4, 2.5, 0), (3, 5, 3), material="materials/blue"),
        crate("Crate", (4, 0.5, 0)),
    ] + set_edges(GROUND_WIDTH, GROUND_DEPTH)


def level_pit(style):
    """Two ledges with a pit between them and crates at its bottom. The ledges reach
    down to the pit's floor, so nothing slides out under them."""
    return common((0, 2, -10), (-5, 0, 0), style) + [
        ground("GroundLeft", -21, 0, 38, height=4),
        ground("GroundRight", 21, 0, 38, height=4),
        ground("PitFloor", 0, -3, 4),
        crate("PitCrate", (0.6, -2.5, 0)),
        crate("LedgeCrate", (5, 0.5, 0)),
    ] + set_edges(GROUND_WIDTH, GROUND_DEPTH)


def level_tower(style):
    """A narrow tower: the ragdoll stands on top, crates wait below."""
    return common((0, 4, -11), (3, 7, 0), style) + [
        ground("Ground", 0, 0, 80),
        box("Tower", (3, 3.5, 0), (1.6, 7, 1.6), material="materials/blue"),
        crate("CrateA", (-2, 0.5, 0)),
        crate("CrateB", (-2, 1.5, 0)),
        crate("CrateC", (-4, 0.5, 0)),
    ] + set_edges(GROUND_WIDTH, GROUND_DEPTH)


SETS = [level_drop, level_pit, level_tower]


def families():
    """Each family module's LEVELS ({index: make(style)}), SCENES ({name: make()})
    and PREFABS ({"hazards/NAME": object}); any of them may be missing."""
    sys.path.insert(0, FAMILIES)
    sys.dont_write_bytecode = True
    for info in sorted(pkgutil.iter_modules([FAMILIES]), key=lambda m: m.name):
        yield info.name, importlib.import_module(info.name)


def main():
    content = content_dir()
    for i, make in enumerate(SETS, start=1):
        objects = make("old")
        write_scene(content, "level%03d" % i, with_tutorial(objects) if i == 1 else objects)

    owners = {i: "make_levels" for i in range(1, len(SETS) + 1)}
    for name, module in families():
        for index, make in sorted(getattr(module, "LEVELS", {}).items()):
            if index in owners:
                sys.exit("level%03d is built by both %s and %s" % (index, owners[index], name))
            owners[index] = name
            write_scene(content, "level%03d" % index, make("new" if index >= FIRST_NEW else "old"))
        for scene, make in sorted(getattr(module, "SCENES", {}).items()):
            write_scene(content, scene, make())
        for prefab, root in sorted(getattr(module, "PREFABS", {}).items()):
            write_json(content, os.path.join("prefabs", prefab + ".json"), {"root": root}, indent=1)

    # The cycle: every level has a file of its own.
    missing = [n for n in range(len(SETS) + 1, 52) if n not in owners]
    if missing:
        sys.exit("no family module builds level%03d" % missing[0])
    names = ["boot"] + ["level%03d" % n for n in range(1, 52)]
    write_json(content, os.path.join("scenes", "build.json"), {"scenes": names}, indent=2)


if __name__ == "__main__":
    main()
