"""Levels 39 to 45: vehicles and their triggers, breakables and soft bodies, alone
and two at a time. Every piece is a prefab of its family (content/prefabs/hazards/);
this module only arranges them into sets."""
from scene_kit import obj, comp, ref, asset
from level_kit import (common, ground, box, crate, place, set_edges, GROUND_WIDTH,
                       GROUND_DEPTH)
import breakables
import softbody
import vehicles

DESERT, SNOW, DUSK = vehicles.PALETTE, breakables.PALETTE, softbody.PALETTE


def edges():
    return set_edges(GROUND_WIDTH, GROUND_DEPTH)


def flat_pane(name, x, y, z=0, pane=None):
    """A pane laid flat as a floor or a roof, its glass 2 m square about (x, y, z).
    Its frame is static, so the pane holds where it is put; posts under it are for
    the eye. `pane` sets BreakGlass fields."""
    overrides = {"Pane": {"components": {"BreakGlass": pane}}} if pane else None
    return place("glass_pane", name, (x + 1.1, y, z), rotation=(0, 0, 90), overrides=overrides)


def pane_posts(name, x, top, z_half=1.08, half=1.1, material="materials/metal"):
    """Four thin posts from the ground up to a flat pane's frame."""
    return [box("%s%d" % (name, i), (x + sx * half, top / 2, sz * z_half), (0.14, top, 0.14),
                material=material)
            for i, (sx, sz) in enumerate([(-1, -1), (-1, 1), (1, -1), (1, 1)])]


def camera(objects):
    return next(o for o in objects if o["name"] == "Main Camera")


def follow_component(objects):
    return next(c for c in camera(objects)["components"] if c["type"] == "cameraFollow")


def follow(objects):
    """The camera's follow fields."""
    return follow_component(objects)["fields"]


def stone_hint():
    """The bot taps the bulldozer's stone before each throw, as a player would."""
    return obj("BotHint", components=[comp("BotHint", tap=ref("Stone"), alternate=True)])


def level_trench(style):
    """The trench: the ragdoll stands at the bottom of a trench; on its left rim a
    bulldozer faces it, held by the stone at its blade. Grabbing the stone starts the
    bulldozer and frees it: it shoves the stone off the rim and drops in after it."""
    return common((0, 1, -11), (0, -3, 0), style, controls=vehicles.bulldozer_controls(style),
                  palette=DESERT) + [
        # A thick floor: a part the bulldozer lands on is pushed back up, not through.
        ground("RimLeft", -23, 0, 40, height=6, palette=DESERT),
        ground("RimRight", 23, 0, 40, height=6, palette=DESERT),
        ground("TrenchFloor", 0, -3, 6, height=3, palette=DESERT),
        # The stone opens the throttle only a tenth: with its usual torque the bulldozer
        # would creep and never reach the rim.
        place("bulldozer", "Bulldozer", (-7, 1.1, 0), (0, 90, 0), overrides={"": {"components": {
            "CarControl": {"motorTorque": 60000}}}}),
        # A chock as well: the throttle outlives the level that opened it, and a bulldozer
        # already rolling waits at the stone until the player grabs it.
        place("bulldozer_stone", "Stone", (-4.3, 0.45, 0)),
        crate("TrenchCrate", (2.2, -2.5, 0.6)),
        stone_hint(),
    ] + edges()


def level_glass_tower(style):
    """The glass tower: three glass floors one above the other on thin posts, the
    ragdoll on the top one. Slammed down, it crashes through each floor in turn onto
    the glowing crates at the foot."""
    floors = [1.3, 2.6, 3.9]
    objects = common((0, 5, -10), (0, floors[-1] + 0.05, 0), style, palette=SNOW)
    follow(objects)["plusY"] = 0.5  # low enough to keep the whole tower in view
    return objects + [
        ground("Ground", 0, 0, 80, palette=SNOW),
        # Thin glass: a ragdoll slammed onto it goes through, one standing on it does not.
        *[flat_pane("Floor%d" % i, 0, y, pane={"forceTreshold": 60})
          for i, y in enumerate(floors, start=1)],
        *pane_posts("Post", 0, floors[-1]),
        place("outline_crate", "OutlineCrate", (-2.2, 0.5, 0)),
        place("outline_crate", "OutlineCrate2", (2.2, 0.5, 0)),
        place("glow_lamp", "GlowLamp", (-5, 0, 1.5)),
    ] + edges()


def level_jelly_well(style):
    """The jelly well: a narrow shaft three metres deep, a big jelly ball at its
    bottom and crates beside it, a small jelly ball on a shelf halfway down. The
    ragdoll stands on the rim. The jelly takes no finger here: under a ragdoll lying
    against it, it would take the press meant for the ragdoll."""
    objects = common((0, 1, -11), (-3, 0, 0), style, palette=DUSK)
    follow(objects)["plusY"] = 0.5  # low enough to keep the bottom of the shaft in view
    return objects + [
        softbody.solver(),
        ground("RimLeft", -22, 0, 40, height=4, palette=DUSK),
        ground("RimRight", 22, 0, 40, height=4, palette=DUSK),
        ground("WellFloor", 0, -3, 4, palette=DUSK),
        box("Shelf", (1.6, -1.2, 0), (0.8, 0.4, 3), material="materials/blue"),
        softbody.jelly("JellySmall", (1.55, -0.6, 0), radius=0.4, picker=False),
        softbody.jelly("JellyBig", (-0.6, -2.2, 0.3), radius=0.8, picker=False),
        crate("WellCrate", (1.3, -2.5, -0.6)),
        crate("WellCrate2", (1.3, -2.5, 0.7)),
    ] + edges()


def level_car_port(style):
    """The car port: a glass roof on posts, and over it the chute that drops a car
    nose first every few seconds, through the glass and onto whatever is below. The
    ragdoll stands clear of it, by a horn."""
    roof = 3.2
    return common((0, 3, -10), (-3, 0, 0), style, palette=DESERT) + [
        # Thick, so a part a falling car lands on is pushed back up, not through.
        ground("Ground", 0, 0, 80, height=3, palette=DESERT),
        flat_pane("RoofLeft", 1.8, roof),
        flat_pane("RoofRight", 4.0, roof),
        *pane_posts("PostLeft", 1.8, roof),
        *pane_posts("PostRight", 4.0, roof),
        # Steeply nose down, a car is shorter than the roof between its rails.
        place("vehicle_spawner", "VehicleSpawner", (1.8, 6, 0), overrides={"": {"components": {
            "initiateCar": {"spawnInterval": 7, "rotationAngle": 65}}}}),
        place("horn", "Horn", (-6, 0, 2)),
    ] + edges()


def level_helipad(style):
    """The helipad: a helicopter on a tall block, jelly balls at its foot. The camera
    holds the whole set until the ragdoll is lifted onto the pad; from there on it
    follows."""
    objects = common((0, 3.5, -11), (-4, 0, 0), style,
                     controls=softbody.obi_controls(style, "JellyBig"), palette=DESERT)
    follow_component(objects)["enabled"] = False  # the landing zone turns it on
    return objects + [
        softbody.solver(),
        ground("Ground", 0, 0, 80, palette=DESERT),
        box("Block", (4.5, 2, 0.5), (5, 4, 4), material="materials/blue"),
        place("helicopter", "Helicopter", (4.5, 4, 0.5), overrides={"LandingZone": {
            "components": {"HelliTrigger": {"mainCam": ref("Main Camera")}}}}),
        softbody.jelly("JellyBig", (0.9, 0.8, 0), radius=0.8),
        softbody.jelly("JellySmall", (-1.2, 0.45, 0.8), radius=0.45, picker=False),
        crate("Crate", (-7, 0.5, 0)),
    ] + edges()


def shredder(position, puppets):
    """A glowing shredder box: a part of either ragdoll inside it breaks both."""
    return obj("Shredder", position=position, components=[
        comp("BoxCollider", size=[1.6, 2.4, 2], isTrigger=True)] +
        [comp("BreakRagdoll", ragdollPuppet=ref(p, "RagdollPuppet")) for p in puppets],
        children=[obj("Glow", scale=(1.6, 2.4, 2), components=[
            comp("MeshFilter", mesh="Cube"),
            comp("MeshRenderer", materials=[asset("materials/shredder")], castShadows=False)])])


def level_glass_shredder(style):
    """Two ragdolls, one shredder wired to both, behind a slanted glass wall that a
    tap shatters: pull either into the shredder and both break."""
    objects = common((0, 2.5, -10), (-4, 0, 0), style,
                     controls=softbody.two_ragdoll_controls(style), palette=DUSK)
    for o in objects:
        if o["name"] == "Character":
            o["components"][0]["fields"]["numberofRagdoll"] = 0  # only both breaking wins
        if o["name"] == "Level":
            o["components"].append(comp("twoRagdollController",
                                        ragdollref1=ref("Character", "RagdollRef"),
                                        ragdollref2=ref("Character2", "RagdollRef")))
    puppets = ["Character/" + style + "Ragdoll", "Character2/ragdoll2"]
    return objects + [
        softbody.second_character((-1, 0, 0)),
        ground("Ground", 0, 0, 80, palette=DUSK),
        place("glass_pane", "GlassWall", (2.2, 0, 0), rotation=(0, 40, 0), overrides={
            "Pane": {"components": {"BreakGlass": {"BreakByClick": True}}}}),
        shredder((4.4, 1.2, 0), puppets),
        obj("ShredderPoint", position=(4.4, 1.4, 0)),
        # Tap the glass away, then pull a ragdoll into the shredder.
        obj("BotHint", components=[comp("BotHint", target=ref("ShredderPoint"),
                                        tap=ref("GlassWall/Pane"), holdSeconds=1.5)]),
    ] + edges()


def level_downhill(style):
    """Downhill to the tank: the ragdoll on a snowy hill with loose wheels, a car
    parked behind it, and a ramp down to a tank at its foot that falls apart when the
    ragdoll touches it."""
    objects = common((0, 3, -10), (-3, 2.5, 0), style, palette=SNOW)
    follow(objects)["plusY"] = 0.5  # low enough to keep the foot of the hill in view
    objects += [
        ground("Ground", 0, 0, 80, palette=SNOW),
        box("Hill", (-3.5, 1.25, 0), (4, 2.5, 4), material="materials/grey"),
        box("Ramp", (0.5, 1.1, 0), (4.8, 0.3, 3), material="materials/blue",
            rotation=(0, 0, -32)),
        place("loose_wheel", "LooseWheel", (-2.2, 2.95, 0.9)),
        place("loose_wheel", "LooseWheel2", (-4.5, 2.95, -0.8)),
        place("tank", "Tank", (4.6, 0, 0)),
        place("car", "Car", (-7.6, 1.0, 1.5)),
    ] + edges()
    return breakables.with_tank_parts(objects, "Tank")


LEVELS = {39: level_trench, 40: level_glass_tower, 41: level_jelly_well, 42: level_car_port,
          43: level_helipad, 44: level_glass_shredder, 45: level_downhill}
