"""What every level scene is built from: the ragdoll rig instances with their
skins, the drag controller, the camera, the level object, ground, crates and
the set's edges. The level scripts (make_levels.py and the family modules in
families/) import it."""
from scene_kit import obj, comp, ref, asset, rect
from hud_pieces import level_camera, boundary_walls, set_edges, tutorial  # noqa: F401 (re-exported)

PARTS = [
    "mixamorig:Hips",
    "mixamorig:Hips/mixamorig:LeftUpLeg",
    "mixamorig:Hips/mixamorig:LeftUpLeg/mixamorig:LeftLeg",
    "mixamorig:Hips/mixamorig:LeftUpLeg/mixamorig:LeftLeg/mixamorig:LeftFoot",
    "mixamorig:Hips/mixamorig:RightUpLeg",
    "mixamorig:Hips/mixamorig:RightUpLeg/mixamorig:RightLeg",
    "mixamorig:Hips/mixamorig:RightUpLeg/mixamorig:RightLeg/mixamorig:RightFoot",
    "mixamorig:Hips/mixamorig:Spine",
    "mixamorig:Hips/mixamorig:Spine/mixamorig:Spine2",
    "mixamorig:Hips/mixamorig:Spine/mixamorig:Spine2/mixamorig:LeftArm",
    "mixamorig:Hips/mixamorig:Spine/mixamorig:Spine2/mixamorig:LeftArm/mixamorig:LeftForeArm",
    "mixamorig:Hips/mixamorig:Spine/mixamorig:Spine2/mixamorig:LeftArm/mixamorig:LeftForeArm/hand.l",
    "mixamorig:Hips/mixamorig:Spine/mixamorig:Spine2/mixamorig:Head",
    "mixamorig:Hips/mixamorig:Spine/mixamorig:Spine2/mixamorig:RightArm",
    "mixamorig:Hips/mixamorig:Spine/mixamorig:Spine2/mixamorig:RightArm/mixamorig:RightForeArm",
    "mixamorig:Hips/mixamorig:Spine/mixamorig:Spine2/mixamorig:RightArm/mixamorig:RightForeArm/hand.r",
]
FEET = [PARTS[3] + "/foot.l.last", PARTS[6] + "/foot.r.last"]


def box(name, position, size, tag="Untagged", material="materials/grey", body=None,
        rotation=(0, 0, 0)):
    comps = [comp("BoxCollider"), comp("MeshFilter", mesh="Cube"),
             comp("MeshRenderer", materials=[asset(material)])]
    if body is not None:
        comps.append(comp("Rigidbody", **body))
    return obj(name, tag=tag, position=position, rotation=rotation, scale=size, components=comps)


# The floor's front edge is 4 m before the ragdoll's plane (z = 0); it runs far back,
# as the follow camera, held up by a ragdoll dragged against the top wall, looks down
# past the first 17 m or so of it.
GROUND_FRONT, GROUND_BACK = -4, 36


# The look of a level family: its sky and light, and the ground that runs on to the
# horizon (the sky below it is the far ground, `far`, about the lit floor's colour); the
# haze of the horizon thickens over the floor with distance.
PALETTES = {
    "meadow": {"ground": "materials/ground", "top": (0.26, 0.47, 0.80), "horizon": (0.78, 0.86, 0.93),
               "far": (0.44, 0.61, 0.36), "ambient_sky": (0.40, 0.45, 0.52),
               "ambient_ground": (0.22, 0.21, 0.20)},
    "desert": {"ground": "materials/ground_sand", "top": (0.30, 0.52, 0.82),
               "horizon": (0.94, 0.87, 0.74), "far": (0.86, 0.73, 0.52),
               "ambient_sky": (0.46, 0.46, 0.50), "ambient_ground": (0.30, 0.25, 0.18)},
    "workshop": {"ground": "materials/ground_slate", "top": (0.22, 0.30, 0.42),
                 "horizon": (0.70, 0.74, 0.78), "far": (0.52, 0.55, 0.58),
                 "ambient_sky": (0.42, 0.45, 0.50), "ambient_ground": (0.22, 0.22, 0.23)},
    "dusk": {"ground": "materials/ground_dusk", "top": (0.20, 0.20, 0.44),
             "horizon": (0.96, 0.68, 0.48), "far": (0.59, 0.47, 0.45),
             "ambient_sky": (0.42, 0.38, 0.50), "ambient_ground": (0.26, 0.20, 0.20)},
    "snow": {"ground": "materials/ground_snow", "top": (0.42, 0.60, 0.86),
             "horizon": (0.90, 0.94, 0.98), "far": (0.88, 0.91, 0.95),
             "ambient_sky": (0.50, 0.54, 0.62), "ambient_ground": (0.34, 0.34, 0.36)},
}


def environment(palette):
    p = PALETTES[palette]
    rgba = lambda c: [*c, 1]  # noqa: E731
    return obj("Environment", components=[comp(
        "RenderSettings", ambientSkyColor=rgba(p["ambient_sky"]),
        ambientGroundColor=rgba(p["ambient_ground"]), skyTopColor=rgba(p["top"]),
        skyHorizonColor=rgba(p["horizon"]), skyGroundColor=rgba(p["far"]), fog=True,
        fogColor=rgba(p["horizon"]), fogStartDistance=25, fogEndDistance=160, shadowDistance=40)])


def ground(name, x, top, width, height=1, palette="meadow"):
    depth = GROUND_BACK - GROUND_FRONT
    return box(name, (x, top - height / 2, GROUND_FRONT + depth // 2), (width, height, depth),
               tag="ground", material=PALETTES[palette]["ground"])


def ragdoll(style, position):
    """A rig instance with every body part breakable, inactive until the switcher picks it."""
    name = style + "Ragdoll"
    overrides = {part: {"addComponents": [comp(
        "headCollisionBreak", greyMaterial=[asset("materials/grey")],
        skinnedMeshRenderer=ref("Character/" + style + "Skin", "SkinnedMeshRenderer")),
        comp("ImpactSound", source=ref("Character", "AudioSource")),
        comp("ImpactDust", dust=ref("Level/ImpactDust", "ParticleSystem"))]}
        for part in PARTS}
    return {"prefab": "ragdoll_" + style, "name": name, "active": False,
            "transform": {"position": list(position), "rotation": [0, 0, 0], "scale": [1, 1, 1]},
            "overrides": overrides}


# The two rigs dress apart: the old one in a long-sleeved shirt and long trousers,
# the new one in a tee and shorts.
CLOTHES = {"old": {"sleeves": 1.0, "trouserLegs": 1.0}, "new": {"sleeves": 0.3, "trouserLegs": 0.45}}
BODY_SLOTS = ["skin", "shirt", "trousers", "shoes", "hair"]


def skin(style):
    bones = [ref("Character/" + style + "Ragdoll/" + p) for p in PARTS + FEET]
    materials = [asset("materials/" + style + "_" + slot) for slot in BODY_SLOTS]
    return obj(style + "Skin", components=[comp(
        "SkinnedMeshRenderer", bones=bones, body=style, **CLOTHES[style], boneRadius=0.09,
        maxBoneLength=0.8, materials=materials + [asset("materials/eye")])])


def drag_controls(drag_style):
    """The usual drag: a forcePoint with its picker and the line it draws."""
    return obj("Controls", components=[
        comp("forcePoint", mainCamera=ref("Main Camera", "Camera"),
             ragdollPuppet=ref("Character/" + drag_style + "Ragdoll", "RagdollPuppet")),
        comp("selectNearestJoint")],
        children=[obj("Line", components=[comp(
            "LineRenderer", startWidth=0.05, endWidth=0.05, materials=[asset("materials/line")],
            startColor=[1, 1, 1, 1], endColor=[1, 1, 1, 1])])])


def character(position, drag_style, controls=None):
    """Both rigs with their skins; `controls` replaces the usual drag controls."""
    controls = controls or drag_controls(drag_style)
    return obj("Character", components=[
        comp("RagdollRef", ragdollNumber=1),
        comp("readjustRagdoll", ragdollPuppet=ref("Character/" + drag_style + "Ragdoll", "RagdollPuppet")),
        # The body parts' hits, louder the harder they land.
        comp("AudioSource", clip=asset("sounds/thud"), volume=0.8, playOnAwake=False)],
        children=[
        controls, ragdoll("old", position), ragdoll("new", position), skin("old"), skin("new")])


def camera(position, style, clamp_height):
    hips = "Character/" + style + "Ragdoll/mixamorig:Hips"
    cam = level_camera(hips, hips, clamp_height=clamp_height, plus_y=1.5)
    cam["transform"]["position"] = list(position)
    return cam


def break_effect(position, drag_style):
    """Sparks, flying pieces and a puff where the ragdoll is when it breaks: the effect
    keeps to the hips while it waits, inactive."""
    hips = "Character/" + drag_style + "Ragdoll/mixamorig:Hips"
    return obj("BreakEffect", active=False, position=position, components=[
        comp("ragdollFollowXy", target=ref(hips), followSpeed=1000, xThreshold=0, yThreshold=0),
        comp("ParticleSystem", preset="break_sparks")], children=[
        obj("Debris", components=[comp("ParticleSystem", preset="debris")]),
        obj("Puff", components=[comp("ParticleSystem", preset="break_puff")])])


def common(camera_pos, ragdoll_pos, drag_style, clamp_height=0, controls=None, palette="meadow"):
    """The parts every level has; `palette` (a PALETTES name) sets its sky and light, and
    its ground() calls take the same name."""
    return [
        camera(camera_pos, drag_style, clamp_height),
        obj("Sun", position=(0, 10, 0), rotation=(50, -30, 0), components=[
            comp("Light", type="Directional", intensity=0.9, shadows="Soft")]),
        environment(palette),
        obj("Level", components=[
            comp("LevelManager", ragdollBreakPart2=ref("BreakEffect"), character2=ref("Character")),
            comp("ragdollSwitcherAB", newRagdoll=ref("Character/newRagdoll"),
                 oldRagdoll=ref("Character/oldRagdoll"))], children=[
            obj("ImpactDust", position=ragdoll_pos,
                components=[comp("ParticleSystem", preset="dust", playOnAwake=False)])]),
        break_effect(ragdoll_pos, drag_style),
        character(ragdoll_pos, drag_style, controls),
        # After the level object: the walls measure the ragdoll the switcher activated.
        *boundary_walls(),
    ]


# The play area about the origin that set_edges closes on all sides: the front edge
# is the floor's, the rest of the floor lies beyond the walls, for the camera.
GROUND_WIDTH, GROUND_DEPTH = 40, 8


def crate(name, position, size=1.0, kinematic=True):
    return box(name, position, (size, size, size), tag="breaker", material="materials/red",
               body={"mass": 8, "isKinematic": kinematic})


def with_tutorial(objects):
    hud = obj("LevelHUD", layer=5, components=[
        rect(stretch=True), comp("Canvas", referenceResolution=[1280, 720], sortingOrder=1)],
        children=[tutorial("LevelHUD")])
    return objects + [hud]


def sandbox_view(objects, style="old"):
    """For a sandbox opened whatever the stored level: one rig, the one the drag
    pulls, is on from the start and no switcher changes it; the camera stands
    still, so every piece stays in view."""
    level = next(o for o in objects if o.get("name") == "Level")
    level["components"] = [c for c in level["components"] if c["type"] != "ragdollSwitcherAB"]
    character = next(o for o in objects if o.get("name") == "Character")
    for rig in character["children"]:
        if rig.get("name") == style + "Ragdoll":
            rig["active"] = True
    camera = next(o for o in objects if o.get("name") == "Main Camera")
    for c in camera["components"]:
        if c["type"] == "cameraFollow":
            c["enabled"] = False
    return objects


def place(prefab, name, position, rotation=(0, 0, 0), overrides=None):
    """An instance of prefabs/hazards/PREFAB.json, named and placed in the scene."""
    inst = {"prefab": "hazards/" + prefab, "name": name,
            "transform": {"position": list(position), "rotation": list(rotation),
                          "scale": [1, 1, 1]}}
    if overrides:
        inst["overrides"] = overrides
    return inst
