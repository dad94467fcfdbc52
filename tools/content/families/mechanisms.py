"""Mechanisms and movers: the treadmill with its scrolling belt, the constant
pusher, the barrel stack, the press button with its events, spinners,
resetters, switchers and a jointed stack; their sandbox and two levels."""
import math

from scene_kit import obj, comp, ref, asset, sound
from level_kit import common, ground, box, set_edges, GROUND_WIDTH, GROUND_DEPTH

PALETTE = "workshop"  # this family's sky and ground (level_kit.PALETTES)


def shape(name, mesh, position, scale, material, rotation=(0, 0, 0), tag="Untagged",
          components=(), children=(), active=True):
    """A drawn primitive without a collider of its own."""
    return obj(name, tag=tag, position=position, rotation=rotation, scale=scale, active=active,
               components=[comp("MeshFilter", mesh=mesh),
                           comp("MeshRenderer", materials=[asset(material)]), *components],
               children=children)


def instance(prefab, name, position, rotation=(0, 0, 0), overrides=None):
    placed = {"prefab": "hazards/" + prefab, "name": name,
              "transform": {"position": list(position), "rotation": list(rotation)}}
    if overrides:
        placed["overrides"] = overrides
    return placed


# ------------------------------------------------------------------ prefabs

def treadmill():
    """A belt on two rollers; a ragdoll stepping on it starts the kicker under
    its far end for 1.5 s, a paddle that swats whatever lies there."""
    belt = obj("Belt", position=(0, 0.25, 0), components=[
        comp("BoxCollider", size=[6, 0.3, 2]),
        comp("BoxCollider", size=[6, 1.2, 2], center=[0, 0.75, 0], isTrigger=True),
        comp("Treadmill", treadmillMaterial=asset("materials/treadmill_belt"),
             magnetForce=ref("Treadmill/Kicker"))],
        children=[shape("Surface", "Cube", (0, 0, 0), (6, 0.3, 2), "materials/treadmill_belt")])
    rollers = [shape("Roller" + side, "Cylinder", (x, 0.25, 0), (0.4, 1.05, 0.4),
                     "materials/metal", rotation=(90, 0, 0)) for side, x in (("L", -3), ("R", 3))]
    sign = shape("Arrows", "Cube", (0, 0.05, -1.05), (6, 0.25, 0.05), "materials/arrows_scroll",
                 components=[comp("TextureOffsetController", scrollSpeed=1.5, IsXRotation=True)])
    kicker = obj("Kicker", active=False, position=(3.6, 0.9, 0), components=[
        comp("Rigidbody", isKinematic=True, mass=20),
        comp("rotateFidget", rotationSpeed=-540)],
        children=[box("Paddle", (0, 0, 0.6), (0.25, 0.25, 1.4), tag="breaker",
                      material="materials/yellow")])
    return obj("Treadmill", children=[belt, *rollers, sign, kicker,
                                      sound("Whir", "machine_whir", volume=0.3, loop=True)])


def constant_pusher():
    """A heavy ram on a track, driven along +x by its constant force."""
    ram = obj("Ram", tag="breaker", position=(0, 0.5, 0), components=[
        comp("BoxCollider", size=[1, 1, 1.6]),
        comp("Rigidbody", mass=40, drag=2, constraints=112 + 4 + 8),
        comp("ConstantForce"),
        comp("applyconstantforce", forceMagnitude=400, forceDirection=[1, 0, 0])],
        children=[shape("Body", "Cube", (0, 0, 0), (1, 1, 1.6), "materials/red"),
                  shape("Face", "Cube", (0.55, 0, 0), (0.1, 0.8, 1.4), "materials/metal")])
    track = [shape("Rail" + str(i), "Cube", (3, 0.02, z), (8, 0.04, 0.1), "materials/metal")
             for i, z in enumerate((-0.7, 0.7))]
    return obj("ConstantPusher", children=[ram, *track])


def barrel(name, position):
    """Its origin at its foot, just under the shape, so a burst centred there lifts it."""
    return obj(name, tag="breaker", position=position, components=[
        comp("BoxCollider", size=[0.8, 1, 0.8], center=[0, 0.55, 0]),
        comp("Rigidbody", mass=10),
        comp("ApplyForce", barrels=ref("BarrelStack/Barrels"), applyForce=4000)],
        children=[shape("Drum", "Cylinder", (0, 0.55, 0), (0.8, 0.5, 0.8), "materials/red"),
                  shape("Band", "Cylinder", (0, 0.55, 0), (0.84, 0.06, 0.84), "materials/metal")])


def barrel_stack():
    """Three barrels below, two above, one on top: a ragdoll touching any bursts them all."""
    spots = [(-0.9, 0), (0, 0), (0.9, 0), (-0.45, 1.05), (0.45, 1.05), (0, 2.1)]
    barrels = [barrel("Barrel%d" % i, (x, y, 0)) for i, (x, y) in enumerate(spots)]
    return obj("BarrelStack", children=[obj("Barrels", children=barrels)])


def press_button():
    """A red cap on a grey base; the ragdoll pressing it lets an anvil drop
    from above and lights the lamp."""
    cap = obj("Cap", position=(0, 0.35, 0), components=[
        comp("BoxCollider", size=[0.9, 0.2, 0.9]),
        comp("buttonPress", moveSpeed=2, desiredYvalue=0.15)],
        children=[shape("Top", "Cylinder", (0, 0, 0), (0.9, 0.1, 0.9), "materials/red")])
    anvil = box("Anvil", (0, 7, 0), (1.2, 0.7, 0.8), tag="breaker", material="materials/metal",
                body={"mass": 60})
    anvil["active"] = False
    lamp = shape("Lamp", "Sphere", (1.2, 1.2, 0), (0.3, 0.3, 0.3), "materials/yellow",
                 active=False)
    return obj("PressButton", children=[
        box("Base", (0, 0.12, 0), (1.4, 0.25, 1.4), material="materials/grey"), cap,
        obj("Events", components=[comp("buttonEvents", events=[
            ref("PressButton/Anvil"), ref("PressButton/Lamp")])]),
        anvil, lamp])


def fidget_spinner():
    """A breaker bar turning about its post."""
    bar = obj("Spinner", position=(0, 1.6, 0), components=[
        comp("Rigidbody", isKinematic=True, mass=30), comp("rotateFidget", rotationSpeed=90)],
        children=[box("Arm", (0, 0, 0), (3.2, 0.25, 0.25), tag="breaker", material="materials/yellow")])
    return obj("FidgetSpinner", children=[
        shape("Post", "Cylinder", (0, 0.75, 0), (0.25, 0.75, 0.25), "materials/metal"), bar,
        sound("Whir", "machine_whir", volume=0.25, loop=True)])


def rotor_wings():
    """A rotor: blades spun about the world vertical, the hub tilted a little."""
    blades = [shape("Blade%d" % i, "Cube", (0, 0, 0), (2.6, 0.05, 0.25), "materials/metal",
                    rotation=(0, a, 0)) for i, a in enumerate((0, 90))]
    return obj("RotorWings", children=[
        shape("Mast", "Cylinder", (0, 1, 0), (0.15, 1, 0.15), "materials/grey"),
        obj("Rotor", position=(0, 2.05, 0), rotation=(5, 0, 0),
            components=[comp("rotateWings", rotationSpeed=500)], children=blades),
        sound("Chop", "rotor_chop", volume=0.3, loop=True)])


def saucer_points():
    """An eight-sided saucer: a wide rim and a narrower top and bottom."""
    ring = lambda r, y: [[round(r * math.cos(a * math.pi / 4), 4), y,
                          round(r * math.sin(a * math.pi / 4), 4)] for a in range(8)]
    return ring(1.2, 0) + ring(0.5, 0.35) + ring(0.5, -0.25)


def spaceship():
    """A saucer whose two spins take turns; a breaker hitting it blows it up and
    breaks any ragdoll part near it."""
    hull = saucer_points()
    return obj("Spaceship", components=[
        comp("MeshCollider", points=hull),
        comp("Rigidbody", isKinematic=True, mass=50),
        comp("MeshFilter", convexPoints=hull),
        comp("MeshRenderer", materials=[asset("materials/metal")]),
        comp("RotateObj", rotateSpeed=60, rotDir=[0, 1, 0]),
        comp("RotateObj", rotateSpeed=25, rotDir=[0, 0, 1]),
        comp("spaceshipRotator"),
        comp("destroySpaceship", ragdollKiller=ref("Spaceship/Killer"),
             exhaust=ref("Spaceship/Exhaust"), blastParticles=ref("Spaceship/Blast"))],
        children=[
        shape("Dome", "Sphere", (0, 0.3, 0), (0.8, 0.5, 0.8), "materials/glass"),
        obj("Exhaust", position=(0, -0.4, 0), components=[comp("ParticleSystem", preset="fire")]),
        obj("Blast", active=False, components=[comp("ParticleSystem", preset="explosion")]),
        obj("Killer", tag="TankBreaker", active=False, components=[
            comp("SphereCollider", radius=2.5, isTrigger=True)])])


def boulder_reset():
    """A boulder that rolls off and is put back every 6 s; its origin at its foot,
    as the reset pose lies on the floor."""
    return obj("Boulder", components=[
        comp("SphereCollider", radius=0.5, center=[0, 0.5, 0]), comp("Rigidbody", mass=30),
        comp("ResetGameObject")],
        children=[shape("Rock", "Sphere", (0, 0.5, 0), (1, 1, 1), "materials/grey")])


def cart_reset():
    """A cart that drives its own way and is sent back to its start every 10 s."""
    return obj("Cart", tag="breaker", components=[comp("BoxCollider", size=[1.6, 0.8, 2.4], center=[0, 0.4, 0]),
                           comp("Rigidbody", isKinematic=True, mass=200),
                           comp("resetGameObject2", moveSpeed=5, moveDirection=[0, 0, 1])],
               children=[shape("Body", "Cube", (0, 0.4, 0), (1.6, 0.8, 2.4), "materials/blue")])


def moving_wall():
    """A wall sliding to and fro on a tween; its switch board stops it and lights
    a warning lamp 1.5 s later (real time), and puts out the go light."""
    wall = box("Wall", (0, 1, 0), (0.4, 2, 2), tag="breaker", material="materials/blue")
    wall["components"].append(comp("TweenAnimation", endValue=[0, 0, 3], isRelative=True,
                                   duration=1.5, loops=-1, loopType="yoyo", ease="inOutSine"))
    stop = obj("Stop", active=False, components=[
        comp("StopObstacle", dotweenObjectAnim=ref("MovingWall/Wall")),
        comp("TurnOnOffOnEnableDisable", object_=ref("MovingWall/Warning"), useOnEnable=True,
             onEnableState=True, useDelay=True, delayTime=1500),
        comp("OnEnableObject", Object=ref("MovingWall/Go")),
        comp("deactivateGameobject", toDeActivate=ref("MovingWall/Warning"))])
    return obj("MovingWall", children=[
        wall, stop,
        shape("Go", "Sphere", (0, 2.6, -1.4), (0.3, 0.3, 0.3), "materials/ground"),
        shape("Warning", "Sphere", (0, 2.6, -1.4), (0.32, 0.32, 0.32), "materials/red",
              active=False)])


def jointed_stack():
    """Crates glued into a tower; the joints low down hold far more than the top ones."""
    crates = []
    for row in range(4):
        for col in range(3 - row % 2):
            x = (col - (2 - row % 2) / 2) * 1.0
            crates.append(box("Crate%d_%d" % (row, col), (x, 0.5 + row, 0), (0.98, 0.98, 0.98),
                              tag="breaker", material="materials/yellow" if row % 2 else "materials/red",
                              body={"mass": 5}))
    return obj("JointedStack", components=[comp("TheJointening")], children=crates)


def falling_shelf():
    """Planks held still until a scene event lets them fall, and a ramp that
    wakes at the ragdoll's touch and ignores the shelf's frame."""
    planks = [box("Plank%d" % i, (i * 1.1 - 1.1, 3, 0), (1, 0.15, 1), tag="breaker",
                  material="materials/yellow", body={"mass": 8, "isKinematic": True})
              for i in range(3)]
    ramp = box("Ramp", (0, 1.2, 1.8), (2.5, 0.2, 1), tag="breaker", material="materials/red",
               body={"mass": 10, "isKinematic": True}, rotation=(0, 0, 12))
    ramp["components"] += [comp("Enable_Rigidbody"),
                           comp("IgnorCollisions", PM=ref("FallingShelf/Frame"))]
    frame = obj("Frame", children=[
        box("PostL", (-2, 1.5, 0), (0.2, 3, 0.2), material="materials/metal"),
        box("PostR", (2, 1.5, 0), (0.2, 3, 0.2), material="materials/metal")])
    return obj("FallingShelf", components=[
        comp("ControlLevel42", objects=[ref("FallingShelf/Planks/Plank%d" % i) for i in range(3)]),
        comp("keepColliders", CollidersObject=ref("FallingShelf/Frame"),
             WithoutCollidersObject=ref("FallingShelf/Planks"))],
        children=[frame, obj("Planks", children=planks), ramp])


PREFABS = {
    "hazards/kicker_treadmill": treadmill(),
    "hazards/ram_pusher": constant_pusher(),
    "hazards/barrel_tower": barrel_stack(),
    "hazards/press_button": press_button(),
    "hazards/fidget_spinner": fidget_spinner(),
    "hazards/rotor_wings": rotor_wings(),
    "hazards/spaceship": spaceship(),
    "hazards/boulder_reset": boulder_reset(),
    "hazards/cart_reset": cart_reset(),
    "hazards/moving_wall": moving_wall(),
    "hazards/jointed_stack": jointed_stack(),
    "hazards/falling_shelf": falling_shelf(),
}


# ------------------------------------------------------------------ scenes

def floor(width=GROUND_WIDTH):
    return [ground("Ground", 0, 0, 80, palette=PALETTE)] + set_edges(width, GROUND_DEPTH)


def sandbox():
    """Every piece side by side along x; the ragdoll stands by the treadmill."""
    return common((0, 4, -14), (-3, 0, 0), "new", palette=PALETTE) + floor() + [
        instance("ram_pusher", "ConstantPusher", (-16, 0, -2)),
        instance("moving_wall", "MovingWall", (-13, 0, 0)),
        instance("fidget_spinner", "FidgetSpinner", (-9.5, 0, 0)),
        instance("falling_shelf", "FallingShelf", (-8, 0, 3)),
        instance("press_button", "PressButton", (-5, 0, 0)),
        instance("boulder_reset", "Boulder", (-1.32, 0, -2.84)),
        instance("kicker_treadmill", "Treadmill", (1, 0, 0)),
        instance("spaceship", "Spaceship", (3, 5, 3)),
        instance("jointed_stack", "JointedStack", (6.5, 0, 2)),
        instance("barrel_tower", "BarrelStack", (9.5, 0, 0)),
        instance("rotor_wings", "RotorWings", (12, 0, 0)),
        instance("cart_reset", "Cart", (-22.1, 0.25, 61.7), rotation=(0, 160, 0)),
    ]


def level_button(style):
    """The button yard: the ragdoll stands beside a press button; pressing it
    drops the anvil, and a treadmill waits to swat it off."""
    return common((0, 3, -11), (-3, 0, 0), style, palette=PALETTE) + floor() + [
        instance("press_button", "PressButton", (-1.2, 0, 0)),
        instance("kicker_treadmill", "Treadmill", (4, 0, 0)),
        instance("barrel_tower", "BarrelStack", (-8, 0, 0)),
    ]


def level_stack(style):
    """The glued tower: a jointed stack of crates, a spinner beside it and a
    constant pusher shoving in from the left."""
    return common((0, 3.5, -12), (-2, 0, 0), style, palette=PALETTE) + floor() + [
        instance("jointed_stack", "JointedStack", (3, 0, 0)),
        instance("fidget_spinner", "FidgetSpinner", (-6, 0, 1)),
        instance("ram_pusher", "ConstantPusher", (-15, 0, -1.5)),
        instance("rotor_wings", "RotorWings", (8, 0, 1)),
    ]


LEVELS = {9: level_button, 19: level_stack}
SCENES = {"sandbox_mechanisms": sandbox}
