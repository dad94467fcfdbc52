"""Projectile launchers: the turret cannon, the fireball tank and the laser
emitter; their sandbox and the levels built around the cannon and the laser."""
from scene_kit import obj, comp, ref, asset, sound
from level_kit import box, set_edges, sandbox_view, PARTS, GROUND_WIDTH, GROUND_DEPTH
import level_kit

PALETTE = "desert"  # this family's sky and ground (level_kit.PALETTES)


def common(*args, **kwargs):
    return level_kit.common(*args, palette=PALETTE, **kwargs)


def ground(*args, **kwargs):
    return level_kit.ground(*args, palette=PALETTE, **kwargs)


def shape(name, mesh, position=(0, 0, 0), scale=(1, 1, 1), material="materials/grey",
          rotation=(0, 0, 0), collider=None, layer=0, tag="Untagged", active=True, children=()):
    """A primitive mesh; `collider` is a collider component, or None for a shape only seen."""
    comps = [comp("MeshFilter", mesh=mesh), comp("MeshRenderer", materials=[asset(material)])]
    if collider:
        comps.insert(0, collider)
    return obj(name, position=position, rotation=rotation, scale=scale, layer=layer, tag=tag,
               active=active, components=comps, children=list(children))


def burst(name, position, active=False):
    """An explosion that plays once when switched on."""
    return obj(name, position=position, active=active,
               components=[comp("ParticleSystem", preset="explosion")])


# ------------------------------------------------------------------ cannon

def cannon_prefab():
    """A turret on a pedestal. The barrel is the turret's local y (the cannon turns
    about z); the muzzle's forward points along it. Shots are iron balls tagged
    "breaker" on layer 2, so balls lying about never block the cannon's sight; the
    pedestal is on layer 2 too, as the sight ray starts inside the turret."""
    root = "Cannon"
    ball = shape("ProjectileTemplate", "Sphere", scale=(0.34, 0.34, 0.34), material="materials/cannon_iron",
                 collider=comp("SphereCollider", radius=0.5), layer=2, tag="breaker", active=False,
                 children=[sound("Boom", "cannon_boom")])  # each shot's copy booms as it appears
    ball["components"].append(comp("Rigidbody", mass=6))
    turret = obj("Turret", position=(0, 1.7, 0), components=[comp(
        "cannon", projectilePrefab=ref(root + "/Turret/ProjectileTemplate"),
        muzzle=ref(root + "/Turret/Muzzle"), launchForce=12000, visibilityRange=40)],
        children=[
            shape("Dome", "Sphere", scale=(0.8, 0.8, 0.8), material="materials/cannon_iron"),
            shape("Barrel", "Cylinder", position=(0, 0.55, 0), scale=(0.34, 0.55, 0.34),
                  material="materials/cannon_iron"),
            shape("Rim", "Cylinder", position=(0, 1.05, 0), scale=(0.44, 0.06, 0.44),
                  material="materials/dark_plastic"),
            obj("Muzzle", position=(0, 1.35, 0), rotation=(-90, 0, 0)),
            ball])
    return obj(root, children=[
        shape("Pedestal", "Cube", position=(0, 0.65, 0), scale=(1.2, 1.3, 1.2), material="materials/grey",
              collider=comp("BoxCollider"), layer=2),
        shape("Cap", "Cylinder", position=(0, 1.33, 0), scale=(0.9, 0.05, 0.9),
              material="materials/dark_plastic"),
        turret])


def cannon(name, position, target):
    return {"prefab": "hazards/cannon", "name": name,
            "transform": {"position": list(position), "rotation": [0, 0, 0], "scale": [1, 1, 1]},
            "overrides": {"Turret": {"components": {"cannon": {"target": ref(target)}}}}}


# ------------------------------------------------------------------ fireball tank

def fireball_tank_prefab():
    """A small tank facing +x. Its root carries the trigger volume along the line of
    fire in front of the barrel (on layer 2, so rays pass it); a ragdoll part
    inside sets the ball off. The fireball is a trigger tagged "TankBreaker": a
    ragdoll part it touches breaks, and it flies through everything else."""
    root = "FireballTank"
    ball = shape("BallTemplate", "Sphere", scale=(0.6, 0.6, 0.6), material="materials/fireball",
                 collider=comp("SphereCollider", radius=0.5, isTrigger=True), layer=2, tag="TankBreaker",
                 active=False,
                 children=[obj("Flames", components=[comp("ParticleSystem", preset="fire")])])
    ball["components"].append(comp("Rigidbody", mass=8))
    return obj(root, layer=2, components=[
        comp("BoxCollider", isTrigger=True, center=[4.0, 1.35, 0], size=[1.8, 1.2, 1.2]),
        comp("shootingFireBall", ball=ref(root + "/BallTemplate"), ballStartPos=ref(root + "/LaunchPoint"),
             forceDirec=[100, 0, 0], TankExplosionParticles=ref(root + "/TankExplosion"),
             ragdollExplosionParticles=ref(root + "/RagdollExplosion"))],
        children=[
            shape("TreadFront", "Cube", position=(0, 0.25, -0.6), scale=(2.6, 0.5, 0.4),
                  material="materials/dark_plastic", collider=comp("BoxCollider")),
            shape("TreadBack", "Cube", position=(0, 0.25, 0.6), scale=(2.6, 0.5, 0.4),
                  material="materials/dark_plastic", collider=comp("BoxCollider")),
            shape("Hull", "Cube", position=(0, 0.75, 0), scale=(2.4, 0.6, 1.5),
                  material="materials/tank_olive", collider=comp("BoxCollider")),
            shape("Turret", "Cube", position=(-0.2, 1.35, 0), scale=(1.2, 0.6, 1.1),
                  material="materials/tank_olive", collider=comp("BoxCollider")),
            shape("Barrel", "Cylinder", position=(1.15, 1.35, 0), rotation=(0, 0, 90),
                  scale=(0.3, 0.75, 0.3), material="materials/tank_olive"),
            obj("LaunchPoint", position=(2.2, 1.35, 0)),
            ball,
            burst("TankExplosion", (2.1, 1.35, 0)),
            burst("RagdollExplosion", (4.0, 1.35, 0))])


# ------------------------------------------------------------------ laser

def laser_prefab():
    """A laser housing that shines along its forward: the emitter is the laser kit's
    second beam with a LaserBeam, kept inactive as the template that is placed."""
    root = "Laser"
    emitter = {"prefab": "laser2", "name": "EmitterTemplate", "active": False,
               "overrides": {"": {"addComponents": [comp(
                   "LaserBeam", MaxLength=20, HitOffset=0.02,
                   HitEffect=ref(root + "/EmitterTemplate/HitEffect")),
                   comp("AudioSource", clip=asset("sounds/laser_hum"), volume=0.3, loop=True,
                        playOnAwake=True)]}}}
    return obj(root, components=[comp(
        "lazerInstan", laserPrefab=ref(root + "/EmitterTemplate"), spawnPoint=ref(root + "/SpawnPoint"))],
        children=[
            shape("Housing", "Cube", position=(0, 0, -0.45), scale=(0.45, 0.45, 0.8),
                  material="materials/dark_plastic", collider=comp("BoxCollider")),
            shape("Ring", "Cylinder", position=(0, 0, -0.05), rotation=(90, 0, 0), scale=(0.3, 0.04, 0.3),
                  material="materials/grey"),
            shape("Lens", "Sphere", position=(0, 0, -0.04), scale=(0.16, 0.16, 0.16),
                  material="materials/red"),
            obj("SpawnPoint", position=(0, 0, 0.06)),
            emitter])


def laser(name, position, rotation, max_length=None):
    inst = {"prefab": "hazards/laser", "name": name,
            "transform": {"position": list(position), "rotation": list(rotation), "scale": [1, 1, 1]}}
    if max_length:
        inst["overrides"] = {"EmitterTemplate": {"components": {"LaserBeam": {"MaxLength": max_length}}}}
    return inst


def with_laser_targets(objects):
    """Every breakable part of both rigs also carries a LaserHitTarget."""
    character = next(o for o in objects if o.get("name") == "Character")
    for rig in character["children"]:
        if "prefab" not in rig:
            continue
        for part in PARTS:
            rig["overrides"][part]["addComponents"].append(comp("LaserHitTarget"))
    return objects


# ------------------------------------------------------------------ scenes

def head(style):
    """What the cannon aims at, from a tower: seen from the side the arms hide the
    chest, seen from above the head of a ragdoll held up is in the clear."""
    return "Character/%sRagdoll/mixamorig:Hips/mixamorig:Spine/mixamorig:Spine2/mixamorig:Head" % style


def level_turret(style):
    """The cannon waits on a tower behind a wall: lift the ragdoll's head over the
    wall into its line of fire."""
    return common((0, 3, -10), (-4, 0, 0), style) + [
        ground("Ground", 0, 0, 80),
        box("Wall", (-2, 1.15, 0), (0.4, 2.3, 3), material="materials/blue"),
        box("Tower", (4.5, 1.1, 0), (1.6, 2.2, 1.6), material="materials/grey"),
        cannon("Cannon", (4.5, 2.2, 0), head(style)),
    ] + set_edges(GROUND_WIDTH, GROUND_DEPTH)


def level_laser(style):
    """A laser fence above the ragdoll's head: hold it in the beam until a part burns through."""
    beam_y = 2.2
    # The camera holds its height, so a finger held over the beam stays there.
    return with_laser_targets(common((0, 3, -10), (-3, 0, 0), style, clamp_height=3)) + [
        ground("Ground", 0, 0, 80),
        box("LaserPost", (6.95, (beam_y - 0.25) / 2, 0), (0.4, beam_y - 0.25, 0.4), material="materials/grey"),
        laser("Laser", (6.5, beam_y, 0), (0, -90, 0)),
        obj("BeamSpot", position=(-3, beam_y + 0.7, 0)),
        obj("Hint", components=[comp("BotHint", target=ref("BeamSpot"), holdSeconds=10)]),
    ] + set_edges(GROUND_WIDTH, GROUND_DEPTH)


def sandbox_launchers():
    """Left to right: a laser shining over the fireball tank, the ragdoll, a wall
    with the cannon on a tower behind it."""
    style = "old"
    return sandbox_view(with_laser_targets(common((0, 3, -10), (0.5, 0, 0), style))) + [
        ground("Ground", 0, 0, 80),
        {"prefab": "hazards/fireball_tank", "name": "FireballTank",
         "transform": {"position": [-7, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1]}},
        box("Wall", (2, 1.2, 0), (0.4, 2.4, 3), material="materials/blue"),
        box("Tower", (7.5, 1.1, 0), (1.6, 2.2, 1.6), material="materials/grey"),
        cannon("Cannon", (7.5, 2.2, 0), head(style)),
        box("LaserPost", (-9.45, 1.35, 0), (0.4, 2.7, 0.4), material="materials/grey"),
        laser("Laser", (-9, 2.9, 0), (0, 90, 0), max_length=6.5),
    ] + set_edges(GROUND_WIDTH, GROUND_DEPTH)


LEVELS = {10: level_turret, 20: level_laser}
SCENES = {"sandbox_launchers": sandbox_launchers}
PREFABS = {"hazards/cannon": cannon_prefab(), "hazards/fireball_tank": fireball_tank_prefab(),
           "hazards/laser": laser_prefab()}
