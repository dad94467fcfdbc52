"""Levels 33 to 38 of the cycle: jelly and size props, mechanisms and movers,
launchers, and sets that mix two of them."""
from scene_kit import obj, comp, ref
from level_kit import common, ground, box, crate, place, set_edges, GROUND_WIDTH, GROUND_DEPTH
from jelly import BLOCK, power_up
from launchers import head, with_laser_targets


def floor(palette):
    return [ground("Ground", 0, 0, 80, palette=palette)] + set_edges(GROUND_WIDTH, GROUND_DEPTH)


def hint(target, hold=1.5, alternate=False, tap=None):
    fields = {"target": ref(target), "holdSeconds": hold, "alternate": alternate}
    if tap:
        fields["tap"] = ref(tap)
    return obj("BotHint", components=[comp("BotHint", **fields)])


def spot(name, position):
    """An empty marker a bot hint pulls toward."""
    return obj(name, position=position)


def cannon(name, position, target):
    return place("cannon", name, position,
                 overrides={"Turret": {"components": {"cannon": {"target": ref(target)}}}})


def laser(name, position, rotation, length):
    return place("laser", name, position, rotation, overrides={
        "EmitterTemplate": {"components": {"LaserBeam": {"MaxLength": length}}}})


def pedestal(name, x, top, size=1.6, material="materials/grey"):
    """A square block standing on the floor, its top at `top`."""
    return box(name, (x, top / 2, 0), (size, top, size), material=material)


def level_jelly_well(style):
    """The jelly well: a pit between two ledges, its floor a bed of jelly; a shrink
    orb hangs over the mouth. Drop the ragdoll in and it bounces up into the orb."""
    palette = "dusk"
    pit_floor = -2.5
    jelly_y = pit_floor + BLOCK[1] / 2
    return common((0, 1.5, -10), (-4.5, 0, 0), style, palette=palette) + [
        ground("GroundLeft", -21.5, 0, 37, height=4, palette=palette),
        ground("GroundRight", 21.5, 0, 37, height=4, palette=palette),
        ground("PitFloor", 0, pit_floor, 6, palette=palette),
        place("jelly_block", "JellyLeft", (-2.1, jelly_y, 0)),
        place("anim_jelly", "AnimJelly", (0, jelly_y, 0)),
        place("jelly_block", "JellyRight", (2.1, jelly_y, 0)),
        power_up("power_up_shrink", "PowerUpShrink", (0, 1.2, 0), style),
        crate("CrateA", (6, 0.5, 0)),
        crate("CrateB", (6, 1.5, 0)),
    ] + set_edges(GROUND_WIDTH, GROUND_DEPTH)


def level_saucer(style):
    """The saucer under fire: a spinning saucer hovers over a wall with a cannon
    beyond it. Lift the head over the wall: a shot that misses it hits the saucer,
    whose blast breaks whatever part is near."""
    palette = "workshop"
    return common((0, 3, -10), (-3.5, 0, 0), style, palette=palette) + floor(palette) + [
        box("Wall", (0.5, 1.3, 0), (0.4, 2.6, 3), material="materials/blue"),
        place("spaceship", "Spaceship", (0.5, 4.3, 0)),
        pedestal("Tower", 6, 2.2),
        cannon("Cannon", (6, 2.2, 0), head(style)),
        crate("Crate", (-7.5, 0.5, 0)),
    ]


def level_fireball_springboard(style):
    """The fireball springboard: a tank on a ledge fires along the set at whatever
    crosses the mouth of its barrel; a jelly block under that line throws a ragdoll
    dropped on it up into the fire."""
    palette = "desert"
    ledge = 2
    return common((0, 3, -10), (3, 0, 0), style, palette=palette) + floor(palette) + [
        box("Ledge", (-7.5, ledge / 2, 0), (5, ledge, 3), material="materials/grey"),
        place("fireball_tank", "FireballTank", (-8, ledge, 0)),
        place("jelly_block", "Springboard", (-4, BLOCK[1] / 2, 0)),
        place("rising_jelly", "RisingJelly", (0.5, 0.3, 0)),
        crate("Crate", (7, 0.5, 0)),
    ]


def level_laser_shutter(style):
    """The laser shutter: three beams from a post cross the set one above the other;
    a wall slides to and fro across the two low ones, cutting them off half the time.
    Hang the ragdoll in the beams until a part burns through."""
    palette = "desert"
    beams = (0.8, 1.6, 2.8)
    post_x = 5
    lasers = [laser("Laser%d" % i, (post_x - 0.45, y, 0), (0, -90, 0), 7) for i, y in enumerate(beams)]
    return with_laser_targets(common((0, 3, -10), (-4, 0, 0), style, clamp_height=3,
                                     palette=palette)) + floor(palette) + [
        box("LaserPost", (post_x, 1.6, 0), (0.4, 3.2, 0.4), material="materials/grey"),
        *lasers,
        # Its wall (2 m deep) slides 3 m along z, across the beams' line at z = 0 and back.
        place("moving_wall", "Shutter", (3, 0, -2.5)),
        spot("BeamSpot", (0.5, beams[1] + 0.7, 0)),
        hint("BeamSpot", hold=6),
    ]


def level_giant_cellar(style):
    """The giant in the cellar: a green orb inside a low cellar makes the ragdoll
    grow until it is jammed under the roof, against a barrel stack that bursts."""
    palette = "dusk"
    roof = 3.4
    return common((0, 3, -10), (-5, 0, 0), style, palette=palette) + floor(palette) + [
        box("Roof", (3, roof + 0.2, 0), (9, 0.4, 3), material="materials/wood"),
        box("PillarLeft", (-1.3, roof / 2, 1.3), (0.4, roof, 0.4), material="materials/wood"),
        box("PillarRight", (7.3, roof / 2, 1.3), (0.4, roof, 0.4), material="materials/wood"),
        power_up("power_up_grow", "PowerUpGrow", (1, 1.2, 0), style),
        place("barrel_tower", "BarrelStack", (5.5, 0, 0)),
        hint("PowerUpGrow", hold=2.5, alternate=True),
    ]


def spinner(name, x, speed):
    return place("fidget_spinner", name, (x, 0, 0.6), overrides={
        "Spinner": {"components": {"rotateFidget": {"rotationSpeed": speed}}}})


def level_trampoline_spinners(style):
    """Spinners over a jelly bed: two bars sweep the air over four jelly blocks;
    every bounce throws the ragdoll up into their path."""
    palette = "workshop"
    bed = [place("jelly_block", "Jelly%d" % i, (x, BLOCK[1] / 2, 0))
           for i, x in enumerate((-1.7, 0, 1.7, 3.4))]
    return common((0, 3, -10), (-5, 0, 0), style, palette=palette) + floor(palette) + bed + [
        spinner("SpinnerLeft", -0.85, 240),
        spinner("SpinnerRight", 2.55, -240),
        crate("Crate", (7, 0.5, 0)),
    ]


LEVELS = {
    33: level_jelly_well,
    34: level_saucer,
    35: level_fireball_springboard,
    36: level_laser_shutter,
    37: level_giant_cellar,
    38: level_trampoline_spinners,
}
