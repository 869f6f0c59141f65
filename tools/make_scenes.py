#!/usr/bin/env python3
"""Writes the start-up scenes content/Scenes/Loader.json and Main.json.

The scenes hold the loader, every scene-wide service and the screens; run this after changing
the layout below. Uses only the standard library."""
import json
import pathlib

CONTENT = pathlib.Path(__file__).resolve().parent.parent / "content" / "Scenes"
RESOURCES = CONTENT.parent / "Resources"

# The surface shader variants the levels draw with (unlit, lit, skinned, inner glow, outline
# shells, merged world meshes, textured posters; with and without fog), compiled behind the
# first loading screen.
SURFACE_WARMUP = [f"{fog} {variant}".strip() for fog in ("", "Fog") for variant in
                  ("", "Lit", "Lit Skinned", "Lit Glow", "Lit Skinned Glow", "Lit WorldSpace", "Textured",
                   "Lit Textured")] + ["Shell", "Shell Skinned"]


ORANGE = (0.93, 0.42, 0.16, 1)
GREY = (0.3, 0.3, 0.34, 1)


def rect(anchor_min=(0.5, 0.5), anchor_max=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "fields": {"AnchorMin": list(anchor_min), "AnchorMax": list(anchor_max),
                                                 "AnchoredPosition": list(pos), "SizeDelta": list(size),
                                                 "Pivot": list(pivot)}}


def stretch():
    return rect((0, 0), (1, 1), (0, 0), (0, 0))


def text(content, size, align="MiddleCenter", color=(1, 1, 1, 1), upper=False):
    return {"type": "Text", "fields": {"Content": content, "FontSize": size, "Alignment": align,
                                        "Color": list(color), "UpperCase": upper}}


def image(color, raycast=False):
    return {"type": "Image", "fields": {"Color": list(color), "RaycastTarget": raycast}}


# The weapon templates in the order of their types (the player's weapon switch steps through it).
WEAPONS = ["Shotgun", "AssaultRifle03", "Crossbow", "FirePistol", "GrenadeGun"]


def service(type_name, fields=None):
    full = type_name
    component = {"type": full}
    if fields:
        component["fields"] = fields
    return {"name": type_name, "components": [component]}


def sfx():
    """The music and the weapon sounds: the source the shots play on (clips: tools/make_sounds.py)
    and, on a child, the music source with the lift loop and the slow-motion filter
    (tools/make_music.py)."""
    return {"name": "Sfx", "id": "sfx", "components": [
        {"type": "AudioSource", "fields": {"PlayOnAwake": False}},
        {"type": "Sfx", "fields": {
            "WeaponSource": {"ref": "sfx", "type": "AudioSource"},
            "MusicSource": {"ref": "sfxMusic", "type": "AudioSource"},
            "ElevatorMusic": {"asset": "Music/Clips/Lift"}, "ElevatorMusicVoplume": 0.6,
            "MusicSlowMoMixer": {"asset": "Music/MusicSlowMo"},
            "MusicCutoffMax": 22000, "MusicCutoffMin": 1200}}],
        "children": [{"name": "Music", "id": "sfxMusic", "components": [
            {"type": "AudioSource", "fields": {"PlayOnAwake": False, "Loop": True, "Volume": 0.6}}]}]}


def environment():
    """The scene's sky, fog and ambient light, driven per map by Env (presets: tools/make_maps.py),
    and the grass field laid in front of a level's final outside door."""
    grass_material = {"asset": "Environment/Grass"}
    grass = {"name": "Grass", "id": "grass", "active": False, "children": [
        {"name": "Mobile", "id": "grassMobile", "children": [
            {"name": "Field", "position": [0, -0.04, 10], "scale": [40, 0.05, 20], "components": [
                {"type": "MeshRenderer", "fields": {"Primitive": "Cube", "Material": grass_material}}]}]},
        {"name": "PC", "id": "grassPC", "active": False, "children": [
            {"name": "Field", "position": [0, -0.04, 10], "scale": [60, 0.05, 30], "components": [
                {"type": "MeshRenderer", "fields": {"Primitive": "Cube", "Material": grass_material}}]}]}]}
    return {"name": "Env", "components": [
        {"type": "RenderSettings", "fields": {"AmbientColor": [0.35, 0.35, 0.4, 1], "FogDensity": 0.035,
                                              "FogColor": [0.55, 0.58, 0.62, 1]}},
        {"type": "Env", "fields": {
            "DefaultPreset": {"asset": "Environment/Outdoor"}, "SkyboxStartExposition": 0.35,
            "GrassStartColor": [0.2, 0.3, 0.16, 1], "ExpositionTween": {"Ease": "OutQuad", "Time": 1.2},
            "GrassObject": {"ref": "grass"}, "GrassPCVariant": {"ref": "grassPC"},
            "GrassMobileVariant": {"ref": "grassMobile"}}}],
        "children": [grass]}


def click_feedbacks():
    """The game-wide click feedback of buttons and of the tap that starts a run: a soft tick."""
    return {"name": "DefaultClickFeedbacks", "id": "clickFeedbacks", "components": [
        {"type": "AudioSource", "fields": {"Clip": {"asset": "Sounds/UI_Tap"}, "PlayOnAwake": False, "Volume": 0.6}},
        {"type": "FeedbackPlayer", "fields": {"Audio": {"ref": "clickFeedbacks", "type": "AudioSource"}}}]}


def screen_group(name, gid, children, alpha=1.0):
    return {"name": name, "id": gid, "components": [stretch(), {"type": "CanvasGroup", "fields": {"Alpha": alpha}},
                                                   {"type": "UIGameplayGroup", "fields": {"UnscaledDeltaTime": True}}],
            "children": children}


def button(name, label, target, method, pos, size=(360, 110), color=(0.93, 0.42, 0.16, 1)):
    return {"name": name, "components": [rect(pos=pos, size=size), image(color, raycast=True),
                                         {"type": "Button", "fields": {"OnClickCalls": [
                                             {"Target": {"ref": target}, "Method": method}]}},
                                         {"type": "UIReactiveButton"}],
            "children": [{"name": "Label", "components": [stretch(), text(label, 44)]}]}


def up_arrow(name, anchor, pos, height, color=(1, 1, 1, 1)):
    """An upward arrow of plain bars: a shaft and two head bars turned 45 degrees to meet at the tip."""
    h = height
    bar = 0.16 * h
    head = 0.5 * h
    tip_y = 0.45 * h
    offset = head / 2 * 0.7071
    # Each bar moves in by its half width so their outer corners meet in one point.
    inset = bar / 2 * 0.7071
    return {"name": name, "components": [rect(anchor, anchor, pos, (0.7 * h, h))], "children": [
        {"name": "Shaft", "components": [rect(pos=(0, -0.05 * h), size=(bar, 0.85 * h)), image(color)]},
        {"name": "HeadLeft", "rotation": [0, 0, -45],
         "components": [rect(pos=(inset - offset, tip_y - offset), size=(bar, head)), image(color)]},
        {"name": "HeadRight", "rotation": [0, 0, 45],
         "components": [rect(pos=(offset - inset, tip_y - offset), size=(bar, head)), image(color)]},
    ]}


def kick_prompt():
    """The swipe prompt for kicks: big instructions in the first levels, a smaller reminder later.
    It has no touch targets, so the swipe is read from the raw fingers."""
    big = {"name": "BigInstructions", "id": "kickBig", "components": [stretch()], "children": [
        {"name": "Band", "components": [rect((0, 0.5), (1, 0.5), (0, -40), (0, 720)), image((0, 0, 0, 0.4))]},
        up_arrow("Arrow", (0.5, 0.5), (0, 110), 320, ORANGE),
        {"name": "Caption", "components": [rect(pos=(0, -150), size=(1100, 120)), text("SWIPE UP", 104)]},
        {"name": "Hint", "components": [rect(pos=(0, -250), size=(1100, 80)), text("to kick the door open", 52)]},
    ]}
    standard = {"name": "StandardInstructions", "id": "kickStandard", "components": [stretch()], "children": [
        up_arrow("Arrow", (0.5, 0), (0, 330), 150, ORANGE),
        {"name": "Caption", "components": [rect((0.5, 0), (0.5, 0), (0, 190), (900, 90)),
                                           text("SWIPE UP TO KICK", 60)]},
    ]}
    root = {"name": "KickSwipe", "id": "kickSwipeRoot", "active": False,
            "components": [stretch(), {"type": "CanvasGroup", "fields": {"Alpha": 0}}],
            "children": [big, standard]}
    ui = {"name": "UIKickSwipe", "components": [{"type": "UIKickSwipe", "fields": {
        "Root": {"ref": "kickSwipeRoot"}, "BigInstructions": {"ref": "kickBig"},
        "StandardInstructions": {"ref": "kickStandard"}}}]}
    return root, ui


def branch_screen():
    """The fork offer: a new route after a rewarded video, or the current one."""
    group = screen_group("Branch", "branchScreen", [
        {"name": "Shade", "components": [stretch(), image((0, 0, 0, 0.6), True)]},
        {"name": "Caption", "components": [rect(pos=(0, 220), size=(1100, 120)), text("A WAY ROUND?", 96)]},
        {"name": "Hint", "components": [rect(pos=(0, 120), size=(1100, 70)),
                                        text("Watch a video to take the other route", 44)]},
        button("NewRoute", "NEW ROUTE", "branch", "NewRecord", (0, -30), size=(460, 110)),
        button("KeepPlaying", "KEEP PLAYING", "branch", "KeepPlaying", (0, -170), size=(460, 110),
               color=GREY),
    ])
    group["active"] = False
    ui = {"name": "UIBranch", "id": "branch", "components": [{"type": "UIBranch", "fields": {
        "Root": {"ref": "branchScreen"}}}]}
    return group, ui


def question_screen():
    """The question at the end of a run: answers are copies of the hidden template, stacked downward."""
    answer = {"name": "AnswerTemplate", "id": "answerTemplate",
              "components": [rect(pos=(0, 40), size=(560, 110)), image((1, 1, 1, 1), True),
                             {"type": "Button", "fields": {"OnClickCalls": [
                                 {"Target": {"ref": "answerTemplate"}, "Method": "OnClick"}]}},
                             {"type": "UIRecordAnswer", "fields": {
                                 "Icon": {"ref": "answerIcon"}, "Text": {"ref": "answerText"},
                                 "Outline": {"ref": "answerTemplate"}}}],
              "children": [
                  {"name": "Fill", "components": [rect((0, 0), (1, 1), (0, 0), (-12, -12)), image((0.12, 0.13, 0.16, 1))]},
                  {"name": "Icon", "id": "answerIcon", "components": [rect((0, 0.5), (0, 0.5), (60, 0), (70, 70)),
                                                                        image((1, 1, 1, 1))]},
                  {"name": "Label", "id": "answerText", "components": [stretch(), text("", 44)]},
              ]}
    screen = {"name": "Question", "id": "questionScreen", "active": False,
              "components": [stretch(), {"type": "CanvasGroup"}],
              "children": [
                  {"name": "Shade", "components": [stretch(), image((0, 0, 0, 0.6), True)]},
                  {"name": "Text", "id": "questionText", "components": [rect(pos=(0, 220), size=(1100, 120)),
                                                                        text("", 72)]},
                  answer,
              ]}
    ui = {"name": "UIRecordQuestion", "components": [{"type": "UIRecordQuestion", "fields": {
        "CG": {"ref": "questionScreen"}, "AnswerTemplate": {"ref": "answerTemplate"},
        "QuestionText": {"ref": "questionText"}, "AnswerSpacing": [0, -140]}}]}
    return screen, ui


def kill_text():
    """The fever variant's kill text, typed out under the top edge; the headshot text counts the
    streak toward the five headshots that set the hands on fire."""
    label = {"name": "Label", "id": "killTextLabel",
             "components": [stretch(), text("", 84, color=(1, 0.86, 0.3, 1)),
                            {"type": "TextTypewriter", "fields": {"CharactersPerSecond": 40, "PlayOnEnable": False}}]}
    return {"name": "KillText", "id": "killText",
            "components": [rect((0.5, 1), (0.5, 1), (0, -300), (1100, 150)),
                           {"type": "CanvasGroup", "fields": {"Alpha": 0, "Interactable": False,
                                                              "BlocksRaycasts": False}},
                           {"type": "UIKillText", "fields": {
                               "CG": {"ref": "killText"}, "UnscaledDeltaTime": True, "ShowSmooth": 0.06,
                               "HideSmooth": 0.15, "TextAnimator": {"ref": "killTextLabel"},
                               "TextPlayer": {"ref": "killTextLabel"}, "ShownDuration": 1.2,
                               "DefaultText": {"TextFormats": ["NICE SHOT!", "GOT HIM!", "DOWN!", "CLEAN!"]},
                               "FirstBloodText": {"TextFormats": ["FIRST BLOOD!"]},
                               "HeadshotText": {"TextFormats": ["HEADSHOT!", "HEADSHOT {0}{1}", "HEADSHOT {0}{1}",
                                                                "HEADSHOT {0}{1}", "ON FIRE! {0}"], "XMlp": 0.8},
                               "ExplosionText": {"TextFormats": ["KABOOM!"], "CustomShowDuration": 1.5}}}],
            "children": [label]}


def loader_scene():
    # Below the main scene's overlays: once the main loading screen is up it covers the loader,
    # and the loader's progress is what remains while that screen closes.
    canvas = {"name": "LoaderCanvas", "id": "loaderCanvas",
              "components": [{"type": "Canvas", "fields": {"SortOrder": 50}}, {"type": "CanvasGroup"}],
              "children": [
                  {"name": "Progress", "id": "progress", "components": [rect(pos=(0, -40), size=(400, 60)),
                                                                         text("0%", 40)]},
                  {"name": "Bar", "id": "bar", "components": [rect(pos=(0, -110), size=(600, 16)),
                                                             image((0.2, 0.22, 0.26, 1)),
                                                             {"type": "Slider", "fields": {"FillRect": {"ref": "fill"}}}],
                   "children": [{"name": "Fill", "id": "fill",
                                 "components": [rect((0, 0), (0, 1), (0, 0), (0, 0), (0, 0.5)),
                                                image((0.93, 0.42, 0.16, 1))]}]},
              ]}
    loader = {"name": "Loader", "components": [{"type": "Loader", "fields": {
        "UICanvas": {"ref": "loaderCanvas"}, "UIProgress": {"ref": "progress"}, "Slider": {"ref": "bar"},
        "HideTween": {"Ease": "OutQuad", "Time": 0.4}, "ProgressSmooth": 0.15}}]}
    return {"objects": [service("GameScheduler"), canvas, loader]}


def main_scene():
    services = [
        service("Game", {"BuiltInMapProvider": "MapProvider"}),
        service("World", {"WeaponTemplates": [{"asset": f"Weapons/{w}/{w}"} for w in WEAPONS]}),
        service("GameScheduler"),
        service("CVars"),
        service("DifficultyBalancing", {"Tiers": [{"Name": "Dlft", "TimeScaleMlp": 1.0, "EnemyAimTimeMlp": 1.0},
                                                  {"Name": "Easy", "TimeScaleMlp": 0.9, "EnemyAimTimeMlp": 1.2},
                                                  {"Name": "Hard", "TimeScaleMlp": 1.1, "EnemyAimTimeMlp": 0.8}]}),
        service("ABTestLevelOrder", {"reorderedLevels": ["map02", "map01", "map03"]}),
        service("ABTestFever"),
        service("RemoteConfigService"),
        service("Ads"),
        service("Anal"),
        service("FPSCounter"),
        service("ContentPreloader", {"ShadersToWarmup": "Shaders/SurfaceWarmup"}),
        service("Performance"),
        service("CeilingRemover"),
        service("Robo", {"ShotInterval": 0.4, "ShotDelay": 0.5}),
        {"prefab": "Weapons/Common/BulletImpacts"},
        sfx(),
        environment(),
        click_feedbacks(),
    ]
    branch_group, branch_ui = branch_screen()
    kick_root, kick_ui = kick_prompt()
    question_group, question_ui = question_screen()
    play_blink = {"Color": [1, 1, 1, 1], "InTime": 0.15, "OutTime": 0.25, "FadedTime": 0.05,
                  "InEase": "OutQuad", "OutEase": "InQuad"}
    screens = {"name": "Screens", "id": "screens",
               "components": [{"type": "Canvas", "fields": {"SortOrder": 0}}],
               "children": [
                   screen_group("Run", "run", [
                       {"name": "Restart", "id": "restart",
                        "components": [rect((1, 1), (1, 1), (-70, -70), (100, 100)), image((0, 0, 0, 0.35), True),
                                       {"type": "Button", "fields": {"OnClickCalls": [
                                           {"Target": {"ref": "restart"}, "Method": "OnClick"}]}},
                                       {"type": "UIReactiveButton"},
                                       {"type": "UIRestart", "fields": {"Blink": play_blink}}],
                        "children": [{"name": "Label", "components": [stretch(), text("R", 48)]}]},
                       kill_text(),
                   ]),
                   screen_group("BeforeRun", "beforeRun", [
                       {"name": "Hint", "components": [rect((0.5, 0), (0.5, 0), (0, 160), (900, 80)),
                                                       text("TAP TO START", 56)]},
                       {"name": "LevelLabel", "components": [rect((0.5, 1), (0.5, 1), (0, -80), (600, 80)),
                                                             text("", 48)]},
                   ], alpha=1.0),
                   screen_group("Weapons", "weapons", []),
                   screen_group("Failed", "failed", [
                       {"name": "Shade", "components": [stretch(), image((0, 0, 0, 0.6), True)]},
                       {"name": "Caption", "components": [rect(pos=(0, 140), size=(900, 120)), text("FAILED", 96)]},
                       button("Retry", "RETRY", "gameplay", "OnPlayClick", (0, -60)),
                   ]),
                   screen_group("Completed", "completed", [
                       {"name": "Shade", "components": [stretch(), image((0, 0, 0, 0.5), True)]},
                       {"name": "Caption", "components": [rect(pos=(0, 140), size=(900, 120)), text("COMPLETED", 96)]},
                       button("Next", "NEXT", "gameplay", "OnPlayClick", (0, -60)),
                   ]),
                   screen_group("Revive", "reviveScreen", [
                       {"name": "Shade", "components": [stretch(), image((0, 0, 0, 0.6), True)]},
                       button("Revive", "REVIVE", "revive", "OnReviveClick", (0, 0)),
                       button("Skip", "NO THANKS", "revive", "OnSkipClick", (0, -140), color=GREY),
                   ], alpha=1.0),
                   branch_group,
                   question_group,
                   kick_root,
               ]}
    gameplay = {"name": "UIGameplay", "id": "gameplay", "components": [{"type": "UIGameplay", "fields": {
        "Run": {"ref": "run"}, "Failed": {"ref": "failed"}, "Completed": {"ref": "completed"},
        "BeforeRun": {"ref": "beforeRun"}, "Weapons": {"ref": "weapons"}, "PlayBlinkInfo": play_blink}}]}
    revive = {"name": "UIRevive", "id": "revive", "components": [{"type": "UIRevive", "fields": {
        "Screen": {"ref": "reviveScreen"}}}]}
    overlay = {"name": "Overlays", "components": [{"type": "Canvas", "fields": {"SortOrder": 100}}],
               "children": [
                   {"name": "Loading", "components": [stretch(), {"type": "UILoading", "fields": {
                       "UI": {"ref": "loadingUI"}, "Background": {"ref": "band"}, "BackgroundMaxYSize": 600,
                       "ShowTween": {"Ease": "OutQuad", "Time": 0.35}, "HideTween": {"Ease": "InQuad", "Time": 0.35},
                       "GameName": "Railshot", "MinLoadingTime": 1.5, "LevelNumber": {"ref": "levelCaption"},
                       "LevelNumberFormat": "LEVEL {0}", "Title": {"ref": "loadingTitle"}}}],
                    "children": [{"name": "UI", "id": "loadingUI", "active": False, "components": [stretch()],
                                  "children": [
                                      {"name": "Band", "id": "band", "components": [
                                          rect((0, 0.5), (1, 0.5), (0, 0), (0, 600)), image((0.93, 0.42, 0.16, 1))]},
                                      {"name": "Title", "id": "loadingTitle",
                                       "components": [rect(pos=(0, 90), size=(1000, 140)), text("", 110)]},
                                      {"name": "Level", "id": "levelCaption",
                                       "components": [rect(pos=(0, -80), size=(800, 90)), text("", 64)]},
                                  ]}]},
                   {"name": "Blink", "components": [stretch(), image((1, 1, 1, 0)), {"type": "UIBlinker"}]},
               ]}
    return {"objects": services + [screens, gameplay, revive, branch_ui, question_ui, kick_ui, overlay]}


def write(name, scene):
    CONTENT.mkdir(parents=True, exist_ok=True)
    (CONTENT / f"{name}.json").write_text(json.dumps(scene, indent=1) + "\n")


def write_shader_warmup():
    folder = RESOURCES / "Shaders"
    folder.mkdir(parents=True, exist_ok=True)
    asset = {"asset": "ShaderVariantCollection", "fields": {"Variants": SURFACE_WARMUP}}
    (folder / "SurfaceWarmup.json").write_text(json.dumps(asset, indent=1) + "\n")


if __name__ == "__main__":
    write_shader_warmup()
    write("Loader", loader_scene())
    write("Main", main_scene())
