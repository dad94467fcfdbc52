"""Shapes from the primitives for the hazard props: drawn parts without
colliders, spinning parts and emitters. Not a family: it defines no levels."""
from scene_kit import obj, comp, asset


def shape(name, mesh, position=(0, 0, 0), scale=(1, 1, 1), material="materials/grey",
          rotation=(0, 0, 0), children=(), active=True):
    return obj(name, position=position, rotation=rotation, scale=scale, active=active,
               components=[comp("MeshFilter", mesh=mesh),
                           comp("MeshRenderer", materials=[asset(material)])],
               children=children)


def spinner(name, axis_degrees, seconds, children, position=(0, 0, 0), rotation=(0, 0, 0)):
    """An empty that turns by axis_degrees (Euler) every `seconds`, for ever."""
    return obj(name, position=position, rotation=rotation, children=children, components=[
        comp("TweenAnimation", animationType="rotate", endValue=list(axis_degrees),
             isRelative=True, isLocal=True, duration=seconds, ease="linear", loops=-1,
             loopType="incremental")])


def emitter(name, preset, position=(0, 0, 0), rotation=(0, 0, 0), **fields):
    return obj(name, position=position, rotation=rotation,
               components=[comp("ParticleSystem", preset=preset, **fields)])


def trigger_box(size, center=(0, 0, 0)):
    return comp("BoxCollider", isTrigger=True, size=list(size), center=list(center))
