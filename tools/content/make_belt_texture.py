"""Writes textures/belt_stripes.png into a content folder (by default the
repository's content/): the treadmill belt's ribs, dark rubber with lighter
bands across it, so a scrolling offset reads as the belt moving."""
import os
import struct
import zlib
from scene_kit import content_dir

SIZE = 16


def pixel(y):
    return (150, 150, 140) if y % 8 < 2 else (48, 48, 52)


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xffffffff)
    raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def main():
    path = os.path.join(content_dir(), "textures", "belt_stripes.png")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png(SIZE, SIZE, [[pixel(y)] * SIZE for y in range(SIZE)]))
    print("wrote", os.path.relpath(path))


if __name__ == "__main__":
    main()
