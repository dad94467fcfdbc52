"""Writes textures/ground_tiles.png into a content folder (by default the
repository's content/): four light tiles of slightly different shades with soft
darker joints, a grey the ground's material colour tints. Laid one tile a metre,
it shows how far away the floor is and how fast the camera moves over it."""
import os
import random
from make_belt_texture import png
from scene_kit import content_dir

TILE = 64     # pixels per tile; the picture holds 2 x 2 tiles
JOINT = 2.5   # pixels from a tile's edge the joint darkens over
SHADES = [[1.0, 0.94], [0.95, 0.99]]


def value(x, y, rng):
    tx, ty = x // TILE, y // TILE
    u, v = x % TILE + 0.5, y % TILE + 0.5
    edge = min(u, v, TILE - u, TILE - v)
    joint = min(edge / JOINT, 1.0)
    shade = SHADES[ty][tx] * (0.86 + 0.14 * joint) * (1 + rng.uniform(-0.015, 0.015))
    return max(0, min(255, round(236 * shade)))


def main():
    rng = random.Random(19)  # the same picture every run
    size = 2 * TILE
    rows = []
    for y in range(size):
        rows.append([(g, g, g) for g in (value(x, y, rng) for x in range(size))])
    path = os.path.join(content_dir(), "textures", "ground_tiles.png")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png(size, size, rows))
    print("wrote", os.path.relpath(path))


if __name__ == "__main__":
    main()
