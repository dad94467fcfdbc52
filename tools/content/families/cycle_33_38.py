"""Levels 33 to 38 of the cycle: jelly and size props, mechanisms and movers,
launchers, and sets that mix two of them."""
from scene_kit import obj, comp, ref
from level_kit import common, ground, box, crate, place, set_edges, GROUND_WIDTH, GROUND_DEPTH
from jelly import BLOCK, power_up
from launchers import head, with_laser_targets


def floor(palette):
    return [ground("Ground", 0, 0, 80, palette=palette)] + set_edges(GROUND_WIDTH, GROUND_DEPTH)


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
    """The jelly well: a pit between two ledges, its floor a bed of jelly, and a
    shrink orb in its mouth: a ragdoll dropped past the orb bounces back up into it."""
    palette = "dusk"
    pit_floor = -1.8
    jelly_y = pit_floor + BLOCK[1] / 2
    return common((0, 1.5, -10), (-4, 0, 0), style, palette=palette) + [
        ground("GroundLeft", -21.5, 0, 37, height=4, palette=palette),
        ground("GroundRight", 21.5, 0, 37, height=4, palette=palette),
        ground("PitFloor", 0, pit_floor, 6, palette=palette),
        place("jelly_block", "JellyLeft", (-2.1, jelly_y, 0)),
        place("anim_jelly", "AnimJelly", (0, jelly_y, 0)),
        place("jelly_block", "JellyRight", (2.1, jelly_y, 0)),
        # At full push its bomb would fling the pieces out of the set.
        power_up("power_up_shrink", "PowerUpShrink", (0, 1.2, 0), style, bomb_push=400),
        crate("CrateA", (5, 0.5, 0)),
        crate("CrateB", (5, 1.5, 0)),
    ] + set_edges(GROUND_WIDTH, GROUND_DEPTH)


def level_saucer(style):
    """The saucer under fire: a cannon waits behind a wall, a spinning saucer hovers
    on the near side. Lift the head over the wall: a shot breaks what it hits, and one
    that misses flies on into the saucer, whose blast breaks every part near it."""
    palette = "workshop"
    return common((0, 3, -10), (-4.5, 0, 0), style, palette=palette) + floor(palette) + [
        box("Wall", (0, 1.5, 0), (0.4, 3, 3), material="materials/blue"),
        place("spaceship", "Spaceship", (-3.5, 3.8, 0)),
        pedestal("Tower", 4.5, 2.2),
        cannon("Cannon", (4.5, 2.2, 0), head(style)),
        crate("Crate", (-8, 0.5, 0)),
    ]


def level_fireball_springboard(style):
    """The fireball springboard: a tank on a ledge fires along the set at whatever
    crosses the mouth of its barrel; a jelly block under that line throws a ragdoll
    dropped on it up into the fire."""
    palette = "desert"
    ledge = 1.6
    tank_x = -5.5
    # The tank's trigger volume lies 4 m ahead of it, 1.35 m over its treads.
    return common((0, 3, -10), (1.5, 0, 0), style, palette=palette) + floor(palette) + [
        box("Ledge", (tank_x + 0.2, ledge / 2, 0), (3.4, ledge, 3), material="materials/grey"),
        place("fireball_tank", "FireballTank", (tank_x, ledge, 0)),
        place("jelly_block", "Springboard", (tank_x + 4, BLOCK[1] / 2, 0)),
        crate("Crate", (5.5, 0.5, 0)),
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
        # Its wall (2 m deep) slides 3 m back from across the beams' line at z = 0, and returns.
        place("moving_wall", "Shutter", (3, 0, -0.5)),
    ]


def level_giant_cellar(style):
    """The giant in the cellar: a green orb under a low roof makes the ragdoll grow
    until it fills the cellar and shoves into the barrel stack, which bursts."""
    palette = "dusk"
    roof = 3.4
    return common((0, 3, -10), (-5, 0, 0), style, palette=palette) + floor(palette) + [
        box("Roof", (0.5, roof + 0.2, 0), (7, 0.4, 3), material="materials/wood"),
        box("PillarLeft", (-2.8, roof / 2, 1.3), (0.4, roof, 0.4), material="materials/wood"),
        box("PillarRight", (3.8, roof / 2, 1.3), (0.4, roof, 0.4), material="materials/wood"),
        power_up("power_up_grow", "PowerUpGrow", (-1, 1.2, 0), style),
        place("barrel_tower", "BarrelStack", (2.5, 0, 0)),
        # The usual throw rarely reaches under the roof: pull the head into the orb.
        obj("BotHint", components=[comp(
            "BotHint", target=ref("PowerUpGrow"), holdSeconds=2.5, alternate=True)]),
    ]


def level_anvil_trampoline(style):
    """The anvil trampoline: a press button between two jelly blocks, its anvil hung
    high over it. Bounce the ragdoll off the jellies onto the button, or push it down
    there, and the anvil drops on it; a barrel stack behind it bursts at a touch."""
    palette = "workshop"
    return common((0, 3, -10), (-5, 0, 0), style, palette=palette) + floor(palette) + [
        place("jelly_block", "JellyLeft", (-2, BLOCK[1] / 2, 0)),
        place("press_button", "PressButton", (0, 0, 0)),
        place("jelly_block", "JellyRight", (2, BLOCK[1] / 2, 0)),
        place("barrel_tower", "BarrelStack", (-8.5, 0, 0)),
    ]


LEVELS = {
    33: level_jelly_well,
    34: level_saucer,
    35: level_fireball_springboard,
    36: level_laser_shutter,
    37: level_giant_cellar,
    38: level_anvil_trampoline,
}
