"""Writes scenes/boot.json into a content folder (by default the repository's
content/): the start-up scene with the persistent game manager, its HUD, and
the loading overlay hand-over."""
from scene_kit import obj, comp, ref, asset, rect, label, button, content_dir, write_scene
from hud_pieces import settings_window, frame_time

GM = "GameManager"
HUD = GM + "/HUD"
DIM = (0, 0, 0, 0.6)


def panel(name, children, size=(640, 420), color=(0.12, 0.14, 0.2, 0.95), active=False,
          extra=()):
    return obj(name, layer=5, active=active, components=[
        rect(size=size), comp("Image", color=list(color), cornerRadius=24), *extra],
        children=children)


def fullscreen(name, children, color=DIM, active=False, blocks=True, extra=()):
    return obj(name, layer=5, active=active, components=[
        rect(stretch=True), comp("Image", color=list(color), raycastTarget=blocks), *extra],
        children=children)


hud = obj("HUD", layer=5, components=[
    rect(stretch=True), comp("Canvas", referenceResolution=[1280, 720], matchWidthOrHeight=0.5)],
    children=[
        label("LevelText", "Level 1", size=(500, 90), font=52, anchor=(0.5, 1), pivot=(0.5, 1),
              pos=(0, -20), bold=True),
        button("retryBtn", "Retry", [(GM, "GameManager", "reloadLevel")], size=(170, 70),
               anchor=(0, 1), pivot=(0, 1), pos=(24, -24), color=(0.95, 0.55, 0.15, 1)),
        button("settingBtn", "Settings", [(HUD + "/settingsWindow", "HudPanel", "Show")],
               size=(190, 70), anchor=(1, 1), pivot=(1, 1), pos=(-24, -24)),
        obj("fingerIcon", layer=5, active=False, components=[
            rect(size=(34, 34)), comp("Image", color=[1, 1, 1, 0.45], cornerRadius=17,
                                      raycastTarget=False)]),
        fullscreen("LevelScreen", [
            label("Title", "Level Complete!", size=(900, 140), font=84, pos=(0, 120), bold=True,
                  color=(1, 0.9, 0.3, 1))], color=(0, 0, 0, 0.35), blocks=False),
        panel("completePanel", [label("Title", "Complete", font=48)]),
        settings_window(),
        fullscreen("InterNetCheck", [panel("Notice", [
            label("Title", "No connection", font=44, pos=(0, 60)),
            button("closeBtn", "OK", [(HUD + "/InterNetCheck", "HudPanel", "Hide")],
                   pos=(0, -90))], active=True)], extra=[comp("HudPanel")]),
        fullscreen("rateUsPanelParent", [panel("rateUsPanel", [
            label("Title", "Enjoying ragfling?", size=(560, 90), font=46, pos=(0, 110),
                  bold=True),
            button("continueBtn", "Continue", [(GM, "GameManager", "GoToNextLevel"),
                                               (HUD + "/rateUsPanelParent", "HudPanel", "Hide")],
                   size=(260, 80), pos=(0, -110))])], extra=[comp("HudPanel")]),
        fullscreen("loadErrorPanel", [panel("Notice", [
            label("Message", "", size=(720, 200), font=30, pos=(0, 60)),
            button("retryBtn", "Retry", [(GM, "GameManager", "reloadLevel")], pos=(-130, -120)),
            button("skipBtn", "Skip", [(GM, "GameManager", "GoToNextLevel")], pos=(130, -120),
                   color=(0.5, 0.5, 0.55, 1))], size=(820, 460), active=True)]),
        fullscreen("loadingPanel", [label("Title", "Loading...", size=(600, 120), font=64,
                                          bold=True)], color=(0.08, 0.09, 0.13, 1)),
    ])

game_manager = obj(GM, components=[
    comp("GameManager", enabled=False,
         loadingPanel=ref(HUD + "/loadingPanel"), completePanel=ref(HUD + "/completePanel"),
         breakRagdoll=ref(GM + "/breakRagdoll", "AudioSource"),
         settingsWindow=ref(HUD + "/settingsWindow"),
         rateUsPanel=ref(HUD + "/rateUsPanelParent/rateUsPanel"),
         rateUsPanelParent=ref(HUD + "/rateUsPanelParent"),
         InterNetCheck=ref(HUD + "/InterNetCheck"), settingBtn=ref(HUD + "/settingBtn"),
         retryBtn=ref(HUD + "/retryBtn"), LevelScreen=ref(HUD + "/LevelScreen"),
         winParticles=ref(GM + "/winParticles"), LevelText=ref(HUD + "/LevelText", "Text"),
         fingerIcon=ref(HUD + "/fingerIcon", "Image"),
         loadErrorPanel=ref(HUD + "/loadErrorPanel"),
         loadErrorText=ref(HUD + "/loadErrorPanel/Notice/Message", "Text")),
    comp("ABTestController"),
    comp("ShopManager"),
    # A safety net: a ragdoll that has fallen out of the level reloads it.
    comp("OutOfWorldGuard", depthBelowFloor=10, holdSeconds=2)],
    children=[
        hud,
        obj("winParticles", active=False, components=[comp("ParticleSystem", preset="confetti")]),
        obj("breakRagdoll", components=[
            comp("AudioSource", clip=asset("sounds/break_crunch"), playOnAwake=False)]),
    ])

splash = obj("Splash", components=[
    comp("SplashToGameplay", loading=ref(HUD + "/loadingPanel"), loadingDelay=1.0),
    comp("EnableGP", GMnger=ref(GM, "GameManager")),
    # The hand-over: once the overlay has shown for its delay, the game manager starts.
    comp("ScheduledCall", target=ref("Splash", "EnableGP"), op="EnableGManager", delay=1.0)])


def frame_time_overlays():
    """The F3 overlays, kept one under the other in the lower-left corner,
    below the HUD's windows, at any window size."""
    overlays = frame_time()
    overlays["components"].append(comp("FrameTimeOverlayLayout"))
    return overlays


camera = obj("Main Camera", tag="MainCamera", position=(0, 3, -10), components=[
    comp("Camera", fieldOfView=60), comp("AudioListener")])

if __name__ == "__main__":
    write_scene(content_dir(), "boot", [camera, game_manager, splash, frame_time_overlays()])
