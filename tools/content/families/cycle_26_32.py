"""Levels 26 to 32: a set each around the explosives, the blades and fire, the
toaster and the force fields, then sets that mix two of them."""
from scene_kit import obj, comp, ref
from level_kit import common, ground, box, crate, place, set_edges, GROUND_WIDTH, GROUND_DEPTH
from blades import SAW_HEIGHT, TOWER_LIVE, hammer
import toaster as toaster_family

EDGES = set_edges(GROUND_WIDTH, GROUND_DEPTH)


def hint(target, hold=1.5):
    """The bot holds the head at `target` on every other try; the tries between are
    its usual throw, for when the hold alone does not break the ragdoll."""
    return obj("BotHint", components=[comp(
        "BotHint", target=ref(target), holdSeconds=hold, alternate=True)])


def spot(name, position):
    """An empty the bot pulls the head to."""
    return obj(name, position=position)


# --- 26: the powder stairs (explosives)

def powder_stairs(style):
    """Three wide steps down to the right, a bomb at the lip of each and the nuclear
    bomb at the foot: tumble the ragdoll down and every landing is by a bomb."""
    pal = "desert"
    steps = [box("Step%d" % i, (x, h / 2, 0), (2.2, h, 6), material="materials/stone")
             for i, (x, h) in enumerate([(-4, 3), (-1.8, 2), (0.4, 1)], start=1)]
    bombs = obj("Bombs", components=[comp("bombsCollection")], children=[
        place("bomb", "Bomb%d" % i, (x, h, -0.6)) for i, (x, h) in
        enumerate([(-3.2, 3), (-1.0, 2), (1.2, 1)], start=1)])
    return common((0, 4, -12), (-4.4, 3, 0), style, palette=pal) + [
        ground("Ground", 0, 0, 80, palette=pal),
        *steps,
        bombs,
        place("nuke_bomb", "NukeBomb", (3.4, 0, 0.4)),
        crate("Crate", (6, 0.5, 0)),
    ] + EDGES


# --- 27: the camp (fire and blades)

def camp(style):
    """A camp fire with its cauldron hung over it: put a hand or the head in the
    flames and the cauldron drops; traps wait either side, a hammer over the anvil."""
    pal = "workshop"
    return common((0, 2.8, -10), (-4, 0, 0), style, palette=pal) + [
        ground("Ground", 0, 0, 80, palette=pal),
        place("camp_fire", "CampFire", (0, 0, 0)),
        place("bear_trap", "BearTrap", (-2, 0, 0)),
        place("trap", "Trap", (2.6, 0, 0)),
        place("hammer_smoke", "HammerSmoke", (5.5, 0, 1.5)),
        hammer("Hammer", (5.5, 3.5, 1.5)),
        box("Log", (-6.5, 0.3, 0.5), (2.4, 0.6, 0.6), material="materials/wood"),
        spot("FireSpot", (0, 0.45, 0)),
        hint("FireSpot", hold=2.0),
    ] + EDGES


# --- 28: the kitchen wall (toaster)

def kitchen_wall(style):
    """A kitchen counter along a tiled wall and a toaster up on the wall shelf over
    it: lift the ragdoll high over the counter and drop it into the slot."""
    pal = "workshop"
    foot = (3.5, 3.2, 0)
    return common((0, 3.2, -11), (-4, 0, 0), style, clamp_height=1, palette=pal) + [
        ground("Ground", 0, 0, 80, palette=pal),
        box("TiledWall", (2, 3, 1.4), (14, 6, 0.5), material="materials/plastic_white"),
        box("Counter", (3, 0.5, 0.4), (6, 1, 1.6), material="materials/wood"),
        box("CounterTop", (3, 1.05, 0.3), (6.2, 0.1, 1.8), material="materials/dark_metal"),
        box("Shelf", (3.5, 3.1, 0.3), (2.6, 0.2, 1.6), material="materials/wood"),
        box("Bracket", (3.5, 2.6, 1.0), (0.2, 0.8, 0.2), material="materials/dark_metal"),
        toaster_family.toaster("Toaster", foot),
        crate("Crate", (1.2, 1.6, 0.2)),
    ] + toaster_family.slot_hint(foot) + EDGES


# --- 29: the updraft (force fields)

def updraft(style):
    """A fan in a floor pit blows straight up; a pusher crossing the floor shoves the
    ragdoll into the column, which throws it at the crates hung under the roof."""
    pal = "meadow"
    stream = {"": {"components": {"BoxCollider": {"size": [2.4, 2.4, 7], "center": [0, 0, 3.5]},
                                  "fan_trigger": {"forceStrength": 2200}}}}
    return common((0, 3.5, -12), (-5, 0, 0), style, palette=pal) + [
        ground("GroundLeft", -21, 0, 38, height=3, palette=pal),
        ground("GroundRight", 21, 0, 38, height=3, palette=pal),
        ground("PitFloor", 0, -2, 4, palette=pal),
        # Stops the pusher at the pit's lip; the ragdoll it shoves tips over it.
        box("Curb", (-2.4, 0.2, 0), (0.6, 0.4, 6), material="materials/dark_metal"),
        place("fan_volume", "UpFan", (0, -0.2, 0), (-90, 0, 0), stream),
        box("Grate", (0, -0.02, -1.6), (4, 0.04, 0.2), material="materials/dark_metal"),
        box("RoofBeam", (0, 6.6, 0.5), (7, 0.3, 0.4), material="materials/dark_metal"),
        box("GantryLeft", (-3.4, 3.3, 0.5), (0.3, 6.6, 0.3), material="materials/dark_metal"),
        box("GantryRight", (3.4, 3.3, 0.5), (0.3, 6.6, 0.3), material="materials/dark_metal"),
        crate("HungCrateA", (-1.2, 6, 0)),
        crate("HungCrateB", (1.2, 6, 0)),
        place("constant_pusher", "Pusher", (-8, 0.5, 0),
              overrides={"": {"components": {"applyconstantforce": {"forceMagnitude": 200}}}}),
        # Poles up on a post: it catches the ragdoll thrown out of the column.
        box("MagnetPost", (6, 1.3, 0.3), (0.3, 2.6, 0.3), material="materials/dark_metal"),
        place("magnet", "Magnet", (6, 3.2, 0), (0, 0, 180),
              {"": {"components": {"magnetForce": {"magnetRadius": 2.5}}}}),
        spot("ColumnSpot", (0, 1.2, 0)),
        hint("ColumnSpot", hold=1.0),
    ] + EDGES


# --- 30: the wind saws (blades with a fan)

def wind_saws(style):
    """A fan at the left blows along the floor into two saws at the right, one low and
    one on a crate: let go of the ragdoll in the wind and it is blown into the blades."""
    pal = "workshop"
    wind = {"": {"components": {"BoxCollider": {"size": [3, 3.2, 10], "center": [0, 0, 5]},
                                "fan_trigger": {"forceStrength": 1800}}}}
    return common((0, 2.8, -11), (-5, 0, 0), style, palette=pal) + [
        ground("Ground", 0, 0, 80, palette=pal),
        place("fan_volume", "Fan", (-3, 1.6, 0), (0, 90, 0), wind),
        place("saw", "SawLow", (2.5, SAW_HEIGHT, 0)),
        box("SawCrate", (4.4, 0.6, 0.2), (1.2, 1.2, 1.2), material="materials/wood"),
        place("saw", "SawHigh", (4.4, 1.2 + SAW_HEIGHT + 0.1, 0)),
        spot("WindSpot", (0, 1.3, 0)),
        hint("WindSpot", hold=1.2),
    ] + EDGES


# --- 31: breakfast bombs (the toaster with explosives)

def breakfast_bombs(style):
    """A toaster on a table with bombs on the floor either side: a cook throws the
    ragdoll out onto the bombs, a hard landing by the table sets them off; a molotov
    waits at the table's end."""
    pal = "workshop"
    foot = (0, 1.0, 0)
    bombs = obj("Bombs", components=[comp("bombsCollection")], children=[
        place("bomb", "Bomb%d" % i, (x, 0, z)) for i, (x, z) in
        enumerate([(-2.4, -0.3), (-3.0, 0.7), (2.4, -0.3), (3.0, 0.7)], start=1)])
    return common((0, 3, -10.5), (-4.8, 0, 0), style, palette=pal) + [
        ground("Ground", 0, 0, 80, palette=pal),
        box("Table", (0, 0.5, 0.2), (2.8, 1.0, 1.8), material="materials/wood"),
        toaster_family.toaster("Toaster", foot),
        bombs,
        place("molotov", "Molotov", (4.4, 0, 0.8)),
    ] + toaster_family.slot_hint(foot) + EDGES


# --- 32: the storm (electricity with a twister)

def storm(style):
    """A funnel swirls the ragdoll about between a live tower and a socket on a post;
    thunder rolls overhead: a swing in the wind touches a wire."""
    pal = "workshop"
    return common((0, 3.5, -12), (-5, 0, 0), style, palette=pal) + [
        ground("Ground", 0, 0, 80, palette=pal),
        place("tornado_funnel", "Funnel", (0, 2, 0)),
        place("electric_tower", "ElectricTower", (3.2, TOWER_LIVE, 0)),
        box("SocketPost", (-2.8, 1.2, 0.35), (0.6, 2.4, 0.4), material="materials/wood"),
        place("electric_socket", "ElectricSocket", (-2.8, 1.6, 0.1)),
        place("thunder_particles", "ThunderParticles", (4, 6.5, 2)),
        crate("Crate", (5.5, 0.5, 0)),
        hint("ElectricTower", hold=2.5),
    ] + EDGES


LEVELS = {26: powder_stairs, 27: camp, 28: kitchen_wall, 29: updraft, 30: wind_saws,
          31: breakfast_bombs, 32: storm}
