"""The last six levels of the cycle: each mixes two or three hazard families
(between them every family), rising to a busy last set. They build on the
families' prefabs and helpers; the prefabs themselves belong to the families."""
from scene_kit import obj, comp, ref
from level_kit import box, crate, place, set_edges, GROUND_WIDTH, GROUND_DEPTH
import level_kit
import blades
import jelly
import launchers
import softbody
import toaster
import vehicles


def common(palette, *args, **kwargs):
    return level_kit.common(*args, palette=palette, **kwargs)


def floor(palette):
    return [level_kit.ground("Ground", 0, 0, 80, palette=palette)] + set_edges(
        GROUND_WIDTH, GROUND_DEPTH)


def hint(**fields):
    return obj("BotHint", components=[comp("BotHint", **fields)])


def raised_saw(name, x, height):
    """A saw on its post, raised on a block pillar when its blade centre is `height`
    over the floor."""
    foot = height - blades.SAW_HEIGHT
    pillar = [box(name + "Pillar", (x, foot / 2, 0.14), (0.9, foot, 0.7),
                  material="materials/grey")] if foot > 0 else []
    return pillar + [place("saw", name, (x, height, 0))]


def bombs(name, xs):
    return obj(name, components=[comp("bombsCollection")], children=[
        place("bomb", "%s%d" % (name, i), (x, 0, 0)) for i, x in enumerate(xs, start=1)])


def level_spring_forge(style):
    """The spring forge: a jelly pad at the foot of a saw raised on a pillar: drop the
    ragdoll on the jelly and it bounces up into the blade; a camp fire's cauldron
    waits on the right, a bear trap on the left."""
    palette = "dusk"
    return common(palette, (0, 3, -10), (-2.5, 0, 0), style) + floor(palette) + [
        place("jelly_block", "JellyPad", (0, jelly.BLOCK[1] / 2, 0)),
        *raised_saw("Saw", 2.2, 2.6),
        place("camp_fire", "CampFire", (5.5, 0, 0)),
        place("bear_trap", "BearTrap", (-5.5, 0, 0)),
        hint(target=ref("Saw"), holdSeconds=1.5),
    ]


def level_fire_gallery(style):
    """The fire gallery: a fan on the right blows the ragdoll toward a fireball tank
    on the left, whose shot breaks the first part in front of its barrel; glass panes
    line the back and a ball on its ramp rolls into one."""
    palette = "snow"
    fire_zone = (-4, 1.35, 0)  # the tank's trigger, 4 m ahead of its root
    return common(palette, (0, 3, -11), (0.5, 0, 0), style) + floor(palette) + [
        place("fireball_tank", "FireballTank", (-8, 0, 0)),
        place("fan_volume", "VolumeFan", (7, 1.6, 0), (0, -90, 0), {"": {"components": {
            "BoxCollider": {"size": [3, 3.2, 12], "center": [0, 0, 6]},
            "fan_trigger": {"forceStrength": 1500}}}}),
        place("glass_pane", "PaneLeft", (-3, 0, 2.4), (0, 90, 0)),
        place("glass_pane", "PaneRight", (3, 0, 2.4), (0, 90, 0), {"Pane": {"components": {
            "BreakGlass": {"BreakByClick": True}}}}),
        place("breaker_ball", "BreakerBall", (5.5, 0, 2.4), (0, 180, 0)),
        obj("FireZone", position=fire_zone),
        hint(target=ref("FireZone"), holdSeconds=2, alternate=True),
    ]


def level_demolition_yard(style):
    """The demolition yard: grabbing the stone starts the bulldozer from the left;
    bombs wait on the far side of the ragdoll, a press button beyond them drops
    an anvil on whoever steps on it; a molotov stands at the back. The bot taps the stone first."""
    palette = "desert"
    return common(palette, (0, 3, -11), (-1, 0, 0), style,
                  controls=vehicles.bulldozer_controls(style)) + floor(palette) + [
        place("bulldozer", "Bulldozer", (-9, 1.1, 0.5), (0, 90, 0)),
        place("bulldozer_stone", "Stone", (-4, 0.45, -2)),
        bombs("Bombs", [2.5, 4, 5.5]),
        place("press_button", "PressButton", (8, 0, 0)),
        place("molotov", "Molotov", (1.2, 0, 3)),
        hint(tap=ref("Stone"), alternate=True),
    ]


def level_soft_kitchen(style):
    """The soft kitchen: a jelly ball sits in the mouth of a toaster on a counter; the
    finger can take the jelly too, to clear the slot, or the ragdoll can knock it out.
    A live socket on the wall behind the ragdoll."""
    palette = "dusk"
    counter = 1.0
    foot = (3, counter, 0)
    return common(palette, (0, 3.2, -10), (-2.5, 0, 0), style,
                  controls=softbody.obi_controls(style, "Jelly")) + floor(palette) + [
        softbody.solver(),
        box("Counter", (3, counter / 2, 0.2), (2.4, counter, 1.6), material="materials/wood"),
        toaster.toaster("Toaster", foot),
        softbody.jelly("Jelly", (3, counter + toaster.HEIGHT + 0.6, 0)),
        *blades.wall_socket("ElectricSocket", -6, 1.1),
    ] + toaster.slot_hint(foot)


def level_laser_mill(style):
    """The laser mill: a belt whose magnet switches on under a laser fence and pulls the
    ragdoll up into the beam; a spinner sweeps the floor on the left. The camera holds
    its height, so a part held in the beam stays there."""
    palette = "workshop"
    beam_y = 2.3
    objects = common(palette, (0, 3, -10), (-2.5, 0, 0), style, clamp_height=3)
    return launchers.with_laser_targets(objects) + floor(palette) + [
        place("treadmill", "Treadmill", (1.5, 0.1, 0), overrides={"Magnet": {
            "transform": {"position": [0.5, 3.0, 0], "rotation": [0, 0, 0]},
            # Strong enough to lift a part off the belt through the beam.
            "components": {"magnetForce": {"magnetF": 40}}}}),
        box("LaserPost", (7.45, (beam_y - 0.25) / 2, 0), (0.4, beam_y - 0.25, 0.4),
            material="materials/grey"),
        launchers.laser("Laser", (7, beam_y, 0), (0, -90, 0)),
        place("fidget_spinner", "FidgetSpinner", (-6.5, 0, 0)),
        # The bot lifts the ragdoll by the head so its body hangs in the beam until a
        # part burns through (dropped on the belt instead, it won only now and then).
        obj("BeamSpot", position=(-2.5, beam_y + 0.7, 0)),
        hint(target=ref("BeamSpot"), holdSeconds=10),
    ]


def level_finale(style):
    """The finale: a cannon behind a wall on the left, a saw, a jelly pad, the ragdoll,
    a row of bombs and a barrel tower that bursts; a glass pane and a glowing lamp at
    the back, thunder overhead."""
    palette = "desert"
    return common(palette, (0, 4, -13), (0, 0, 0), style) + floor(palette) + [
        # The wall hides the head from the cannon until it is lifted over 2.5 m or so.
        box("Tower", (-10, 0.6, 0), (1.6, 1.2, 1.6), material="materials/grey"),
        launchers.cannon("Cannon", (-10, 1.2, 0), launchers.head(style)),
        box("Wall", (-8, 1.4, 0), (0.4, 2.8, 3), material="materials/blue"),
        *raised_saw("Saw", -5.5, 1.0),
        place("jelly_block", "JellyPad", (-2.5, jelly.BLOCK[1] / 2, 0)),
        bombs("Bombs", [2.5, 3.7]),
        place("barrel_tower", "BarrelStack", (6.5, 0, 0)),
        crate("Crate", (9.5, 0.5, 0)),
        place("glass_pane", "Pane", (3, 0, 2.6), (0, 90, 0)),
        place("glow_lamp", "GlowLamp", (0.8, 0, 3)),
        place("thunder_particles", "ThunderParticles", (1, 7.5, 3)),
        hint(target=ref("Saw"), holdSeconds=1.5, alternate=True),
    ]


LEVELS = {46: level_spring_forge, 47: level_fire_gallery, 48: level_demolition_yard,
          49: level_soft_kitchen, 50: level_laser_mill, 51: level_finale}
