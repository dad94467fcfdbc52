"""Explosives: the contact bomb, the nuclear bomb, the plunger detonators, the
molotov and the cannon-shaped bomb; their sandbox and two levels."""
from scene_kit import obj, comp, ref, asset, rect, button, sound
from level_kit import common, ground, box, crate, place, set_edges, GROUND_WIDTH, GROUND_DEPTH

PALETTE = "desert"  # this family's sky and ground (level_kit.PALETTES)


def mesh(name, shape, material, position=(0, 0, 0), rotation=(0, 0, 0), scale=(1, 1, 1),
         collider=None, children=()):
    comps = [comp("MeshFilter", mesh=shape), comp("MeshRenderer", materials=[asset(material)])]
    if collider:
        comps.insert(0, collider)
    return obj(name, position=position, rotation=rotation, scale=scale, components=comps,
               children=children)


def explosion(name, position=(0, 0, 0), preset="explosion", flash_size=None, smoke_size=None):
    """A blast effect that waits inactive: fireball, flash, smoke and the bang."""
    flash = {} if flash_size is None else {"startSize": list(flash_size)}
    smoke = {} if smoke_size is None else {"startSize": list(smoke_size), "shapeRadius": 1.2,
                                           "rateOverTime": 16}
    return obj(name, active=False, position=position, components=[
        comp("ParticleSystem", preset=preset),
        comp("AudioSource", clip=asset("sounds/explosion"), playOnAwake=True)],
        children=[obj("Flash", components=[comp("ParticleSystem", preset="flash", **flash)]),
                  obj("Smoke", components=[comp("ParticleSystem", preset="smoke", **smoke)])])


def bomb_prefab():
    """A round black bomb with a fuse; touched by a ragdoll part it blows up."""
    return obj("Bomb", children=[
        obj("Body", position=(0, 0.35, 0), scale=(0.7, 0.7, 0.7), components=[
            comp("SphereCollider", radius=0.5),
            comp("MeshFilter", mesh="Sphere"),
            comp("MeshRenderer", materials=[asset("materials/bomb_black")]),
            comp("bomb", particle2=ref("Bomb/Explosion"))],
            children=[
                mesh("Cap", "Cylinder", "materials/metal", position=(0, 0.5, 0),
                     scale=(0.3, 0.06, 0.3)),
                mesh("Fuse", "Cylinder", "materials/fuse", position=(0.07, 0.66, 0),
                     rotation=(0, 0, -25), scale=(0.05, 0.12, 0.05)),
                obj("Spark", position=(0.13, 0.8, 0), components=[comp(
                    "ParticleSystem", preset="fire", startSize=[0.05, 0.12], shapeRadius=0.02,
                    startSpeed=[0.3, 0.8], rateOverTime=25)])]),
        explosion("Explosion", (0, 0.35, 0))])


def nuke_prefab():
    """A fat yellow bomb lying on its side; any ragdoll touch sets off the big blast."""
    return obj("NukeBomb", children=[
        obj("Body", position=(0, 0.45, 0), rotation=(0, 0, 90), scale=(0.9, 0.8, 0.9),
            components=[
                comp("CapsuleCollider", radius=0.5, height=2),
                comp("MeshFilter", mesh="Capsule"),
                comp("MeshRenderer", materials=[asset("materials/nuke_yellow")]),
                comp("nukeBomb", objectPrefab=ref("NukeBomb/Blast"))]),
        explosion("Blast", (0, 1.2, 0), preset="nuke_blast", flash_size=(6, 9),
                  smoke_size=(2.5, 4.5))])


def plunger_box(material):
    """The detonator's box and its plunger (moved by the "detonator" clip)."""
    return [
        mesh("Box", "Cube", material, position=(0, 0.25, 0), scale=(0.6, 0.5, 0.5),
             collider=comp("BoxCollider")),
        obj("Plunger", position=(0, 0.35, 0), children=[
            mesh("Rod", "Cylinder", "materials/metal", position=(0, 0.3, 0),
                 scale=(0.06, 0.3, 0.06)),
            mesh("Handle", "Cylinder", "materials/tnt_red", position=(0, 0.6, 0),
                 rotation=(0, 0, 90), scale=(0.08, 0.3, 0.08))])]


def tnt(name, position):
    """Three red sticks and the wire back to the detonator; they vanish in the blast."""
    sticks = [mesh("Stick%d" % i, "Cylinder", "materials/tnt_red", position=(x, 0.35, z),
                   scale=(0.16, 0.35, 0.16)) for i, (x, z) in enumerate(
                       [(-0.13, 0), (0.13, 0), (0, 0.18)], start=1)]
    wire = mesh("Wire", "Cube", "materials/bomb_black", position=(-0.6, 0.02, 0),
                scale=(1.0, 0.03, 0.03))
    return obj(name, position=position, components=[
        comp("BoxCollider", center=[0, 0.35, 0.05], size=[0.5, 0.7, 0.45])],
        children=sticks + [wire])


def detonator_prefab():
    """A plunger box: a "pusher" dropping into the volume over it pushes the plunger
    down, the TNT beside it goes up and every ragdoll part in reach breaks."""
    return obj("Detonator", components=[
        comp("Animator", controller=asset("anim/detonator")),
        comp("BoxCollider", isTrigger=True, center=[0, 1.0, 0], size=[0.8, 0.5, 0.8]),
        comp("detonatorTrigger", turnOnGameObject=ref("Detonator/Explosion"),
             turnOffGameObject=ref("Detonator/TNT")),
        comp("bomb")],
        children=plunger_box("materials/wood") + [
            tnt("TNT", (1.2, 0, 0)), explosion("Explosion", (1.2, 0.4, 0))])


def push_down_prefab():
    """The same plunger for a button or an animation event: it only blows the TNT."""
    return obj("PushDetonator", components=[
        comp("Animator", controller=asset("anim/detonator")),
        comp("detonatorPushDown", turnOnGameObject=ref("PushDetonator/Explosion"),
             turnOffGameObject=ref("PushDetonator/TNT"))],
        children=plunger_box("materials/metal") + [
            tnt("TNT", (1.2, 0, 0)), explosion("Explosion", (1.2, 0.4, 0))])


def molotov_prefab():
    """A green bottle with a burning rag by two fuel cans: the first body to reach it
    lights the place, the cans go and the blast follows."""
    return obj("Molotov", children=[
        obj("Bottle", position=(0, 0.35, 0), scale=(0.22, 0.35, 0.22), components=[
            comp("BoxCollider", isTrigger=True, size=[4.5, 2.4, 4.5]),
            comp("MeshFilter", mesh="Cylinder"),
            comp("MeshRenderer", materials=[asset("materials/bottle_green")]),
            comp("fireByMolotov", turnOnObject=[ref("Molotov/Flames"), ref("Molotov/Burst")],
                 turnOffObject=[ref("Molotov/Bottle/Neck"), ref("Molotov/Cans")]),
            comp("bomb")],
            children=[
                mesh("Neck", "Cylinder", "materials/bottle_green", position=(0, 1.25, 0),
                     scale=(0.45, 0.3, 0.45), children=[
                         mesh("Rag", "Cube", "materials/fuse", position=(0, 1.3, 0),
                              rotation=(0, 0, 20), scale=(0.8, 1.2, 0.8)),
                         obj("Flame", position=(0, 2.2, 0), components=[comp(
                             "ParticleSystem", preset="fire", startSize=[0.08, 0.18],
                             shapeRadius=0.03, startSpeed=[0.4, 0.9], rateOverTime=30)])])]),
        obj("Cans", position=(0.75, 0, 0.25), children=[
            mesh("CanA", "Cylinder", "materials/tnt_red", position=(0, 0.3, 0),
                 scale=(0.3, 0.3, 0.3), collider=comp("CapsuleCollider", radius=0.5, height=2)),
            mesh("CanB", "Cylinder", "materials/metal", position=(0.38, 0.25, -0.1),
                 scale=(0.26, 0.25, 0.26), collider=comp("CapsuleCollider", radius=0.5,
                                                         height=2))]),
        obj("Flames", active=False, position=(0.3, 0.05, 0), components=[comp(
            "ParticleSystem", preset="fire", shapeRadius=0.9, rateOverTime=90,
            startSize=[0.4, 0.9], startSpeed=[1, 2.5])],
            children=[obj("Smoke", position=(0, 1, 0), components=[
                comp("ParticleSystem", preset="smoke")]),
                sound("Crackle", "fire_crackle", volume=0.5, loop=True)]),
        explosion("Burst", (0.3, 0.4, 0))])


def canon_prefab():
    """A little cannon on a wooden carriage, pointing along +z: a body in front of its
    muzzle fires it, and the shot is the bomb's blast."""
    return obj("CanonBomb", children=[
        obj("Canon", components=[
            comp("BoxCollider", center=[0, 0.35, 0], size=[0.7, 0.5, 1.1]),
            comp("Animation", clip=asset("anim/canon_fire"), playAutomatically=False),
            comp("canon"),
            comp("bomb", particle2=ref("CanonBomb/Explosion"))],
            children=[
                mesh("Carriage", "Cube", "materials/wood", position=(0, 0.35, 0),
                     scale=(0.6, 0.3, 1.0)),
                mesh("WheelL", "Cylinder", "materials/bomb_black", position=(-0.38, 0.28, 0),
                     rotation=(0, 0, 90), scale=(0.56, 0.05, 0.56)),
                mesh("WheelR", "Cylinder", "materials/bomb_black", position=(0.38, 0.28, 0),
                     rotation=(0, 0, 90), scale=(0.56, 0.05, 0.56)),
                # The clip moves this pivot back on the shot; the tube hangs under it.
                obj("Barrel", children=[
                    mesh("Tube", "Cylinder", "materials/bomb_black", position=(0, 0.7, 0.2),
                         rotation=(72, 0, 0), scale=(0.32, 0.6, 0.32)),
                    mesh("Muzzle", "Cylinder", "materials/metal", position=(0, 0.88, 0.78),
                         rotation=(72, 0, 0), scale=(0.4, 0.05, 0.4))]),
                obj("Mouth", position=(0, 0.95, 1.35), components=[
                    comp("BoxCollider", isTrigger=True, size=[0.9, 0.9, 0.9]),
                    comp("canonTrigger")])]),
        explosion("Explosion", (0, 0.5, 0))])


PREFABS = {
    "hazards/bomb": bomb_prefab(),
    "hazards/nuke_bomb": nuke_prefab(),
    "hazards/detonator": detonator_prefab(),
    "hazards/detonator_push_down": push_down_prefab(),
    "hazards/molotov": molotov_prefab(),
    "hazards/canon_bomb": canon_prefab(),
}


def pusher_shelf(x, height=2.2):
    """A shelf right of a detonator at x with a crate tagged "pusher" on its left edge:
    knocked off, the crate drops onto the plunger."""
    return [box("Shelf", (x + 0.95, height, 0), (1.2, 0.2, 1.0), material="materials/wood"),
            box("PusherCrate", (x + 0.6, height + 0.35, 0), (0.5, 0.5, 0.5), tag="pusher",
                material="materials/wood", body={"mass": 4})]


def sandbox():
    """Every explosive side by side, the old ragdoll in the middle; the button at the
    bottom pushes the push-down detonator."""
    hud = obj("SandboxHUD", layer=5, components=[
        rect(stretch=True), comp("Canvas", referenceResolution=[1280, 720], sortingOrder=1)],
        children=[button("PushButton", "Push", [("PushDetonator", "detonatorPushDown",
                                                 "detonate")],
                         size=(160, 64), anchor=(0.5, 0), pivot=(0.5, 0), pos=(0, 16))])
    return common((0, 3, -12), (0, 0, 0), "old", palette=PALETTE) + [
        ground("Ground", 0, 0, 80, palette=PALETTE),
        place("nuke_bomb", "NukeBomb", (-8, 0, 0)),
        place("canon_bomb", "CanonBomb", (-5, 0, 0), rotation=(0, 90, 0)),
        place("bomb", "Bomb", (-2, 0, 0)),
        place("molotov", "Molotov", (2, 0, 0)),
        # Something other than the ragdoll to shove into the molotov.
        box("LooseCrate", (3.1, 0.25, -1.2), (0.5, 0.5, 0.5), material="materials/wood",
            body={"mass": 4}),
        place("detonator", "Detonator", (4.5, 0, 0)),
        *pusher_shelf(4.5),
        place("detonator_push_down", "PushDetonator", (8, 0, 0)),
        hud,
    ] + set_edges(GROUND_WIDTH, GROUND_DEPTH)


def level_bomb_alley(style):
    """A row of bombs on both sides of the ragdoll and a molotov by the wall: any hard
    landing near them sets one off."""
    xs = [-4.5, -3, -1.5, 1.5, 3, 4.5]
    bombs = obj("Bombs", components=[comp("bombsCollection")], children=[
        place("bomb", "Bomb%d" % i, (x, 0, 0)) for i, x in enumerate(xs, start=1)])
    return common((0, 3, -10), (0, 0, 0), style, palette=PALETTE) + [
        ground("Ground", 0, 0, 80, palette=PALETTE),
        bombs,
        place("molotov", "Molotov", (-7, 0, 0.5)),
        crate("Crate", (7, 0.5, 0)),
    ] + set_edges(GROUND_WIDTH, GROUND_DEPTH)


def level_detonator_yard(style):
    """A detonator with its pusher crate on a shelf, a cannon aimed at the ragdoll and
    two loose bombs."""
    return common((0, 3, -10), (0, 0, 0), style, palette=PALETTE) + [
        ground("Ground", 0, 0, 80, palette=PALETTE),
        place("canon_bomb", "CanonBomb", (-5, 0, 0), rotation=(0, 90, 0)),
        place("bomb", "BombLeft", (-2, 0, 0)),
        place("bomb", "BombRight", (2, 0, 0)),
        place("detonator", "Detonator", (4.5, 0, 0)),
        *pusher_shelf(4.5),
    ] + set_edges(GROUND_WIDTH, GROUND_DEPTH)


LEVELS = {4: level_bomb_alley, 14: level_detonator_yard}
SCENES = {"sandbox_explosives": sandbox}
