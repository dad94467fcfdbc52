"""The toaster: a giant toaster whose slot takes a ragdoll part and cooks the
ragdoll; its sandbox and the two levels built around it."""
from scene_kit import obj, comp, ref, asset
from level_kit import box, set_edges, sandbox_view, GROUND_WIDTH, GROUND_DEPTH
import level_kit

PALETTE = "workshop"  # this family's sky and ground (level_kit.PALETTES)


def common(*args, **kwargs):
    return level_kit.common(*args, palette=PALETTE, **kwargs)


def ground(*args, **kwargs):
    return level_kit.ground(*args, palette=PALETTE, **kwargs)


def shape(name, mesh, position, scale, material, collider=True, active=True, rotation=(0, 0, 0),
          children=()):
    comps = [comp("MeshFilter", mesh=mesh), comp("MeshRenderer", materials=[asset(material)])]
    if collider:
        comps.insert(0, comp("BoxCollider"))
    return obj(name, position=position, rotation=rotation, scale=scale, active=active,
               components=comps, children=list(children))


# The body, in metres about the toaster's foot: a slot open at the top across x,
# centred on the ragdoll's plane (z = 0); the front faces the camera (-z).
WIDTH, HEIGHT, DEPTH = 1.8, 1.3, 1.1
SLOT_WIDTH, SLOT_DEPTH = 1.2, 0.44
FRONT = -DEPTH / 2


def toaster_prefab():
    """The animator's clips move `Lever` (down for the cook, up for the pop-up),
    switch `Glow`, the heating coils inside the slot and the heat rising from it,
    and switch `Pop`, whose sound plays as the pop-up turns it on (the cook turns it
    off again, so each pop-up plays it whole); the cook clip starts the wait for its
    own end (ProcessAfterAnimation) and reports it (CompleteCookAnimation)."""
    root = "Toaster"
    wall_h = HEIGHT - 0.2
    wall_y = 0.2 + wall_h / 2
    side_d = (DEPTH - SLOT_DEPTH) / 2
    end_w = (WIDTH - SLOT_WIDTH) / 2
    chrome, dark = "materials/toaster_chrome", "materials/dark_plastic"
    slot = obj("Slot", position=(0, wall_y + 0.1, 0), components=[
        comp("BoxCollider", isTrigger=True, size=[SLOT_WIDTH, wall_h + 0.2, SLOT_DEPTH]),
        comp("ToasterInContact", toaster=ref(root, "toaster"))])
    coils = [shape("Coil%d" % i, "Cube", (0, wall_y, z), (SLOT_WIDTH - 0.05, wall_h - 0.1, 0.03),
                   "materials/toaster_coil", collider=False)
             for i, z in enumerate((-SLOT_DEPTH / 2 + 0.02, SLOT_DEPTH / 2 - 0.02))]
    glow = obj("Glow", active=False, children=coils + [obj(
        "Heat", position=(0, HEIGHT, 0), components=[comp("ParticleSystem", preset="smoke")])])
    pop = obj("Pop", position=(0, HEIGHT, 0), active=False, components=[
        comp("AudioSource", clip=asset("sounds/toaster_pop"), playOnAwake=True)])
    lever_x = WIDTH / 2 - 0.22
    lever = obj("Lever", position=(0, 0.12, 0), children=[
        shape("Handle", "Cube", (lever_x, HEIGHT - 0.45, FRONT - 0.1), (0.26, 0.08, 0.2), dark,
              collider=False)])
    # Rounded top edges: a roll along each long edge and each end.
    rolls = [shape("Roll%s" % n, "Cylinder", (0, HEIGHT, z), (side_d, WIDTH / 2, side_d), chrome,
                   collider=False, rotation=(0, 0, 90))
             for n, z in (("Front", -(SLOT_DEPTH + side_d) / 2), ("Back", (SLOT_DEPTH + side_d) / 2))]
    rolls += [shape("Roll%s" % n, "Cylinder", (x, HEIGHT, 0), (end_w, SLOT_DEPTH / 2, end_w), chrome,
                    collider=False, rotation=(90, 0, 0))
              for n, x in (("Left", -(SLOT_WIDTH + end_w) / 2), ("Right", (SLOT_WIDTH + end_w) / 2))]
    feet = [shape("Foot%d" % i, "Cube", (x, 0.04, z), (0.2, 0.08, 0.2), dark, collider=False)
            for i, (x, z) in enumerate([(-0.7, -0.4), (0.7, -0.4), (-0.7, 0.4), (0.7, 0.4)])]
    return obj(root, components=[
        comp("Animator", controller=asset("anim/toaster")),
        comp("toaster")],
        children=[
            shape("Base", "Cube", (0, 0.14, 0), (WIDTH, 0.12, DEPTH), dark),
            shape("Front", "Cube", (0, wall_y, -(SLOT_DEPTH + side_d) / 2), (WIDTH, wall_h, side_d), chrome),
            shape("Back", "Cube", (0, wall_y, (SLOT_DEPTH + side_d) / 2), (WIDTH, wall_h, side_d), chrome),
            shape("Left", "Cube", (-(SLOT_WIDTH + end_w) / 2, wall_y, 0), (end_w, wall_h, SLOT_DEPTH), chrome),
            shape("Right", "Cube", ((SLOT_WIDTH + end_w) / 2, wall_y, 0), (end_w, wall_h, SLOT_DEPTH), chrome),
            shape("SlotFloor", "Cube", (0, 0.22, 0), (SLOT_WIDTH, 0.04, SLOT_DEPTH), dark, collider=False),
            shape("LeverRail", "Cube", (lever_x, HEIGHT - 0.55, FRONT - 0.005), (0.05, 0.5, 0.02), dark,
                  collider=False),
            shape("Knob", "Cylinder", (-lever_x, 0.45, FRONT - 0.04), (0.22, 0.04, 0.22), dark,
                  collider=False, rotation=(90, 0, 0)),
            shape("Badge", "Cube", (0, 0.45, FRONT - 0.005), (0.5, 0.08, 0.02), "materials/red",
                  collider=False),
        ] + rolls + feet + [glow, lever, slot, pop])


def toaster(name, position):
    return {"prefab": "hazards/toaster", "name": name,
            "transform": {"position": list(position), "rotation": [0, 0, 0], "scale": [1, 1, 1]}}


def slot_hint(foot):
    """The bot holds the ragdoll's head over the toaster, its legs hanging into the slot."""
    x, y, z = foot
    return [obj("SlotSpot", position=(x, y + HEIGHT + 1.2, z)),
            obj("Hint", components=[comp("BotHint", target=ref("SlotSpot"), holdSeconds=2.5)])]


def level_kitchen(style):
    """A toaster on the floor beside the ragdoll: drop the ragdoll in."""
    foot = (2.5, 0, 0)
    return common((0, 3, -10), (-2.5, 0, 0), style) + [
        ground("Ground", 0, 0, 80),
        toaster("Toaster", foot),
        box("Crate", (6, 0.5, 0), (1, 1, 1), tag="breaker", material="materials/red"),
    ] + slot_hint(foot) + set_edges(GROUND_WIDTH, GROUND_DEPTH)


def level_shelf(style):
    """The toaster up on a low table: lift the ragdoll higher and drop it in."""
    foot = (3.5, 0.8, 0)
    return common((0, 3, -10), (-2.5, 0, 0), style) + [
        ground("Ground", 0, 0, 80),
        box("Table", (3.5, 0.4, 0), (2.6, 0.8, 2), material="materials/blue"),
        toaster("Toaster", foot),
    ] + slot_hint(foot) + set_edges(GROUND_WIDTH, GROUND_DEPTH)


def sandbox_toaster():
    """The toaster on the ground beside the ragdoll; one cook per load of the scene."""
    return sandbox_view(common((0, 3, -10), (-2, 0, 0), "old")) + [
        ground("Ground", 0, 0, 80),
        toaster("Toaster", (2.5, 0, 0)),
    ] + set_edges(GROUND_WIDTH, GROUND_DEPTH)


LEVELS = {6: level_kitchen, 16: level_shelf}
SCENES = {"sandbox_toaster": sandbox_toaster}
PREFABS = {"hazards/toaster": toaster_prefab()}
