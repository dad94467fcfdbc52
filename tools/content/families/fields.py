"""Force fields: fans (rays and volume), the simple tornado, the funnel, the
magnet, the treadmill, the constant pusher and the barrel stack; the wind
tunnel (level007), the twister (level017) and sandbox_fields."""
from scene_kit import obj, comp, ref, asset, sound
from level_kit import common, ground, box, crate, set_edges, GROUND_WIDTH, GROUND_DEPTH
from fields_shapes import shape, spinner, emitter, trigger_box

PALETTE = "meadow"  # this family's sky and ground (level_kit.PALETTES)


def fan_body(blade_material="materials/metal"):
    """Stand, housing and spinning blades; the fan blows along its +z from its origin,
    which sits just in front of the blades, so its own parts never meet its rays."""
    blades = [shape("Blade%d" % i, "Cube", rotation=(0, 0, 60 * i), position=(0, 0, 0),
                    scale=(0.18, 1.1, 0.04), material=blade_material) for i in range(3)]
    return [
        shape("Stand", "Cylinder", position=(0, -1.0, -0.35), scale=(0.12, 0.55, 0.12),
              material="materials/dark"),
        shape("Foot", "Cube", position=(0, -1.55, -0.35), scale=(0.9, 0.1, 0.6),
              material="materials/dark"),
        shape("Housing", "Cylinder", position=(0, 0, -0.35), rotation=(90, 0, 0),
              scale=(1.35, 0.12, 1.35), material="materials/dark"),
        shape("Hub", "Sphere", position=(0, 0, -0.25), scale=(0.25, 0.25, 0.25),
              material="materials/metal"),
        spinner("Blades", (0, 0, 360), 0.35, blades, position=(0, 0, -0.22)),
        # Air streaks, blown along the fan's forward axis (a cone opens around the
        # emitter's up axis, turned forward here).
        emitter("Streaks", "air", position=(0, 0, 0.05), rotation=(90, 0, 0)),
    ]


def ray_fan():
    return obj("RayFan", components=[comp("fan")],
               children=fan_body() + [sound("Hum", "fan_hum", volume=0.3, loop=True)])


def volume_fan(length=8, width=3, height=3):
    return obj("VolumeFan", layer=2, components=[
        trigger_box((width, height, length), center=(0, 0, length / 2)),
        comp("fan_trigger")],
        children=fan_body("materials/blue") + [sound("Hum", "fan_hum", volume=0.3, loop=True)])


def swirl(height, top_width, material="materials/wind", rate=45):
    """Rings widening upward and a particle column, all turning about the vertical."""
    rings = [shape("Ring%d" % i, "Cylinder", position=(0, height * (i + 0.5) / 5, 0),
                   scale=(top_width * (0.25 + 0.75 * (i + 1) / 5), height / 12,
                          top_width * (0.25 + 0.75 * (i + 1) / 5)), material=material)
             for i in range(5)]
    return spinner("Swirl", (0, 360, 0), 0.8, rings + [
        emitter("Dust", "swirl", rateOverTime=rate, shapeRadius=top_width * 0.15)])


def simple_tornado():
    return obj("Tornado", components=[comp("TornadoScript")], children=[
        swirl(4, 2.2), sound("Wind", "tornado_wind", volume=0.35, loop=True)])


def funnel(volume_radius=4, max_distance=3):
    """The funnel's catch volume is wider than maxDistance: a body flung out to its
    edge is pulled back before it can leave."""
    return obj("Funnel", layer=2, components=[
        comp("SphereCollider", isTrigger=True, radius=volume_radius),
        comp("Rigidbody", isKinematic=True, mass=100),
        comp("SC_Tornado", maxDistance=max_distance)],
        children=[obj("Column", position=(0, -volume_radius / 2, 0),
                      children=[swirl(volume_radius * 2, 3.2, rate=70)]),
                  sound("Wind", "tornado_wind", volume=0.4, loop=True)])


def magnet(active=True, radius=5, position=(0, 0, 0), rotation=(0, 0, 0)):
    return obj("Magnet", active=active, position=position, rotation=rotation, components=[comp("magnetForce", magnetRadius=radius)],
               children=[
                   shape("Bend", "Cylinder", position=(0, 0.45, 0), rotation=(0, 0, 90),
                         scale=(0.35, 0.5, 0.35), material="materials/red"),
                   shape("LeftArm", "Cube", position=(-0.4, 0, 0), scale=(0.3, 0.9, 0.3),
                         material="materials/red"),
                   shape("RightArm", "Cube", position=(0.4, 0, 0), scale=(0.3, 0.9, 0.3),
                         material="materials/red"),
                   shape("LeftPole", "Cube", position=(-0.4, -0.55, 0), scale=(0.31, 0.2, 0.31),
                         material="materials/metal"),
                   shape("RightPole", "Cube", position=(0.4, -0.55, 0), scale=(0.31, 0.2, 0.31),
                         material="materials/metal"),
               ])


def treadmill():
    """A belt with a trigger above it; the magnet at its far end waits switched off."""
    return obj("Treadmill", components=[
        trigger_box((4, 0.6, 1.6), center=(0, 0.5, 0)),
        comp("Treadmill", treadmillMaterial=asset("materials/belt"), magnetForce=ref("Treadmill/Magnet"))],
        children=[
            obj("Belt", scale=(4, 0.2, 1.4), components=[
                comp("BoxCollider"), comp("MeshFilter", mesh="Cube"),
                comp("MeshRenderer", materials=[asset("materials/belt")])]),
            shape("RollerFront", "Cylinder", position=(2, 0, 0), rotation=(90, 0, 0),
                  scale=(0.25, 0.72, 0.25), material="materials/metal"),
            shape("RollerBack", "Cylinder", position=(-2, 0, 0), rotation=(90, 0, 0),
                  scale=(0.25, 0.72, 0.25), material="materials/metal"),
            magnet(active=False, radius=4, position=(2.6, 1.4, 0), rotation=(0, 0, 90)),
        ])


def constant_pusher(force=300, direction=(1, 0, 0)):
    return obj("Pusher", tag="pusher", scale=(1, 1, 1.4), components=[
        comp("BoxCollider"), comp("MeshFilter", mesh="Cube"),
        comp("MeshRenderer", materials=[asset("materials/yellow")]),
        comp("Rigidbody", mass=60, drag=1, constraints=112),
        comp("ConstantForce"),
        comp("applyconstantforce", forceMagnitude=force, forceDirection=list(direction))])


def barrel_stack(force=900):
    barrels = []
    for row, (count, y) in enumerate([(3, 0.55), (2, 1.55), (1, 2.55)]):
        for i in range(count):
            x = (i - (count - 1) / 2) * 0.95
            barrels.append(obj("Barrel%d%d" % (row, i), position=(x, y, 0), components=[
                comp("BoxCollider", size=[1, 2, 1]),
                comp("MeshFilter", mesh="Cylinder"),
                comp("MeshRenderer", materials=[asset("materials/red")]),
                comp("Rigidbody", mass=15)], scale=(0.85, 0.5, 0.85)))
    return obj("BarrelStack", components=[
        comp("BoxCollider", size=[3.2, 0.1, 1.2]),
        comp("MeshFilter", mesh="Cube"),
        comp("MeshRenderer", materials=[asset("materials/dark")]),
        comp("ApplyForce", barrels=ref("BarrelStack/Barrels"), applyForce=force)],
        children=[obj("Barrels", children=barrels)])


def at(prefab, position, rotation=(0, 0, 0), overrides=None):
    inst = {"prefab": "hazards/" + prefab,
            "transform": {"position": list(position), "rotation": list(rotation), "scale": [1, 1, 1]}}
    if overrides:
        inst["overrides"] = overrides
    return inst


def beach_ball(name, position):
    """Light balls the ray fan blows: the fan pushes only what is tagged "BodyPart"."""
    return obj(name, tag="BodyPart", position=position, scale=(0.6, 0.6, 0.6), components=[
        comp("SphereCollider"), comp("MeshFilter", mesh="Sphere"),
        comp("MeshRenderer", materials=[asset("materials/yellow")]),
        comp("Rigidbody", mass=0.5)])


def wind_tunnel(style):
    """A volume fan blows across the floor toward a wall of crates; a ray fan rolls
    balls at the ragdoll from the other side."""
    return common((0, 3, -11), (-1, 0, 0), style, palette=PALETTE) + [
        ground("Ground", 0, 0, 80, palette=PALETTE),
        at("fan_volume", (-7, 1.6, 0), (0, 90, 0),
           {"": {"components": {"BoxCollider": {"size": [3, 3.2, 14], "center": [0, 0, 7]},
                                "fan_trigger": {"forceStrength": 1500}}}}),
        at("fan_ray", (8, 1.6, 1), (0, -90, 0)),
        beach_ball("BallA", (5, 0.3, 1)),
        beach_ball("BallB", (4, 0.3, 0)),
        crate("CrateA", (5, 0.5, -1.5)),
        crate("CrateB", (5, 1.5, -1.5)),
        crate("CrateC", (6.5, 0.5, -1.5)),
    ] + set_edges(GROUND_WIDTH, GROUND_DEPTH)


def twister(style):
    """The ragdoll stands beside a funnel that catches and swirls it; a simple
    tornado lifts the crates beyond."""
    return common((0, 3.5, -12), (-3, 0, 0), style, palette=PALETTE) + [
        ground("Ground", 0, 0, 80, palette=PALETTE),
        at("tornado_funnel", (0, 3, 0)),
        at("tornado", (6, 0, 1)),
        crate("CrateA", (6, 0.5, 1), kinematic=False),
        crate("CrateB", (-6, 0.5, 0)),
        crate("CrateC", (-6, 1.5, 0)),
    ] + set_edges(GROUND_WIDTH, GROUND_DEPTH)


def sandbox():
    """Every force field side by side along the floor, the ragdoll in the middle."""
    return common((0, 4, -14), (0, 0, 0), "new", palette=PALETTE) + [
        ground("Ground", 0, 0, 80, palette=PALETTE),
        at("fan_ray", (-13, 1.6, 2), (0, 90, 0)),
        beach_ball("Ball", (-10, 0.3, 2)),
        at("fan_volume", (-13, 1.6, -2), (0, 90, 0)),
        at("tornado", (-5, 0, 1)),
        crate("LiftedCrate", (-5, 0.5, 1), kinematic=False),
        at("tornado_funnel", (5, 3, 0)),
        at("magnet", (9, 3, 0)),
        at("treadmill", (13, 0.1, 0)),
        at("constant_pusher", (-8, 0.5, -2.5)),
        at("barrel_stack", (17, 0.05, 0)),
    ] + set_edges(GROUND_WIDTH, GROUND_DEPTH)


LEVELS = {7: wind_tunnel, 17: twister}
SCENES = {"sandbox_fields": sandbox}
PREFABS = {
    "hazards/fan_ray": ray_fan(),
    "hazards/fan_volume": volume_fan(),
    "hazards/tornado": simple_tornado(),
    "hazards/tornado_funnel": funnel(),
    "hazards/magnet": magnet(),
    "hazards/treadmill": treadmill(),
    "hazards/constant_pusher": constant_pusher(),
    "hazards/barrel_stack": barrel_stack(),
}
