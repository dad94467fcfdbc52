"""Jelly and size props: the springy jelly block, the animated jelly with its side
volumes, the rising jelly, the grow and shrink power-ups; their sandbox and two
levels."""
from scene_kit import obj, comp, ref, asset, sound
from level_kit import common, ground, box, crate, place, set_edges, GROUND_WIDTH, GROUND_DEPTH

PALETTE = "dusk"  # this family's sky and ground (level_kit.PALETTES)

BLOCK = (1.6, 0.8, 1.6)  # m, a jelly block's size


def mesh(name, shape, material, position=(0, 0, 0), scale=(1, 1, 1), components=(),
         children=()):
    return obj(name, position=position, scale=scale, children=children, components=[
        *components, comp("MeshFilter", mesh=shape),
        comp("MeshRenderer", materials=[asset(material)])])


def wobble_sound():
    """A hit on the jelly plays its wobble, louder the harder the hit."""
    return [comp("AudioSource", clip=asset("sounds/jelly_wobble"), playOnAwake=False, volume=0.7),
            comp("ImpactSound", minImpulse=2, fullImpulse=80)]


def jelly_block_prefab():
    """A green jelly block, its origin at its centre: a bump throws the ragdoll
    parts near it away (harder than the default, so a player sees it)."""
    return obj("JellyBlock", components=[
        comp("BoxCollider", size=list(BLOCK), bounciness=0.6),
        comp("JellyForce", forceMagnitude=400, searchRadius=1.3), *wobble_sound()],
        children=[mesh("Body", "Cube", "materials/jelly_green", scale=BLOCK)])


def side(name, position, size, which):
    return obj(name, position=position, components=[
        comp("BoxCollider", isTrigger=True, size=list(size)),
        comp("jellyTrigger", jelly=ref("AnimJelly", "AnimJellyWobble"), jellside=which)])


def anim_jelly_prefab():
    """A pink jelly that wobbles the way it was hit: from the top, the left or the
    right. Its wobble clips scale this object, so it stays at scale 1."""
    w, h, d = BLOCK
    return obj("AnimJelly", components=[
        comp("Animator", controller=asset("anim/jelly")),
        comp("AnimJellyWobble")],
        children=[
            mesh("Body", "Cube", "materials/jelly_pink", scale=BLOCK,
                 components=[comp("BoxCollider", bounciness=0.5), *wobble_sound()]),
            side("Top", (0, h / 2 + 0.15, 0), (w, 0.3, d), "TopSide"),
            side("Left", (-w / 2 - 0.15, 0, 0), (0.3, h, d), "leftSide"),
            side("Right", (w / 2 + 0.15, 0, 0), (0.3, h, d), "rightSide")])


def rising_jelly_prefab():
    """A flat jelly that heaves up once when the level starts and settles back."""
    size = (2.0, 0.6, 1.6)
    return obj("RisingJelly", components=[
        comp("Rigidbody", mass=20, isKinematic=True),
        comp("BoxCollider", size=list(size)),
        comp("jellyWobble", moveOffset=[0, 1.2, 0], duration=2.5,
             movementCurve={"keys": [[0, 0, 0, 0], [0.45, 1, 0, 0], [1, 0, 0, 0]]}),
        comp("JellyForce", forceMagnitude=300, searchRadius=1.3), *wobble_sound()],
        children=[mesh("Body", "Cube", "materials/jelly_green", scale=size)])


def power_up_prefab(name, material, amount, with_bomb):
    """A glowing orb: whatever enters it takes it; the ragdoll then grows or shrinks
    over two seconds (a shrinking one ends with its bomb's blast)."""
    comps = [comp("SphereCollider", isTrigger=True, radius=0.6),
             comp("powerUpSize", scalingAmount=amount,
                  turnOffObject=[ref(name + "/Orb")], turnOnObject=[ref(name + "/Taken")])]
    if with_bomb:
        comps.append(comp("bomb"))
    arrow_up = amount > 1
    return obj(name, components=comps, children=[
        mesh("Orb", "Sphere", material, scale=(0.7, 0.7, 0.7), children=[
            mesh("Arrow", "Cube", "materials/line",
                 position=(0, 0.1 if arrow_up else -0.1, -0.45),
                 scale=(0.2, 0.55, 0.05)),
            obj("Glow", components=[comp("ParticleSystem", preset="power_glow")])]),
        obj("Taken", active=False, components=[
            comp("ParticleSystem", preset="sparks"),
            comp("AudioSource", clip=asset("sounds/power_up"), playOnAwake=True)],
            children=[obj("Flash", components=[
                comp("ParticleSystem", preset="flash", startSize=[1, 1.6])])])])


PREFABS = {
    "hazards/jelly_block": jelly_block_prefab(),
    "hazards/anim_jelly": anim_jelly_prefab(),
    "hazards/rising_jelly": rising_jelly_prefab(),
    "hazards/power_up_grow": power_up_prefab("PowerUpGrow", "materials/power_grow", 2.5, False),
    "hazards/power_up_shrink": power_up_prefab("PowerUpShrink", "materials/power_shrink", 0.5,
                                               True),
}


def power_up(prefab, name, position, style, bomb_push=None):
    """A power-up that scales the ragdoll the level plays with; `bomb_push`, when
    given, is its bomb's force (a shrink orb's)."""
    scaling = ref("Character/" + style + "Ragdoll", "PuppetScale")
    components = {"powerUpSize": {"ragdollScaling": scaling}}
    if bomb_push is not None:
        components["bomb"] = {"forceMagnitude": bomb_push}
    return place(prefab, name, position, overrides={"": {"components": components}})


def sandbox():
    """Every jelly and power-up side by side, the old ragdoll in the middle."""
    style = "old"
    return common((0, 3, -12), (0, 0, 0), style, palette=PALETTE) + [
        ground("Ground", 0, 0, 80, palette=PALETTE),
        place("anim_jelly", "AnimJelly", (-7, BLOCK[1] / 2, 0)),
        place("jelly_block", "JellyBlock", (-3.5, BLOCK[1] / 2, 0)),
        place("rising_jelly", "RisingJelly", (3.5, 0.3, 0)),
        power_up("power_up_grow", "PowerUpGrow", (6.5, 1.3, 0), style),
        power_up("power_up_shrink", "PowerUpShrink", (9, 1.3, 0), style),
        # Something other than the ragdoll to bounce on the jellies or toss into an orb.
        box("LooseCrate", (1.5, 0.25, -1.2), (0.5, 0.5, 0.5), material="materials/wood",
            body={"mass": 4}),
    ] + set_edges(GROUND_WIDTH, GROUND_DEPTH)


def level_jelly_pads(style):
    """Jelly pads either side of the ragdoll and crates beyond them; the purple orb
    over the right pad shrinks the ragdoll and blows it up."""
    hint = obj("BotHint", components=[comp(
        "BotHint", target=ref("PowerUpShrink"), holdSeconds=1, alternate=True)])
    return common((0, 3, -10), (0, 0, 0), style, palette=PALETTE) + [
        ground("Ground", 0, 0, 80, palette=PALETTE),
        place("jelly_block", "JellyLeft", (-2.5, BLOCK[1] / 2, 0)),
        place("jelly_block", "JellyRight", (2.5, BLOCK[1] / 2, 0)),
        # Its bomb at full push would throw the pieces through the floor; a jelly's push
        # breaks the shrunk ragdoll just as well and keeps them in the set.
        power_up("power_up_shrink", "PowerUpShrink", (2.5, 3, 0), style, bomb_push=400),
        crate("CrateLeft", (-5.5, 0.5, 0)),
        crate("CrateRight", (5.5, 0.5, 0)),
        hint,
    ] + set_edges(GROUND_WIDTH, GROUND_DEPTH)


def level_wobble_yard(style):
    """A wobbling jelly, a heaving jelly beside the ragdoll and a green orb that makes
    the ragdoll big and heavy enough to break on any fall."""
    return common((0, 3, -10), (0, 0, 0), style, palette=PALETTE) + [
        ground("Ground", 0, 0, 80, palette=PALETTE),
        place("rising_jelly", "RisingJelly", (2.5, 0.3, 0)),
        place("anim_jelly", "AnimJelly", (-3.5, BLOCK[1] / 2, 0)),
        place("jelly_block", "JellyBlock", (5.5, BLOCK[1] / 2, 0)),
        power_up("power_up_grow", "PowerUpGrow", (-2, 2.5, 0), style),
        crate("Crate", (7.5, 0.5, 0)),
    ] + set_edges(GROUND_WIDTH, GROUND_DEPTH)


LEVELS = {8: level_jelly_pads, 18: level_wobble_yard}
SCENES = {"sandbox_jelly": sandbox}
