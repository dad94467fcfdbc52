"""Breakables and outline highlight: glass panes with their shattered versions,
the ball that breaks glass, the mirror with its prop and seesaw, the tank with
its parts, and props whose outline or colour pulses; their sandbox and two levels."""
from scene_kit import obj, comp, ref, asset
from level_kit import common, ground, box, set_edges, GROUND_WIDTH, GROUND_DEPTH

PALETTE = "snow"  # this family's sky and ground (level_kit.PALETTES)


def shape(name, mesh, position, scale, material, rotation=(0, 0, 0), active=True, children=()):
    return obj(name, position=position, rotation=rotation, scale=scale, active=active,
               components=[comp("MeshFilter", mesh=mesh),
                           comp("MeshRenderer", materials=[asset(material)])],
               children=children)


def instance(prefab, name, position, rotation=(0, 0, 0), overrides=None):
    placed = {"prefab": "hazards/" + prefab, "name": name,
              "transform": {"position": list(position), "rotation": list(rotation)}}
    if overrides:
        placed["overrides"] = overrides
    return placed


# ------------------------------------------------------------------ prefabs

def shards(name, columns, rows):
    """A shattered version in the pane's own unit space: loose pieces, slightly
    smaller than their cells, so the cracks show."""
    pieces = []
    for c in range(columns):
        for r in range(rows):
            y = (r + 0.5) / rows - 0.5
            z = (c + 0.5) / columns - 0.5
            pieces.append(obj("Shard%d_%d" % (c, r), position=(0, y, z),
                              rotation=(7 * (c - r), 0, 0),
                              scale=(1, 0.92 / rows, 0.92 / columns), components=[
                comp("BoxCollider"), comp("MeshFilter", mesh="Cube"),
                comp("MeshRenderer", materials=[asset("materials/glass")]),
                comp("Rigidbody", mass=1)]))
    return obj(name, active=False, children=pieces)


def glass_pane():
    """A pane 2 m square in a metal frame; two shattered versions wait inside it,
    and its sound."""
    pane = obj("Pane", position=(0, 1.1, 0), scale=(0.08, 2, 2), components=[
        comp("BoxCollider"), comp("MeshFilter", mesh="Cube"),
        comp("MeshRenderer", materials=[asset("materials/glass")]),
        comp("BreakGlass", BrokenGlassGO=[ref("GlassPane/Pane/ShatteredA"),
                                          ref("GlassPane/Pane/ShatteredB")],
             SoundEmitter=ref("GlassPane/Pane/BreakSound"), ShardMaterial=asset("materials/glass"))],
        children=[shards("ShatteredA", 3, 3), shards("ShatteredB", 4, 2),
                  obj("BreakSound", active=False, components=[
                      comp("AudioSource", clip=asset("sounds/glass_break"), playOnAwake=True)])])
    return obj("GlassPane", children=[
        pane,
        box("Left", (0, 1.1, -1.08), (0.14, 2.2, 0.14), material="materials/metal"),
        box("Right", (0, 1.1, 1.08), (0.14, 2.2, 0.14), material="materials/metal"),
        box("Top", (0, 2.2, 0), (0.14, 0.14, 2.3), material="materials/metal")])


def breaker_ball():
    """A heavy ball held on a ramp until the ragdoll touches it; it slows on every
    pane it hits and breaks those its speed allows."""
    ball = obj("Ball", tag="breaker", position=(-1.6, 1.9, 0), components=[
        comp("SphereCollider", radius=0.5), comp("Rigidbody", mass=12, isKinematic=True),
        comp("MeshFilter", mesh="Sphere"), comp("MeshRenderer", materials=[asset("materials/metal")]),
        comp("GlassBreaker"), comp("Enable_Rigidbody")], scale=(0.7, 0.7, 0.7))
    ramp = box("Ramp", (0, 0.8, 0), (3.6, 0.2, 1.2), material="materials/grey", rotation=(0, 0, -25))
    return obj("BreakerBall", children=[ramp, ball])


def mirror():
    """A tall mirror on a pedestal. Tipped over, it drops the flowerpot it touches
    and arms the seesaw it lands on: from then on the plank strikes like a crate."""
    glass = obj("Mirror", position=(0, 1.45, 0), components=[
        comp("BoxCollider", size=[0.9, 1.8, 0.12]), comp("Rigidbody", mass=15),
        comp("MirrorBroker")], children=[
        shape("Frame", "Cube", (0, 0, 0.02), (1.0, 1.9, 0.1), "materials/yellow"),
        shape("Face", "Cube", (0, 0, -0.04), (0.85, 1.75, 0.04), "materials/mirror")])
    pot = obj("Flowerpot", tag="UseObject", position=(0.95, 2.6, 0), components=[
        comp("BoxCollider", size=[0.45, 0.45, 0.45]),
        comp("Rigidbody", mass=6, isKinematic=True, useGravity=False)], children=[
        shape("Pot", "Cylinder", (0, 0, 0), (0.45, 0.22, 0.45), "materials/red")])
    shelf = box("Bracket", (0.95, 2.3, 0), (0.6, 0.1, 0.5), material="materials/metal")
    seesaw = obj("Seesaw", tag="SeeSaw", position=(2.6, 0.55, 0), components=[
        comp("BoxCollider", size=[3, 0.12, 0.6]), comp("Rigidbody", mass=8)], children=[
        shape("Plank", "Cube", (0, 0, 0), (3, 0.12, 0.6), "materials/blue")])
    pivot = box("Pivot", (2.6, 0.24, 0), (0.3, 0.48, 0.6), material="materials/grey")
    pedestal = box("Pedestal", (0, 0.25, 0), (1.1, 0.5, 0.6), material="materials/grey")
    return obj("MirrorSet", children=[pedestal, glass, shelf, pot, pivot, seesaw])


def tank_part(name, position, size, material="materials/tank_green", mass=40):
    return box(name, position, size, tag="breaker", material=material,
               body={"mass": mass, "isKinematic": True})


def tank():
    """A tank held still; the ragdoll touching its hull lets it and its parts fall apart."""
    hull = obj("Hull", position=(0, 0.8, 0), components=[
        comp("BoxCollider", size=[3.2, 0.9, 1.8]), comp("Rigidbody", mass=400, isKinematic=True),
        comp("collisionOnBreaker")], children=[
        shape("actualTank", "Cube", (0, 0, 0), (3.2, 0.9, 1.8), "materials/tank_green")])
    return obj("Tank", children=[
        hull,
        tank_part("Turret", (-0.2, 1.6, 0), (1.6, 0.7, 1.3)),
        tank_part("Gun", (1.5, 1.65, 0), (1.9, 0.18, 0.18), material="materials/metal", mass=15),
        tank_part("TrackL", (0, 0.3, -1.0), (3.4, 0.6, 0.35), material="materials/metal"),
        tank_part("TrackR", (0, 0.3, 1.0), (3.4, 0.6, 0.35), material="materials/metal"),
        tank_part("Hatch", (-0.4, 2.0, 0), (0.6, 0.12, 0.6), mass=5)])


TANK_PARTS = ["Turret", "Gun", "TrackL", "TrackR", "Hatch"]


def outline_crate():
    """A crate whose outline pulses between its own colour and bright cyan."""
    return obj("OutlineCrate", tag="breaker", components=[
        comp("BoxCollider"), comp("MeshFilter", mesh="Cube"),
        comp("MeshRenderer", materials=[asset("materials/outline_pulse")]),
        comp("OnlyOutline", material=asset("materials/outline_pulse"),
             targetColor=[0.2, 1, 1, 1], changeSpeed=2)])


def glow_lamp():
    """A beacon whose colour pulses from orange to red and back."""
    return obj("GlowLamp", children=[
        box("Stand", (0, 0.6, 0), (0.2, 1.2, 0.2), material="materials/metal"),
        obj("Bulb", position=(0, 1.4, 0), scale=(0.5, 0.5, 0.5), components=[
            comp("MeshFilter", mesh="Sphere"),
            comp("MeshRenderer", materials=[asset("materials/pulse_glow")]),
            comp("OutlineController", material=asset("materials/pulse_glow"),
                 initialColor=[1, 0.55, 0.1, 1], targetColor=[1, 0.05, 0.05, 1], changeSpeed=1.5)])])


PREFABS = {
    "hazards/glass_pane": glass_pane(),
    "hazards/breaker_ball": breaker_ball(),
    "hazards/mirror": mirror(),
    "hazards/tank": tank(),
    "hazards/outline_crate": outline_crate(),
    "hazards/glow_lamp": glow_lamp(),
}


# ------------------------------------------------------------------ scenes

def with_tank_parts(objects, tank_name):
    """The level controller lists the tank's parts, for the tank to release."""
    for o in objects:
        if o.get("name") == "Level":
            for c in o["components"]:
                if c["type"] == "LevelManager":
                    c["fields"]["partsToEffectTankLevel"] = [
                        ref(tank_name + "/" + p) for p in TANK_PARTS]
    return objects


def floor():
    return [ground("Ground", 0, 0, 80, palette=PALETTE)] + set_edges(GROUND_WIDTH, GROUND_DEPTH)


def pane(name, x, z=0, tap=False):
    """A pane across the set, its face toward the camera."""
    overrides = {"Pane": {"components": {"BreakGlass": {"BreakByClick": True}}}} if tap else None
    return [instance("glass_pane", name, (x, 0, z), rotation=(0, 90, 0), overrides=overrides)]


def sandbox():
    objects = common((0, 4, -14), (0, 0, 0), "new", palette=PALETTE) + floor() + [
        *pane("GlassPane", -4, 2), *pane("TapPane", 4, 2, tap=True),
        instance("breaker_ball", "BreakerBall", (-8, 0, 2)),
        instance("mirror", "MirrorSet", (7, 0, 0)),
        instance("tank", "Tank", (-11, 0, 0)),
        instance("outline_crate", "OutlineCrate", (2, 0.5, -1)),
        instance("glow_lamp", "GlowLamp", (-2, 0, 1)),
    ]
    return with_tank_parts(objects, "Tank")


def level_glass(style):
    """The glass hall: panes along the back, a ball on its ramp ready to roll
    through one, and a mirror over a seesaw."""
    return common((0, 3, -11), (0, 0, 0), style, palette=PALETTE) + floor() + [
        *pane("PaneLeft", -3.5, 2.2), *pane("PaneRight", 3.5, 2.2, tap=True),
        instance("breaker_ball", "BreakerBall", (-6.5, 0, 2.2)),
        instance("mirror", "MirrorSet", (5, 0, 0)),
        instance("glow_lamp", "GlowLamp", (-6, 0, -1)),
    ]


def level_tank(style):
    """The tank yard: a tank that falls apart at a touch, glowing crates, a pane."""
    objects = common((0, 3, -11), (-2, 0, 0), style, palette=PALETTE) + floor() + [
        instance("tank", "Tank", (4, 0, 0.5)),
        instance("outline_crate", "OutlineCrate", (-6, 0.5, 0)),
        instance("outline_crate", "OutlineCrate2", (-6, 1.5, 0)),
        *pane("Pane", -9, 1.5),
    ]
    return with_tank_parts(objects, "Tank")


LEVELS = {12: level_glass, 22: level_tank}
SCENES = {"sandbox_breakables": sandbox}
