"""Cutting, burning and electric hazards: the saw with its whine, the bear trap,
the mousetrap, the electric socket and tower, the camp fire, the hammer's smoke
pad and the thunder effect; their sandbox and the levels built around them."""
import math
from scene_kit import obj, comp, ref, asset, sound
from level_kit import box, place, set_edges, GROUND_WIDTH, GROUND_DEPTH
import level_kit

PALETTE = "workshop"  # this family's sky and ground (level_kit.PALETTES)


def common(*args, **kwargs):
    return level_kit.common(*args, palette=PALETTE, **kwargs)


def ground(*args, **kwargs):
    return level_kit.ground(*args, palette=PALETTE, **kwargs)


def shape(name, mesh, position, scale, material, rotation=(0, 0, 0), tag="Untagged",
          collider=None, body=None, children=()):
    """A primitive: mesh and material, optionally a collider (a component) and a body."""
    comps = [comp("MeshFilter", mesh=mesh), comp("MeshRenderer", materials=[asset(material)])]
    if collider:
        comps.append(collider)
    if body is not None:
        comps.append(comp("Rigidbody", **body))
    return obj(name, tag=tag, position=position, rotation=rotation, scale=scale,
               components=comps, children=children)


def ring(n, radius, start=0.0):
    """n (angle in degrees, x, y) around a circle in the x-y plane. Seen from the
    camera, a positive angle about z turns counter-clockwise, so a box rotated by
    a degrees about z lies along the direction at angle a."""
    out = []
    for i in range(n):
        a = start + 360.0 * i / n
        out.append((a, round(radius * math.cos(math.radians(a)), 4),
                    round(radius * math.sin(math.radians(a)), 4)))
    return out


# --- the saw: a spinning blade facing the camera, on a post, whining while the finger is down

SAW_RADIUS = 0.9
SAW_HEIGHT = 1.0  # the blade's centre above the post's foot: its edge nearly sweeps the floor


def saw_prefab():
    rim = [[x, y, z] for _, x, y in ring(16, SAW_RADIUS) for z in (-0.04, 0.04)]
    # Hooked teeth: along the radius, leaning back against the spin.
    teeth = [shape("Tooth%02d" % i, "Cube", (x, y, 0), (0.055, 0.17, 0.02), "materials/steel",
                   rotation=(0, 0, a - 90 + 28))
             for i, (a, x, y) in enumerate(ring(24, SAW_RADIUS - 0.04))]
    blade = obj("Blade", components=[comp(
        "TweenAnimation", animationType="rotate", endValue=[0, 0, -360], isRelative=True,
        isLocal=True, duration=0.35, loops=-1, ease="linear")], children=[
        shape("Disc", "Cylinder", (0, 0, 0), (2 * SAW_RADIUS - 0.1, 0.012, 2 * SAW_RADIUS - 0.1),
              "materials/steel", rotation=(90, 0, 0)),
        shape("Hub", "Cylinder", (0, 0, 0), (0.28, 0.03, 0.28), "materials/dark_metal",
              rotation=(90, 0, 0)),
        shape("Stripe", "Cube", (0, 0, -0.015), (0.9, 0.06, 0.01), "materials/hazard_yellow"),
    ] + teeth)
    guard = [shape("Guard%d" % i, "Cube", (x, y, 0.09), (0.39, 0.1, 0.06),
                   "materials/hazard_yellow", rotation=(0, 0, a + 90))
             for i, (a, x, y) in enumerate(ring(18, SAW_RADIUS + 0.16, start=10))
             if a < 180]
    return obj("Saw", components=[
        comp("MeshCollider", points=rim, convex=True),
        comp("saw"),
        comp("AudioSource", loop=True, playOnAwake=False, volume=0),
        comp("BladeSawSound", bladeSoundClip=asset("sounds/saw_whine")),
        # The root's own source is the whine's, so a cut bites through a child's.
        comp("ImpactSound", source=ref("Saw/Bite", "AudioSource"), minImpulse=2),
    ], children=[blade] + guard + [
        shape("Post", "Cube", (0, -SAW_HEIGHT / 2, 0.14), (0.16, SAW_HEIGHT, 0.16),
              "materials/dark_metal"),
        shape("Foot", "Cube", (0, -SAW_HEIGHT + 0.04, 0.14), (0.8, 0.08, 0.6),
              "materials/dark_metal"),
        sound("Bite", "saw_bite", play=False),
    ])


# --- the bear trap: two jaws hinged on the centre line, lying open; "Close" snaps them up

def jaw(name, side):
    """A jaw frame hinged on the centre line, authored open as the clip's "open" state
    holds it: "JawLeft" (side -1) turned 80 degrees clockwise, lying to the right;
    "JawRight" (side +1) lying to the left. Its teeth, a saw on the face that leads as
    the jaw closes, sweep through the space over the trap; the spikes show them."""
    lead = side  # the face turned up while open
    spikes = [shape("Spike%d" % i, "Cube", (0.03 * lead, 0.42, z), (0.06, 0.06, 0.03),
                    "materials/steel", rotation=(0, 0, 45))
              for i, z in enumerate((-0.32, -0.24, -0.16, -0.08, 0, 0.08, 0.16, 0.24, 0.32))]
    teeth = obj("Teeth", components=[
        comp("BoxCollider", center=[0.035 * lead, 0.25, 0], size=[0.07, 0.36, 0.74])], children=spikes)
    teeth["components"].append(comp("saw"))
    frame = [shape("SideFront", "Cube", (0, 0.21, -0.37), (0.03, 0.42, 0.03), "materials/dark_metal"),
             shape("SideBack", "Cube", (0, 0.21, 0.37), (0.03, 0.42, 0.03), "materials/dark_metal"),
             shape("Edge", "Cube", (0, 0.42, 0), (0.04, 0.04, 0.77), "materials/dark_metal")]
    return obj(name, position=(0, 0.07, 0), rotation=(0, 0, 80 * side), children=frame + [teeth])


def bear_trap_prefab():
    return obj("BearTrap", components=[
        comp("BoxCollider", isTrigger=True, center=[0, 0.25, 0], size=[0.7, 0.36, 0.8]),
        comp("Animator", controller=asset("anim/bear_trap")),
        comp("BearTrap"),
    ], children=[
        shape("Base", "Cube", (0, 0.025, 0), (1.0, 0.05, 0.5), "materials/dark_metal",
              collider=comp("BoxCollider")),
        shape("Hinge", "Cylinder", (0, 0.07, 0), (0.06, 0.42, 0.06), "materials/steel",
              rotation=(90, 0, 0)),
        shape("SpringLeft", "Cube", (-0.75, 0.03, 0), (0.5, 0.04, 0.14), "materials/dark_metal"),
        shape("SpringRight", "Cube", (0.75, 0.03, 0), (0.5, 0.04, 0.14), "materials/dark_metal"),
        shape("Chain", "Cube", (0, 0.02, 0.55), (0.05, 0.03, 0.5), "materials/steel"),
        shape("Pan", "Cylinder", (0, 0.06, 0), (0.24, 0.01, 0.24), "materials/steel"),
        jaw("JawLeft", -1),
        jaw("JawRight", 1),
    ])


# --- the animated trap: a giant mousetrap whose bar and catch are sprung on a touch

def trap_prefab():
    bar_part = lambda name, pos, size: shape(name, "Cube", pos, size, "materials/steel",
                                             tag="breaker", collider=comp("BoxCollider"))
    bar = obj("Bar", position=(0, 0.11, 0), components=[
        comp("Animator", enabled=False, controller=asset("anim/trap_snap"))], children=[
        bar_part("SideFront", (-0.36, 0, -0.42), (0.72, 0.05, 0.05)),
        bar_part("SideBack", (-0.36, 0, 0.42), (0.72, 0.05, 0.05)),
        bar_part("Cross", (-0.72, 0, 0), (0.05, 0.05, 0.89)),
    ])
    catch = obj("Catch", position=(0.12, 0.11, 0), components=[
        comp("Animator", enabled=False, controller=asset("anim/trap_catch"))], children=[
        shape("Arm", "Cube", (0.24, 0, 0), (0.48, 0.025, 0.05), "materials/steel")])
    return obj("Trap", components=[
        comp("BoxCollider", center=[0, 0.04, 0], size=[1.7, 0.08, 1.0]),
        comp("Trap", trap=ref("Trap/Bar", "Animator"), trap1=ref("Trap/Catch", "Animator")),
    ], children=[
        shape("Base", "Cube", (0, 0.04, 0), (1.7, 0.08, 1.0), "materials/wood"),
        shape("Spring", "Cylinder", (0, 0.11, 0), (0.09, 0.46, 0.09), "materials/dark_metal",
              rotation=(90, 0, 0)),
        shape("Bait", "Cube", (0.55, 0.12, 0), (0.18, 0.08, 0.14), "materials/hazard_yellow"),
        bar, catch,
    ])


def sparks_sound():
    """A crackle each time a spark effect turns on."""
    return comp("AudioSource", clip=asset("sounds/sparks"), playOnAwake=True)


# --- the electric socket: a wall plate that sparks at the first part it finds

def socket_prefab():
    holes = [shape("Hole%d" % i, "Cylinder", (x, y, -0.035), (0.04, 0.01, 0.04),
                   "materials/dark_metal", rotation=(90, 0, 0))
             for i, (x, y) in enumerate([(-0.07, 0.16), (0.07, 0.16), (-0.07, -0.12),
                                         (0.07, -0.12)])]
    return obj("ElectricSocket", components=[
        comp("BoxCollider", size=[0.5, 0.7, 0.1]),
        comp("electricSocket", particlePrefab=ref("ElectricSocket/Sparks")),
    ], children=[
        shape("Plate", "Cube", (0, 0, 0), (0.5, 0.7, 0.06), "materials/plastic_white"),
        shape("Warning", "Cube", (0, 0.02, -0.032), (0.12, 0.12, 0.005),
              "materials/hazard_yellow", rotation=(0, 0, 45)),
        obj("Sparks", active=False, components=[
            comp("ParticleSystem", preset="electric_sparks"), sparks_sound()]),
    ] + holes)


# --- the electric tower: a small pylon, live at the transformer box on its front (its
# position), low enough for a dragged ragdoll to reach

TOWER_LIVE = 1.2   # the transformer's height over the tower's foot
TOWER_TOP = 2.0    # the cross-arm's height over the transformer


def tower_prefab():
    h = TOWER_LIVE + TOWER_TOP
    mid = (TOWER_TOP - TOWER_LIVE) / 2
    # Wider at the foot than at the arm.
    legs = [shape("Leg%d" % i, "Cube", (x * 0.32, mid, z * 0.32), (0.08, h + 0.1, 0.08),
                  "materials/dark_metal", rotation=(-z * 5, 0, x * 5))
            for i, (x, z) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)])]
    braces = [shape("Brace%d" % i, "Cube", (0, -TOWER_LIVE + 0.6 + i * 0.75, -0.33),
                    (0.62, 0.05, 0.04), "materials/dark_metal",
                    rotation=(0, 0, 35 if i % 2 else -35))
              for i in range(4)]
    insulators = [shape("Insulator%d" % i, "Cylinder", (x, TOWER_TOP - 0.17, 0),
                        (0.09, 0.14, 0.09), "materials/glass")
                  for i, x in enumerate((-1.1, 0, 1.1))]
    cables = [shape("Cable%d" % i, "Cube", (x * 7.1, TOWER_TOP - 0.32, 0), (12, 0.025, 0.025),
                    "materials/dark_metal")
              for i, x in enumerate((-1, 1))]
    return obj("ElectricTower", components=[
        comp("BoxCollider", center=[0, mid, -0.05], size=[0.8, h, 0.9]),
        comp("BoxCollider", center=[0, TOWER_TOP, 0], size=[2.5, 0.2, 0.3]),
        comp("electricTower", electricParticles=ref("ElectricTower/Sparks"), closestDistance=1.5),
    ], children=legs + braces + insulators + cables + [
        shape("Arm", "Cube", (0, TOWER_TOP, 0), (2.5, 0.12, 0.12), "materials/dark_metal"),
        shape("Transformer", "Cube", (0, 0, -0.38), (0.5, 0.6, 0.14), "materials/steel",
              children=[shape("Sign", "Cube", (0, 0.05, -0.55), (0.5, 0.45, 0.1),
                              "materials/hazard_yellow", rotation=(0, 0, 45))]),
        obj("Sparks", active=False, position=(0, 0, -0.48), components=[
            comp("ParticleSystem", preset="electric_sparks", loop=True, duration=1,
                 rateOverTime=70, shapeRadius=0.3), sparks_sound()]),
    ])


# --- the camp fire: a fire under a rack whose cauldron and spit fall when a part enters

def camp_fire_prefab():
    stones = [shape("Stone%d" % i, "Sphere", (x, 0.07, y), (0.22, 0.15, 0.2), "materials/stone")
              for i, (_, x, y) in enumerate(ring(9, 0.5))]
    logs = [shape("Log%d" % i, "Cylinder", (0, 0.12, 0), (0.12, 0.36, 0.12), "materials/wood",
                  rotation=(0, a, 75))
            for i, a in enumerate((0, 60, 120))]
    # Hard enough to break a part it lands on, and not let go by a press nearby.
    held = dict(tag="breaker_nonTouchable")
    rack = obj("Rack", children=[
        shape("PostLeft", "Cylinder", (-0.8, 0.85, 0), (0.08, 0.85, 0.08), "materials/wood"),
        shape("PostRight", "Cylinder", (0.8, 0.85, 0), (0.08, 0.85, 0.08), "materials/wood"),
        shape("Spit", "Cylinder", (0, 1.68, 0), (0.06, 0.88, 0.06), "materials/wood",
              rotation=(0, 0, 90), collider=comp("BoxCollider", size=[1, 2, 1]),
              body={"mass": 10, "isKinematic": True}, **held),
        shape("Cauldron", "Cylinder", (0, 1.2, 0), (0.55, 0.24, 0.55), "materials/dark_metal",
              collider=comp("BoxCollider", size=[0.9, 2, 0.9]),
              body={"mass": 200, "isKinematic": True}, **held, children=[
                  shape("Rim", "Cylinder", (0, 1, 0), (1.08, 0.08, 1.08), "materials/dark_metal"),
                  shape("Chain", "Cube", (0, 1.8, 0), (0.05, 1.6, 0.05), "materials/steel")]),
    ])
    return obj("CampFire", children=stones + logs + [
        shape("Embers", "Sphere", (0, 0.03, 0), (0.6, 0.06, 0.6), "materials/ember"),
        obj("Flames", position=(0, 0.15, 0), components=[
            comp("ParticleSystem", preset="fire"),
            comp("AudioSource", clip=asset("sounds/fire_crackle"), volume=0.5, loop=True,
                 playOnAwake=True)]),
        rack,
        obj("Fire", components=[
            comp("BoxCollider", isTrigger=True, center=[0, 0.5, 0], size=[1.2, 1.0, 1.0]),
            comp("campFire", rigidbodies=[ref("CampFire/Rack/Cauldron", "Rigidbody"),
                                          ref("CampFire/Rack/Spit", "Rigidbody")])]),
    ])


# --- the hammer's smoke: an anvil that puffs dust at every strike of a "breaker"

def hammer_smoke_prefab():
    """An anvil on a stump; the trigger sits over the anvil's face."""
    return obj("HammerSmoke", components=[
        comp("BoxCollider", isTrigger=True, center=[0, 1.15, 0], size=[1.0, 0.4, 0.7]),
        comp("hammerSmokeEmitter", particleEffect=ref("HammerSmoke/Smoke", "ParticleSystem")),
    ], children=[
        shape("Stump", "Cylinder", (0, 0.3, 0), (0.6, 0.3, 0.6), "materials/wood",
              collider=comp("BoxCollider", size=[0.8, 2, 0.8])),
        shape("Foot", "Cube", (0, 0.65, 0), (0.5, 0.1, 0.38), "materials/dark_metal",
              collider=comp("BoxCollider")),
        shape("Waist", "Cube", (0, 0.78, 0), (0.3, 0.18, 0.26), "materials/dark_metal",
              collider=comp("BoxCollider")),
        shape("Face", "Cube", (0, 0.93, 0), (0.8, 0.14, 0.34), "materials/dark_metal",
              collider=comp("BoxCollider")),
        shape("Horn", "Capsule", (0.52, 0.93, 0), (0.13, 0.17, 0.13), "materials/dark_metal",
              rotation=(0, 0, 90)),
        obj("Smoke", position=(0, 1.0, 0), components=[
            comp("ParticleSystem", preset="dust_puff", playOnAwake=False)]),
    ])


def hammer(name, position):
    """A falling hammer, tagged "breaker", to strike the anvil: one collider, its head,
    so a strike is one entry into the anvil's trigger."""
    return obj(name, tag="breaker", position=position, rotation=(0, 0, 90), components=[
        comp("Rigidbody", mass=6),
        comp("BoxCollider", center=[0, 0.55, 0], size=[0.5, 0.25, 0.25])], children=[
        shape("Handle", "Cylinder", (0, 0, 0), (0.07, 0.5, 0.07), "materials/wood"),
        shape("Head", "Cube", (0, 0.55, 0), (0.5, 0.25, 0.25), "materials/dark_metal")])


# --- thunder: a storm cloud whose bolts flash every few seconds

def thunder_prefab():
    puffs = [shape("Puff%d" % i, "Sphere", (x, 0.35 + y, 0), (w, 0.6, 0.9), "materials/storm_cloud")
             for i, (x, y, w) in enumerate([(-0.7, 0, 1.2), (0.1, 0.15, 1.5), (0.8, 0, 1.1)])]
    return obj("ThunderParticles", components=[
        comp("ParticleSystem", preset="thunder"),
        comp("EnableDisableThunderParticles", OnlyDeactivate=True, delay=2.5),
    ], children=[obj("Cloud", children=puffs)])


PREFABS = {
    "hazards/saw": saw_prefab(),
    "hazards/bear_trap": bear_trap_prefab(),
    "hazards/trap": trap_prefab(),
    "hazards/electric_socket": socket_prefab(),
    "hazards/electric_tower": tower_prefab(),
    "hazards/camp_fire": camp_fire_prefab(),
    "hazards/hammer_smoke": hammer_smoke_prefab(),
    "hazards/thunder_particles": thunder_prefab(),
}


def wall_socket(name, x, height):
    """A socket on the ragdoll's plane (z = 0), on a wall just behind it."""
    return [box(name + "Wall", (x, 1.5, 0.2), (1.6, 3, 0.3), material="materials/blue"),
            place("electric_socket", name, (x, height, 0))]


def bot_hint(target, hold=1.5):
    return obj("BotHint", components=[comp("BotHint", target=ref(target), holdSeconds=hold)])


def sandbox():
    """Every piece side by side along the ragdoll's plane, the smoke and thunder behind."""
    return common((0, 3, -10), (0, 0, 0), "old") + [
        ground("Ground", 0, 0, 80),
        place("trap", "Trap", (-9, 0, 0)),
        place("bear_trap", "BearTrap", (-5.6, 0, 0)),
        place("saw", "Saw", (-2.6, SAW_HEIGHT, 0)),
        *wall_socket("ElectricSocket", 2.4, 1.1),
        place("electric_tower", "ElectricTower", (6, TOWER_LIVE, 0)),
        place("camp_fire", "CampFire", (9.2, 0, 0)),
        place("hammer_smoke", "HammerSmoke", (-7.2, 0, 2.5)),
        hammer("Hammer", (-7.2, 4, 2.5)),
        place("thunder_particles", "ThunderParticles", (2, 6.5, 3)),
    ] + set_edges(GROUND_WIDTH, GROUND_DEPTH)


def level_saw(style):
    """The saw: a blade spinning beside the ragdoll, a bear trap where it lands."""
    return common((0, 2.5, -10), (-2, 0, 0), style) + [
        ground("Ground", 0, 0, 80),
        place("saw", "Saw", (0.3, SAW_HEIGHT, 0)),
        place("bear_trap", "BearTrap", (-5, 0, 0)),
        bot_hint("Saw"),
    ] + set_edges(GROUND_WIDTH, GROUND_DEPTH)


def level_power(style):
    """The power line: a live tower to fling the ragdoll into, a socket on a wall."""
    return common((0, 2.8, -10), (-1, 0, 0), style) + [
        ground("Ground", 0, 0, 80),
        place("electric_tower", "ElectricTower", (3, TOWER_LIVE, 0)),
        *wall_socket("ElectricSocket", -5, 1.1),
        place("thunder_particles", "ThunderParticles", (3.5, 7, 2)),
        bot_hint("ElectricTower"),
    ] + set_edges(GROUND_WIDTH, GROUND_DEPTH)


LEVELS = {5: level_saw, 15: level_power}
SCENES = {"sandbox_blades": sandbox}
