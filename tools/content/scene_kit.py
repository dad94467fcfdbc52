"""Small helpers for writing scene files from Python: the project's stand-in
for a scene editor. Each make_*.py script writes one or more files into a
content folder (the first argument; by default the repository's content/);
run them again after changing them and commit both."""
import argparse
import json
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))


def content_dir():
    """The content folder named on the command line, or the repository's."""
    parser = argparse.ArgumentParser(description=sys.modules["__main__"].__doc__)
    parser.add_argument("content", nargs="?", default=os.path.join(ROOT, "content"),
                        help="the content folder to write into (default: %(default)s)")
    return parser.parse_args().content


def obj(name, components=(), children=(), tag="Untagged", layer=0, active=True,
        position=(0, 0, 0), rotation=(0, 0, 0), scale=(1, 1, 1)):
    return {"name": name, "tag": tag, "layer": layer, "active": active,
            "transform": {"position": list(position), "rotation": list(rotation),
                          "scale": list(scale)},
            "components": list(components), "children": list(children)}


def comp(type_name, enabled=True, **fields):
    c = {"type": type_name, "fields": fields}
    if not enabled:
        c["enabled"] = False
    return c


def ref(path, component=None):
    r = {"ref": path}
    if component:
        r["component"] = component
    return r


def asset(path):
    return {"asset": path}


def rect(anchor=(0.5, 0.5), pivot=(0.5, 0.5), pos=(0, 0), size=(100, 100), stretch=False):
    if stretch:
        return comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], pivot=[0.5, 0.5],
                    anchoredPosition=[0, 0], sizeDelta=[0, 0])
    return comp("RectTransform", anchorMin=list(anchor), anchorMax=list(anchor),
                pivot=list(pivot), anchoredPosition=list(pos), sizeDelta=list(size))


def label(name, text, size=(400, 80), font=36, anchor=(0.5, 0.5), pivot=(0.5, 0.5),
          pos=(0, 0), color=(1, 1, 1, 1), active=True, bold=False):
    return obj(name, layer=5, active=active, components=[
        rect(anchor, pivot, pos, size),
        comp("Text", text=text, fontSize=font, alignment="MiddleCenter", color=list(color),
             raycastTarget=False, fontStyle="Bold" if bold else "Normal")])


def button(name, caption, calls, size=(200, 72), anchor=(0.5, 0.5), pivot=(0.5, 0.5),
           pos=(0, 0), color=(0.2, 0.55, 0.9, 1), active=True, font=30):
    return obj(name, layer=5, active=active, components=[
        rect(anchor, pivot, pos, size),
        comp("Image", color=list(color), cornerRadius=16),
        comp("Button", onClick=[{"target": ref(t, c), "op": op} for (t, c, op) in calls]),
        comp("AudioSource", clip=asset("sounds/click"), playOnAwake=False, volume=0.6),
        comp("ClickSound")],
        children=[label("Label", caption, size=size, font=font)])


def sound(name, clip, volume=1.0, loop=False, play=True, position=(0, 0, 0)):
    """An object that plays sounds/CLIP: a loop from when it turns on, or a
    one-shot on cue (play=False)."""
    return obj(name, position=position, components=[comp(
        "AudioSource", clip=asset("sounds/" + clip), volume=volume, loop=loop, playOnAwake=play)])


def write_json(content, relpath, data, indent):
    """Writes content/relpath, making its folder if need be."""
    path = os.path.join(content, relpath)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=indent)
        f.write("\n")
    shown = os.path.relpath(path)
    print("wrote", path if shown.startswith("..") else shown)


def write_scene(content, name, objects):
    write_json(content, os.path.join("scenes", name + ".json"), {"objects": objects}, indent=1)
