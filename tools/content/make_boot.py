"""Writes scenes/boot.json into a content folder (by default the repository's
content/): the start-up scene with the persistent game manager, its HUD, and
the loading overlay hand-over."""
from scene_kit import obj, comp, ref, asset, rect, label, button, sound, content_dir, write_scene
from hud_pieces import settings_window, frame_time

GM = "GameManager"
HUD = GM + "/HUD"
GATES = GM + "/DeviceGates"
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


RATE = HUD + "/rateUsPanelParent"
PANEL = RATE + "/rateUsPanel"
GOLD = (1, 0.8, 0.2, 1)


def star_button(n):
    """Star n (1 to 5): a dark square with its number; the gold "fill" child
    starts hidden and is shown by the star fill up to the star tapped."""
    size = (96, 96)
    return obj("star%d" % n, layer=5, components=[
        rect(size=size, pos=((n - 3) * 116, 20)),
        comp("Image", color=[0.28, 0.3, 0.38, 1], cornerRadius=20),
        comp("Button", onClick=[{"target": ref(RATE, "RateUsPanelEventListener"),
                                 "op": "EnableStars", "arg": n - 1}])],
        children=[
            obj("fill", layer=5, active=False, components=[
                rect(size=(80, 80)),
                comp("Image", color=list(GOLD), cornerRadius=16, raycastTarget=False)]),
            label("Label", str(n), size=size, font=40, bold=True)])


def rate_us_panel():
    """The rate-us panel: five stars (the first button of the panel, which
    the autoplay bot presses), a hint pointing at them, the direct rate button
    and the no-thanks button, which the panel shows after 3 s."""
    listener = comp("RateUsPanelEventListener",
                    stars=[ref(PANEL + "/Stars/star%d/fill" % n) for n in range(1, 6)],
                    hand=ref(PANEL + "/hand"), noThanksbtn=ref(PANEL + "/noThanksbtn"))
    return fullscreen("rateUsPanelParent", [panel("rateUsPanel", [
        label("Title", "Enjoying ragfling?", size=(600, 80), font=46, pos=(0, 160), bold=True),
        label("Subtitle", "Tap a star to rate it", size=(600, 50), font=28, pos=(0, 100)),
        obj("Stars", layer=5, components=[rect(size=(600, 100))],
            children=[star_button(n) for n in range(1, 6)]),
        obj("hand", layer=5, components=[
            rect(size=(150, 56), pos=(232, -62)),
            comp("Image", color=[1, 1, 1, 0.9], cornerRadius=28, raycastTarget=False)],
            children=[label("Label", "^ tap", size=(150, 56), font=30, bold=True,
                            color=(0.15, 0.15, 0.2, 1))]),
        button("rateBtn", "Rate now", [(RATE, "RateUsPanelEventListener", "RateUsDirectPop")],
               size=(240, 76), pos=(-140, -150), color=(0.95, 0.65, 0.1, 1)),
        button("noThanksbtn", "No thanks", [(RATE, "RateUsPanelEventListener", "NoRating")],
               size=(240, 76), pos=(140, -150), color=(0.5, 0.5, 0.55, 1), active=False)],
        size=(720, 460))], extra=[listener])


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
            button("retryBtn", "Retry", [(GATES, "CheckInternetNew", "Retry")],
                   pos=(-130, -90)),
            button("closeBtn", "OK", [(HUD + "/InterNetCheck", "HudPanel", "Hide")],
                   pos=(130, -90), color=(0.5, 0.5, 0.55, 1))], active=True)],
            extra=[comp("HudPanel")]),
        rate_us_panel(),
        fullscreen("loadErrorPanel", [panel("Notice", [
            label("Message", "", size=(720, 200), font=30, pos=(0, 60)),
            button("retryBtn", "Retry", [(GM, "GameManager", "reloadLevel")], pos=(-130, -120)),
            button("skipBtn", "Skip", [(GM, "GameManager", "GoToNextLevel")], pos=(130, -120),
                   color=(0.5, 0.5, 0.55, 1))], size=(820, 460), active=True)]),
        fullscreen("loadingPanel", [label("Title", "Loading...", size=(600, 120), font=64,
                                          bold=True)], color=(0.08, 0.09, 0.13, 1)),
    ])

# The device's memory and connectivity gates and the consent prompt; under the
# game manager so that they outlive the start-up scene.
device_gates = obj("DeviceGates", components=[
    comp("MemoryChecker"),
    comp("RamCheck"),
    comp("CheckInternetNew", PanelToShow=ref(HUD + "/InterNetCheck")),
    comp("CheckInternetPing_GP"),
    comp("UmpManager")])

game_manager = obj(GM, components=[
    comp("GameManager", enabled=False,
         loadingPanel=ref(HUD + "/loadingPanel"), completePanel=ref(HUD + "/completePanel"),
         breakRagdoll=ref(GM + "/breakRagdoll", "AudioSource"),
         settingsWindow=ref(HUD + "/settingsWindow"),
         rateUsPanelEvent=ref(RATE, "RateUsPanelEventListener"),
         rateUsPanel=ref(PANEL), rateUsPanelParent=ref(RATE),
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
        device_gates,
        # The confetti's copy plays the win sting as it turns on.
        obj("winParticles", active=False, components=[
            comp("ParticleSystem", preset="confetti"),
            comp("AudioSource", clip=asset("sounds/win_sting"), playOnAwake=True, volume=0.8)]),
        obj("breakRagdoll", components=[
            comp("AudioSource", clip=asset("sounds/break_crunch"), playOnAwake=False)]),
        sound("Music", "music_loop", volume=0.3, loop=True),
    ])

splash = obj("Splash", components=[
    comp("SplashToGameplay", loading=ref(HUD + "/loadingPanel"), loadingDelay=1.0),
    comp("EnableGP", GMnger=ref(GM, "GameManager")),
    # The hand-over: once the overlay has shown for its delay, the game manager starts.
    comp("ScheduledCall", target=ref("Splash", "EnableGP"), op="EnableGManager", delay=1.0)])


# Remote configuration and the analytics facade; each keeps itself across scenes.
analytics_manager = obj("AnalyticsManager", components=[comp("AnalyticsManager")])
backend_bootstrap = obj("firebasecall", components=[comp("firebasecall")])

# The mediation ad manager keeps its object, and the interstitial gate under
# it, across scenes; its SDK key and ad units come from settings/mediation.json.
ads_manager = obj("AdsManager", components=[
    comp("AdsManager", isMaxBannerAvailable=True, DebugEnable=False)],
    children=[obj("TouchAd", components=[comp("TouchAd")])])
# The ad-network manager keeps itself across scenes; its ad units are settings
# (content/settings/adnetwork.json), not scene values.
ad_network_manager = obj("AdMob", components=[comp("AdMob")])


def frame_time_overlays():
    """The F3 overlays, kept one under the other in the lower-left corner,
    below the HUD's windows, at any window size."""
    overlays = frame_time()
    overlays["components"].append(comp("FrameTimeOverlayLayout"))
    return overlays


camera = obj("Main Camera", tag="MainCamera", position=(0, 3, -10), components=[
    comp("Camera", fieldOfView=60), comp("AudioListener")])

if __name__ == "__main__":
    write_scene(content_dir(), "boot", [camera, game_manager, analytics_manager,
                                        backend_bootstrap, ads_manager, ad_network_manager, splash,
                                        frame_time_overlays()])
