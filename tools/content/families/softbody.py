"""Soft bodies and the drag variants: jelly balls on the soft-body solver with
their particle picker (levels 13 and 23, with forcePointObi), a spike that only
forcePointNotForce drags (level 24), and two ragdolls that break together
(level 25, with twoRagdollController). The sandbox holds every piece."""
from scene_kit import obj, comp, ref, asset
from level_kit import (box, crate, set_edges, PARTS, FEET, GROUND_WIDTH,
                       GROUND_DEPTH)
import level_kit

PALETTE = "dusk"  # this family's sky and ground (level_kit.PALETTES)


def common(*args, **kwargs):
    return level_kit.common(*args, palette=PALETTE, **kwargs)


def ground(*args, **kwargs):
    return level_kit.ground(*args, palette=PALETTE, **kwargs)


CONTROLS = "Character/Controls"


def line():
    return obj("Line", components=[comp(
        "LineRenderer", startWidth=0.05, endWidth=0.05, materials=[asset("materials/line")],
        startColor=[1, 1, 1, 1], endColor=[1, 1, 1, 1])])


def obi_controls(style, jelly):
    """forcePointObi with its pickers; `jelly` is the path of the soft body the
    level's particle picker sits on."""
    return obj("Controls", components=[
        comp("forcePointObi", springForce=30, mainCamera=ref("Main Camera", "Camera"),
             ragdollPuppet=ref("Character/" + style + "Ragdoll", "RagdollPuppet"),
             obiParticlePicker=ref(jelly, "ParticlePicker")),
        comp("selectNearestJoint"),
        comp("selectNearestObi", softBody=ref(jelly, "SoftBody"),
             solver=ref("SoftBodySolver", "SoftBodySolver"), target=ref(jelly))],
        children=[line()])


def spike_controls(style):
    return obj("Controls", components=[
        comp("forcePointNotForce", springForce=30, mainCamera=ref("Main Camera", "Camera"),
             ragdollPuppet=ref("Character/" + style + "Ragdoll", "RagdollPuppet")),
        comp("selectNearestJoint")],
        children=[line()])


def solver():
    return obj("SoftBodySolver", components=[comp("SoftBodySolver")])


def jelly(name, position, radius=0.6, material="materials/jelly", picker=True):
    """A jelly ball; its picker tells the drag controller when it has the finger."""
    comps = [comp("MeshFilter", mesh="Sphere"), comp("MeshRenderer", materials=[asset(material)]),
             comp("SoftBody", radius=radius, mass=3)]
    if picker:
        comps.append(comp("ParticlePicker", softBody=ref(name, "SoftBody"),
                          camera=ref("Main Camera", "Camera"), pickRadius=radius,
                          onParticlePicked=[{"target": ref(CONTROLS, "forcePointObi"),
                                             "op": "PickUpObi"}],
                          onParticleDropped=[{"target": ref(CONTROLS, "forcePointObi"),
                                              "op": "dropObi"}]))
    return obj(name, position=position, components=comps)


def spike(position, puppets, length=3.2):
    """A spiked log lying along the view, its near end in front of the ragdoll's
    head on the camera's ray (so a press on the head takes the spike). Its spikes
    break a whole ragdoll at a touch."""
    mid = length / 2 - 0.3  # the log runs from 0.3 m before its origin to the far end
    return obj("spike", position=position, components=[
        comp("BoxCollider", size=[0.35, 0.35, length], center=[0, 0, mid]),
        comp("Rigidbody", mass=20, isKinematic=False)],
        children=[
            obj("Spikes", position=(0, 0, mid), components=[
                comp("BoxCollider", size=[0.6, 0.6, length + 0.2], isTrigger=True)] +
                [comp("BreakRagdoll", ragdollPuppet=ref(p, "RagdollPuppet")) for p in puppets]),
            obj("Log", position=(0, 0, mid), scale=(0.35, 0.35, length), components=[
                comp("MeshFilter", mesh="Cube"),
                comp("MeshRenderer", materials=[asset("materials/spike")])]),
            *[obj("Point%d" % i, position=(0, 0.22, mid - length / 2 + 0.4 + i * 0.6),
                  scale=(0.12, 0.2, 0.12), components=[
                      comp("MeshFilter", mesh="Capsule"),
                      comp("MeshRenderer", materials=[asset("materials/grey")])])
              for i in range(5)]])


def hint(target):
    return obj("BotHint", components=[comp("BotHint", target=ref(target), holdSeconds=1.5)])


# ---------------------------------------------------------------- levels


def level_jelly_yard(style):
    """The ragdoll between two jelly balls, crates on either side."""
    return common((0, 2, -10), (0, 0, 0), style,
                  controls=obi_controls(style, "JellyBig")) + [
        solver(),
        ground("Ground", 0, 0, 80),
        jelly("JellyBig", (3.2, 0.7, 0), radius=0.7),
        jelly("JellySmall", (-3, 0.45, 0.5), radius=0.45, picker=False),
        crate("CrateLeft", (-5.5, 0.5, 0)),
        crate("CrateRight", (6, 0.5, 0)),
    ] + set_edges(GROUND_WIDTH, GROUND_DEPTH)


def level_jelly_ledge(style):
    """A ledge over open ground, a jelly ball at its foot that softens nothing."""
    return common((0, 3, -11), (-3, 3, 0), style,
                  controls=obi_controls(style, "Jelly")) + [
        solver(),
        ground("Ground", 0, 0, 80),
        box("Ledge", (-3, 1.5, 0), (3, 3, 3), material="materials/blue"),
        jelly("Jelly", (1.5, 0.6, 0)),
        crate("Crate", (4.5, 0.5, 0)),
    ] + set_edges(GROUND_WIDTH, GROUND_DEPTH)


def level_spike(style):
    """The ragdoll stands back, a spiked log on a stand beside it: the log is all
    the player can drag, and it has to be swung through the ragdoll."""
    return common((0, 2, -10), (0, 0, 1.6), style, controls=spike_controls(style)) + [
        ground("Ground", 0, 0, 80),
        box("Stand", (-1.1, 0.55, -0.3), (0.6, 1.1, 0.6), material="materials/blue"),
        spike((-1.1, 1.3, -0.3), ["Character/" + style + "Ragdoll"]),
        obj("SwingPoint", position=(2.5, 1.3, 1.6)),
        hint("SwingPoint"),
    ] + set_edges(GROUND_WIDTH, GROUND_DEPTH)


def second_character(position):
    """The second ragdoll of a two-ragdoll level: one rig, no switcher."""
    base = "Character2/"
    overrides = {part: {"addComponents": [comp(
        "headCollisionBreak", greyMaterial=[asset("materials/grey")],
        skinnedMeshRenderer=ref(base + "skin2", "SkinnedMeshRenderer"))]} for part in PARTS}
    rig = {"prefab": "ragdoll_new", "name": "ragdoll2", "active": True,
           "transform": {"position": list(position), "rotation": [0, 0, 0], "scale": [1, 1, 1]},
           "overrides": overrides}
    bones = [ref(base + "ragdoll2/" + p) for p in PARTS + FEET]
    skin = obj("skin2", components=[comp(
        "SkinnedMeshRenderer", bones=bones, boneRadius=0.09, maxBoneLength=0.8,
        materials=[asset("materials/skin_blue")])])
    return obj("Character2", components=[
        comp("RagdollRef", ragdollNumber=2, numberofRagdoll=0),
        comp("readjustRagdoll", ragdollPuppet=ref(base + "ragdoll2", "RagdollPuppet"))],
        children=[rig, skin])


def two_ragdoll_controls(style):
    return obj("Controls", components=[
        comp("forcePoint", mainCamera=ref("Main Camera", "Camera"), istheretwoBody=True,
             ragdollPuppet=ref("Character/" + style + "Ragdoll", "RagdollPuppet"),
             ragdollPuppet1=ref("Character2/ragdoll2", "RagdollPuppet")),
        comp("selectNearestJoint")],
        children=[line()])


def level_two_ragdolls(style):
    """Two ragdolls wired to one shredder: whichever goes in, both break."""
    objects = common((0, 2.5, -11), (-2.5, 0, 0), style, controls=two_ragdoll_controls(style))
    for o in objects:
        if o["name"] == "Character":
            o["components"][0]["fields"]["numberofRagdoll"] = 0  # only both breaking wins
        if o["name"] == "Level":
            o["components"].append(comp("twoRagdollController",
                                        ragdollref1=ref("Character", "RagdollRef"),
                                        ragdollref2=ref("Character2", "RagdollRef")))
    shredder = obj("Shredder", position=(4, 1.2, 0), components=[
        comp("BoxCollider", size=[1.6, 2.4, 2], isTrigger=True),
        comp("BreakRagdoll", ragdollPuppet=ref("Character/" + style + "Ragdoll", "RagdollPuppet")),
        comp("BreakRagdoll", ragdollPuppet=ref("Character2/ragdoll2", "RagdollPuppet"))],
        children=[obj("Glow", scale=(1.6, 2.4, 2), components=[
            comp("MeshFilter", mesh="Cube"), comp("MeshRenderer", materials=[asset("materials/shredder")],
                                                  castShadows=False)])])
    return objects + [
        second_character((0.5, 0, 0)),
        ground("Ground", 0, 0, 80),
        shredder,
        obj("ShredderPoint", position=(4, 1.4, 0)),
        hint("ShredderPoint"),
    ] + set_edges(GROUND_WIDTH, GROUND_DEPTH)


# ---------------------------------------------------------------- sandbox


def sandbox():
    """Every piece side by side: jelly balls of two sizes (the big one takes the
    finger), a spike and crates, with the soft-body drag controller."""
    return common((0, 2.5, -11), (0, 0, 0), "new", controls=obi_controls("new", "JellyBig")) + [
        solver(),
        ground("Ground", 0, 0, 80),
        jelly("JellyBig", (3, 0.8, 0), radius=0.8),
        jelly("JellySmall", (5.5, 0.4, 0), radius=0.4, material="materials/softbody_pink",
              picker=False),
        # Either rig may be the one in play here.
        spike((-3.5, 0.2, -1.0), ["Character/oldRagdoll", "Character/newRagdoll"]),
        crate("Crate", (-6, 0.5, 0)),
    ] + set_edges(GROUND_WIDTH, GROUND_DEPTH)


LEVELS = {13: level_jelly_yard, 23: level_jelly_ledge, 24: level_spike, 25: level_two_ragdolls}
SCENES = {"sandbox_softbody": sandbox}
