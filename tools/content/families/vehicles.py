"""Vehicles and level triggers: a car and a bulldozer on wheel colliders driven by
CarControl, the vehicle spawner, the loose wheel, the parking barrier with its
button, the horn, the helicopter and scooter triggers; the bulldozer yard
(level011), the car park (level021) and sandbox_vehicles."""
from scene_kit import obj, comp, ref, asset, sound
from level_kit import (common, ground, box, crate, set_edges, drag_controls, GROUND_WIDTH,
                       GROUND_DEPTH)
from fields_shapes import shape, spinner, emitter, trigger_box

PALETTE = "desert"  # this family's sky and ground (level_kit.PALETTES)

WHEEL_CORNERS = [("WheelFL", -0.8, 1.3, True, False), ("WheelFR", 0.8, 1.3, True, False),
                 ("WheelRL", -0.8, -1.3, False, True), ("WheelRR", 0.8, -1.3, False, True)]


def wheels(root, radius=0.35, y=-0.3, spread=1.0):
    """Physics wheels with their visible tyres; WheelControl moves each `Model`."""
    out = []
    for name, x, z, steer, motor in WHEEL_CORNERS:
        tyre = shape("Tyre", "Cylinder", rotation=(0, 0, 90),
                     scale=(radius * 2, 0.14, radius * 2), material="materials/dark")
        out.append(obj(name, position=(x * spread, y, z * spread), components=[
            comp("WheelCollider", radius=radius, suspensionDistance=0.3, mass=20),
            comp("WheelControl", wheelModel=ref(root + "/" + name + "/Model"), steerable=steer,
                 motorized=motor)],
            children=[obj("Model", children=[tyre])]))
    return out


def car(color="materials/red"):
    """Tagged "breaker": a hard enough knock from it breaks the ragdoll."""
    return obj("Car", tag="breaker", components=[
        comp("BoxCollider", size=[1.6, 0.5, 3.6]),
        comp("Rigidbody", mass=800, angularDrag=0.5),
        comp("CarControl")],
        children=[
            shape("Body", "Cube", scale=(1.6, 0.5, 3.6), material=color),
            shape("Cabin", "Cube", position=(0, 0.5, -0.2), scale=(1.4, 0.5, 1.8), material=color),
            shape("Windscreen", "Cube", position=(0, 0.5, 0.72), scale=(1.3, 0.4, 0.05),
                  material="materials/glass"),
            shape("LampL", "Sphere", position=(-0.55, 0.05, 1.8), scale=(0.2, 0.2, 0.1),
                  material="materials/yellow"),
            shape("LampR", "Sphere", position=(0.55, 0.05, 1.8), scale=(0.2, 0.2, 0.1),
                  material="materials/yellow"),
        ] + wheels("Car") + [sound("Engine", "engine_idle", volume=0.3, loop=True)])


def bulldozer():
    """Every collider tagged "buidozerBody": a touch breaks the ragdoll at any impulse."""
    body = "buidozerBody"
    return obj("Bulldozer", tag=body, components=[
        comp("BoxCollider", size=[2.2, 0.9, 3.2]),
        comp("Rigidbody", mass=3000, angularDrag=0.5),
        comp("CarControl", motorTorque=9000, maxSpeed=6)],
        children=[
            shape("Body", "Cube", scale=(2.2, 0.9, 3.2), material="materials/yellow"),
            shape("Cab", "Cube", position=(0, 0.95, -0.5), scale=(1.5, 1.0, 1.4),
                  material="materials/yellow"),
            shape("Window", "Cube", position=(0, 1.05, 0.22), scale=(1.3, 0.6, 0.05),
                  material="materials/glass"),
            shape("Stack", "Cylinder", position=(0.6, 1.2, 0.7), scale=(0.15, 0.5, 0.15),
                  material="materials/dark"),
            obj("Blade", tag=body, position=(0, -0.1, 2.0), components=[
                comp("BoxCollider", size=[2.8, 1.1, 0.25]),
                comp("MeshFilter", mesh="Cube"),
                comp("MeshRenderer", materials=[asset("materials/metal")])],
                scale=(1, 1, 1)),
            shape("Arms", "Cube", position=(0, -0.1, 1.6), scale=(1.6, 0.15, 0.8),
                  material="materials/dark"),
        ] + wheels("Bulldozer", radius=0.45, y=-0.35, spread=1.05)
        + [sound("Engine", "engine_idle", volume=0.4, loop=True)])


def bulldozer_stone():
    """Grabbing it starts the bulldozer; its first child comes free with it and its
    second, the hint ring, hides."""
    return obj("Stone", tag="buildozerStone", components=[
        comp("SphereCollider", radius=0.5),
        comp("MeshFilter", mesh="Sphere"),
        comp("MeshRenderer", materials=[asset("materials/grey")]),
        comp("Rigidbody", mass=20, isKinematic=True)],
        scale=(0.9, 0.8, 0.9),
        children=[
            obj("Chip", tag="buildozerStoneChild", position=(0.55, 0.3, 0), scale=(0.4, 0.4, 0.4),
                components=[comp("SphereCollider"), comp("MeshFilter", mesh="Sphere"),
                            comp("MeshRenderer", materials=[asset("materials/grey")]),
                            comp("Rigidbody", mass=3, isKinematic=True)]),
            obj("Hint", position=(0, 1.1, 0), scale=(0.35, 0.35, 0.35), components=[
                comp("MeshFilter", mesh="Sphere"),
                comp("MeshRenderer", materials=[asset("materials/yellow")]),
                comp("TweenAnimation", animationType="scale", endValue=[0.5, 0.5, 0.5],
                     duration=0.5, ease="inOutSine", loops=-1, loopType="yoyo")]),
        ])


def spawner(interval=5, angle=45):
    """The template waits under an inactive holder: it is copied, never run."""
    return obj("VehicleSpawner", components=[
        comp("initiateCar", objectToInstantiate=ref("VehicleSpawner/Templates/Car"),
             spawnInterval=interval, rotationAngle=angle)],
        children=[
            shape("Chute", "Cube", position=(0, 0.9, 0), scale=(2.4, 0.1, 4.2),
                  material="materials/dark"),
            obj("Templates", active=False, children=[
                {"prefab": "hazards/car", "name": "Car",
                 "transform": {"position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1]}}]),
        ])


def loose_wheel():
    """A tyre that comes loose. Contacts with the static ground are only reported for
    a dynamic body, so it falls dynamic; the ground still turns it dynamic should a
    scene freeze it, as wheelDestroy does."""
    return obj("LooseWheel", components=[
        comp("SphereCollider", radius=0.4),
        comp("Rigidbody", mass=15, angularDrag=0.3),
        comp("wheelDestroy")],
        children=[shape("Tyre", "Cylinder", rotation=(0, 0, 90), scale=(0.8, 0.15, 0.8),
                        material="materials/dark"),
                  shape("Hub", "Cylinder", rotation=(0, 0, 90), scale=(0.4, 0.16, 0.4),
                        material="materials/metal")])


def parking_barrier():
    root = "ParkingBarrier"
    return obj(root, components=[
        comp("parkingRoadHitter", parkingBarier=ref(root + "/Barrier"),
             buttonAnim=ref(root + "/Button/Hint"))],
        children=[
            obj("Post", position=(0, 0.6, 0), scale=(0.4, 1.2, 0.4), components=[
                comp("BoxCollider"), comp("MeshFilter", mesh="Cube"),
                comp("MeshRenderer", materials=[asset("materials/yellow")])]),
            obj("Barrier", position=(0, 1.05, 0), components=[
                comp("Animator", enabled=False, controller=asset("anim/parking_barrier"))],
                children=[obj("Arm", children=[
                    obj("Pole", position=(2.1, 0, 0), scale=(4, 0.15, 0.15), components=[
                        comp("BoxCollider"), comp("MeshFilter", mesh="Cube"),
                        comp("MeshRenderer", materials=[asset("materials/red")])]),
                    shape("Stripe", "Cube", position=(2.1, 0, -0.08), scale=(0.6, 0.16, 0.02),
                          material="materials/metal")])]),
            obj("Button", tag="interactable", position=(-1.0, 0.5, -0.6), components=[
                comp("BoxCollider", size=[0.7, 1.0, 0.4])],
                children=[
                    shape("Box", "Cube", scale=(0.5, 1.0, 0.3), material="materials/dark"),
                    shape("Push", "Cylinder", position=(0, 0.25, -0.18), rotation=(90, 0, 0),
                          scale=(0.3, 0.05, 0.3), material="materials/red"),
                    obj("Hint", position=(0, 0.25, -0.3), scale=(0.35, 0.35, 0.05), components=[
                        comp("MeshFilter", mesh="Sphere"),
                        comp("MeshRenderer", materials=[asset("materials/yellow")]),
                        comp("TweenAnimation", animationType="scale", endValue=[0.5, 0.5, 0.05],
                             duration=0.4, ease="inOutSine", loops=-1, loopType="yoyo")]),
                ]),
        ])


def horn():
    return obj("Horn", components=[
        comp("AudioSource", playOnAwake=False, volume=0.5),
        comp("HornPlayer", Horn=asset("sounds/horn"))],
        children=[
            shape("Pole", "Cylinder", position=(0, 1, 0), scale=(0.08, 1, 0.08),
                  material="materials/dark"),
            shape("Bell", "Cylinder", position=(0, 2.05, 0.15), rotation=(90, 0, 0),
                  scale=(0.35, 0.25, 0.35), material="materials/metal"),
        ])


def helicopter():
    """The ragdoll reaching its landing zone turns the camera follow on."""
    rotor = [shape("Blade%d" % i, "Cube", rotation=(0, 90 * i, 0), position=(0, 0, 0),
                   scale=(4.5, 0.04, 0.25), material="materials/dark") for i in range(2)]
    return obj("Helicopter", children=[
        shape("Cabin", "Sphere", position=(0, 1.4, 0), scale=(1.8, 1.5, 2.6),
              material="materials/blue"),
        shape("Bubble", "Sphere", position=(0, 1.5, 0.8), scale=(1.3, 1.0, 1.2),
              material="materials/glass"),
        shape("Tail", "Cube", position=(0, 1.6, -2.4), scale=(0.3, 0.3, 2.8),
              material="materials/blue"),
        shape("Fin", "Cube", position=(0, 2.0, -3.7), scale=(0.1, 0.8, 0.5),
              material="materials/blue"),
        shape("SkidL", "Cube", position=(-0.7, 0.1, 0), scale=(0.1, 0.1, 2.6),
              material="materials/dark"),
        shape("SkidR", "Cube", position=(0.7, 0.1, 0), scale=(0.1, 0.1, 2.6),
              material="materials/dark"),
        spinner("Rotor", (0, 360, 0), 0.3, rotor, position=(0, 2.35, 0)),
        sound("RotorSound", "rotor_chop", volume=0.35, loop=True, position=(0, 2.35, 0)),
        obj("LandingZone", layer=2, position=(0, 1, 0), components=[
            trigger_box((4, 2, 5)), comp("HelliTrigger")]),
    ])


def scooter_trip():
    """The scooter rides into its trip volume; 1.5 s later the rider comes off."""
    root, rider = "ScooterTrip", "ScooterTrip/Scooter/Rider"
    limbs = ["ArmL", "ArmR", "ThighL", "ThighR"]
    return obj(root, children=[
        {"prefab": "scooter", "name": "Scooter",
         "transform": {"position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1]}},
        obj("TripVolume", layer=2, position=(0, 0.6, 7), components=[
            trigger_box((2, 1.2, 0.6)),
            comp("Trigger", player=ref(rider), scooty=ref(root + "/Scooter"),
                 PM=ref(root + "/Bump"),
                 ik=[ref(rider + "/" + limb, "RiderLimbIK") for limb in limbs])],
            children=[shape("Kerb", "Cube", position=(0, -0.5, 0), scale=(2, 0.2, 0.6),
                            material="materials/yellow")]),
        obj("Bump", active=False, position=(0, 0.3, 7),
            components=[comp("ParticleSystem", preset="smoke")]),
    ])


def at(prefab, position, rotation=(0, 0, 0), overrides=None, name=None):
    inst = {"prefab": "hazards/" + prefab,
            "transform": {"position": list(position), "rotation": list(rotation), "scale": [1, 1, 1]}}
    if name:
        inst["name"] = name
    if overrides:
        inst["overrides"] = overrides
    return inst


def bulldozer_controls(style):
    controls = drag_controls(style)
    for c in controls["components"]:
        if c["type"] == "selectNearestJoint":
            c["fields"]["buildozerLevel"] = True
    return controls


def bulldozer_yard(style):
    """Grab the stone and the bulldozer starts; it rolls into the ragdoll. The bot
    taps the stone before each throw."""
    return common((0, 3, -11), (1, 0, 0), style, controls=bulldozer_controls(style),
                  palette=PALETTE) + [
        ground("Ground", 0, 0, 80, palette=PALETTE),
        at("bulldozer", (-8, 1.1, 0.5), (0, 90, 0)),
        {**at("bulldozer_stone", (-3.5, 0.45, -2)), "name": "Stone"},
        crate("CrateA", (6, 0.5, 0)),
        crate("CrateB", (6, 1.5, 0)),
        obj("BotHint", components=[comp("BotHint", tap=ref("Stone"), alternate=True)]),
    ] + set_edges(GROUND_WIDTH, GROUND_DEPTH)


def car_park(style):
    """A car park: the barrier lifts when its button is tapped, a horn honks, cars
    drop from the chute on the right, loose wheels lie about."""
    return common((0, 3, -11), (-2, 0, 0), style, palette=PALETTE) + [
        ground("Ground", 0, 0, 80, palette=PALETTE),
        at("parking_barrier", (2, 0, 2)),
        at("car", (-6, 1.0, 2), (0, 90, 0)),
        at("vehicle_spawner", (11, 5, 1), overrides={"": {"components": {
            "initiateCar": {"spawnInterval": 6}}}}),
        at("horn", (-9, 0, 3)),
        at("loose_wheel", (5, 0.5, -1)),
        at("loose_wheel", (6, 2.5, -1), name="LooseWheel2"),
    ] + set_edges(GROUND_WIDTH, GROUND_DEPTH)


def sandbox():
    """Every vehicle piece side by side, the ragdoll in the middle."""
    return common((0, 4, -14), (0, 0, 0), "new", controls=bulldozer_controls("new"),
                  palette=PALETTE) + [
        ground("Ground", 0, 0, 80, palette=PALETTE),
        at("bulldozer", (-14, 1.1, 1), (0, 90, 0)),
        {**at("bulldozer_stone", (-8, 0.45, -2.5)), "name": "Stone"},
        at("car", (-5, 1.0, 2.5), (0, 90, 0)),
        at("loose_wheel", (-3, 2, -2)),
        at("parking_barrier", (4, 0, 2)),
        at("horn", (8, 0, 3)),
        at("helicopter", (12, 0, 1), overrides={"LandingZone": {"components": {
            "HelliTrigger": {"mainCam": ref("Main Camera")}}}}),
        at("scooter_trip", (17, 0, -3)),
        at("vehicle_spawner", (20, 5, 1), overrides={"": {"components": {
            "initiateCar": {"spawnInterval": 8}}}}),
    ] + set_edges(GROUND_WIDTH, GROUND_DEPTH)


LEVELS = {11: bulldozer_yard, 21: car_park}
SCENES = {"sandbox_vehicles": sandbox}
PREFABS = {
    "hazards/car": car(),
    "hazards/bulldozer": bulldozer(),
    "hazards/bulldozer_stone": bulldozer_stone(),
    "hazards/vehicle_spawner": spawner(),
    "hazards/loose_wheel": loose_wheel(),
    "hazards/parking_barrier": parking_barrier(),
    "hazards/horn": horn(),
    "hazards/helicopter": helicopter(),
    "hazards/scooter_trip": scooter_trip(),
}
