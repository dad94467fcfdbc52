"""Scene pieces for the settings window, the frame-time overlays, the level
camera, the boundary walls, the set's edges and the tutorial overlay."""
from scene_kit import obj, comp, ref, rect, label, button

GM = "GameManager"
HUD = GM + "/HUD"
WIN = HUD + "/settingsWindow"


def settings_window():
    """The settings window, authored ACTIVE (GameManager.Start hides it) so Settings
    wakes at load and a stored sound 0 mutes the game from the start."""
    def marker(name, pos):
        return obj(name, layer=5, active=False, components=[
            rect(size=(180, 8), pos=pos), comp("Image", color=[0.9, 0.2, 0.2, 1], raycastTarget=False)])
    return obj("settingsWindow", layer=5, active=True, components=[
        rect(size=(640, 420)), comp("Image", color=[0.12, 0.14, 0.2, 0.95], cornerRadius=24),
        comp("HudPanel"),
        comp("Settings", offSoundBar=ref(WIN + "/offSoundBar"),
             offVibrationsBar=ref(WIN + "/offVibrationsBar"),
             soundText=ref(WIN + "/soundText"), vibrationsText=ref(WIN + "/vibrationsText"),
             replayText=ref(WIN + "/replayBtn/Label"),
             instantReplayText=ref(WIN + "/instantReplayText")),
        comp("SettingMenu")],
        children=[
            label("Title", "Settings", size=(500, 80), font=48, pos=(0, 150), bold=True),
            label("soundText", "Sound: ON", size=(300, 60), font=32, pos=(-120, 60)),
            button("soundBtn", "Sound", [(WIN, "Settings", "SoundONOFF")], pos=(160, 60)),
            marker("offSoundBar", (160, 60)),
            label("vibrationsText", "Vibration: ON", size=(300, 60), font=32, pos=(-120, -20)),
            button("vibrationBtn", "Vibration", [(WIN, "Settings", "VibrationONOFF")], pos=(160, -20)),
            marker("offVibrationsBar", (160, -20)),
            button("privacyBtn", "Privacy", [(WIN, "Settings", "PrivacyPolicy")], pos=(-120, -150)),
            button("closeBtn", "Close", [(WIN, "HudPanel", "Hide")], pos=(120, -150)),
            # Below the window; its label says where the replay went.
            button("replayBtn", "Save a replay of this level", [(WIN, "Settings", "SaveReplay")],
                   size=(640, 60), pos=(0, -260), font=24),
            # The replay of the break on the level-complete screen (windows only).
            label("instantReplayText", "Instant replay: ON", size=(300, 50), font=26,
                  pos=(-120, -85)),
            button("instantReplayBtn", "Replay", [(WIN, "Settings", "InstantReplayONOFF")],
                   size=(200, 50), pos=(160, -85), font=26),
        ])


def frame_time():
    """A root object: both overlays start disabled; F3 switches them."""
    return obj("FrameTime", components=[
        comp("FPSDisplay", enabled=False), comp("fpsDisplay", enabled=False, YPosition=340),
        comp("FrameTimeOverlayKey", key="F3")])


def level_camera(follow_target, follow_target2, clamp_height=0, plus_y=1.5, fov=(1280, 2400, 60, 70)):
    """The level camera: follower (physics steps), one-shot shake for the win
    (starts disabled), field of view fitted to the screen height."""
    return obj("Main Camera", tag="MainCamera", position=(0, 2, -10), components=[
        comp("Camera", fieldOfView=60), comp("AudioListener"),
        comp("cameraFollow", target=ref(follow_target), target2=ref(follow_target2),
             plusY=plus_y, clampHeight=clamp_height),
        comp("cameraShake", enabled=False),
        comp("ChangeCamFOV", minHeight=fov[0], maxHeight=fov[1], minFieldOfView=fov[2],
             maxFieldOfView=fov[3])])


def boundary_walls():
    """Invisible walls at the screen edges at the ragdoll's depth (tags must exist):
    boundaryWall moves the right and left ones to the edges of the view about x = 0
    and the top one to its top edge when the level starts. They reach 5 m to the
    front and back; set_edges closes the set there."""
    def wall(name, tag, size):
        return obj(name, tag=tag, components=[comp("BoxCollider", size=list(size)),
                                              comp("boundaryWall")])
    return [wall("rightWall", "rightWall", (1, 60, 10)), wall("leftWall", "leftWall", (1, 60, 10)),
            wall("topWall", "topWall", (80, 1, 10))]


EDGE_THICKNESS = 4  # metres: a hard fling stops in it rather than passing through
EDGE_HEIGHT = 60    # metres, centred on y = 0 like the screen-edge walls


def set_edges(width, depth):
    """Invisible walls around a set whose ground spans width (x) by depth (z) about
    the origin: the front one (toward the camera) and the back one on the ground's
    edges, and one at each end of the ground for screens wide enough to see past
    the screen-edge walls. They have no renderer, so the camera sees through them,
    and sit on layer 2, "Ignore Raycast", so rays from the camera pass them too."""
    t, h = EDGE_THICKNESS, EDGE_HEIGHT
    def edge(name, position, size):
        return obj(name, layer=2, position=position, components=[comp("BoxCollider", size=list(size))])
    front_z = depth / 2 + t / 2
    end_x = width / 2 + t / 2
    return [edge("frontEdge", (0, 0, -front_z), (width + 2 * t, h, t)),
            edge("backEdge", (0, 0, front_z), (width + 2 * t, h, t)),
            edge("leftEnd", (-end_x, 0, 0), (t, h, depth + 2 * t)),
            edge("rightEnd", (end_x, 0, 0), (t, h, depth + 2 * t))]


def ragdoll_helpers(puppet_path):
    """On a ragdoll root with its puppet and animator: mapping ramp at level start,
    animation off while dragging."""
    return [comp("readjustRagdoll", ragdollPuppet=ref(puppet_path, "RagdollPuppet")),
            comp("ragdollAnimManager")]


def tutorial(canvas_path, key="tutorial_level001", ball=None):
    """level001's hint overlay, a child of the level canvas at canvas_path;
    TutorialController one level below the root it hides. The first press on
    the play area ends it; nothing in it is a ray-cast target, so that press
    still starts the drag. A small box under the Retry button: clear of the
    ragdoll in the middle of the screen, of the buttons and, from 5:4 to
    ultra-wide screens, of the settings window."""
    hint_path = canvas_path + "/TutorialOverlay/hint"
    hint_fields = {"tutorialKey": key}
    if ball:
        hint_fields["ball"] = ref(ball)
    return obj("TutorialOverlay", layer=5, components=[rect(stretch=True)], children=[
        obj("hint", layer=5, components=[
            rect(anchor=(0, 1), pivot=(0, 1), size=(190, 96), pos=(24, -112)),
            comp("Image", color=[0, 0, 0, 0.5], cornerRadius=16, raycastTarget=False),
            comp("TutorialController", **hint_fields),
            comp("PlayAreaPress", target=ref(hint_path, "TutorialController"),
                 op="complete_Tutorial")],
            children=[label("Label", "Drag the ragdoll!", size=(170, 96), font=30)])])
