#!/usr/bin/env python3
"""Writes the start-up scenes content/Scenes/Loader.json and Main.json.

The scenes hold the loader, every scene-wide service and the screens; run this after changing
the layout below. Uses only the standard library."""
import json
import math
import pathlib
import sys

sys.dont_write_bytecode = True  # the shop's generator module leaves no cache in tools/
import health_content  # noqa: E402
import shop_content  # noqa: E402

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
    # Labels never take touches: a button is hit through its image, and text over the game view
    # must not keep a tap from starting or firing.
    return {"type": "Text", "fields": {"Content": content, "FontSize": size, "Alignment": align,
                                        "Color": list(color), "UpperCase": upper, "RaycastTarget": False}}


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


def enemy_reskins():
    """The skin template of each enemy look (tools/make_enemies.py writes them)."""
    return {template: {"asset": f"Enemies/Skins/{template}"}
            for template in ("HotDog", "Zombies", "Pigs", "PinkSolder", "Suite")}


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


def yard():
    """What lies beyond a level's final door, in the door's frame (+z away from the building): a
    gravel path, a fence on both sides, a shed, trees, and a row of buildings before the horizon
    (the fog fades the field into it)."""
    def block(name, position, scale, colour, material, primitive="Cube"):
        return {"name": name, "position": list(position), "scale": list(scale), "components": [
            {"type": "MeshRenderer", "fields": {"Primitive": primitive, "Color": list(colour) + [1],
                                                "Material": {"asset": f"Materials/{material}"}}}]}
    parts = [block("Path", (0, -0.01, 12), (2.4, 0.04, 24), (0.62, 0.6, 0.56), "Concrete")]
    for side in (-1, 1):
        parts.append(block(f"Rail{side}", (side * 7, 0.7, 14), (0.06, 0.1, 26), (0.5, 0.36, 0.22), "Wood"))
        parts.append(block(f"RailLow{side}", (side * 7, 0.35, 14), (0.06, 0.1, 26), (0.5, 0.36, 0.22), "Wood"))
        parts += [block(f"Post{side}_{k}", (side * 7, 0.5, 1.5 + k * 3.2), (0.12, 1.0, 0.12), (0.45, 0.32, 0.2), "Wood")
                  for k in range(9)]
    parts.append(block("Shed", (-11, 1.4, 16), (4, 2.8, 3), (0.55, 0.36, 0.24), "Wood"))
    parts.append(block("ShedRoof", (-11, 2.95, 16), (4.4, 0.3, 3.4), (0.3, 0.3, 0.32), "Metal"))
    for k, (x, z, height) in enumerate([(10, 9, 4.5), (14, 22, 5.5), (-16, 30, 5), (6, 36, 6), (-5, 44, 4.8)]):
        parts.append(block(f"Trunk{k}", (x, height * 0.3, z), (0.35, height * 0.3, 0.35), (0.36, 0.26, 0.18), "Wood",
                           "Cylinder"))
        parts.append(block(f"Crown{k}", (x, height * 0.72, z), (2.6, 2.8, 2.6), (0.22, 0.45, 0.2), "Fabric", "Sphere"))
    for k, (x, width, height) in enumerate([(-30, 14, 9), (-12, 10, 14), (4, 16, 7), (22, 12, 11), (38, 10, 8)]):
        parts.append(block(f"Building{k}", (x, height / 2, 70 + (k % 2) * 8), (width, height, 8), (0.58, 0.58, 0.6),
                           "Concrete"))
    return parts


def environment():
    """The scene's sky, fog and ambient light, driven per map by Env (presets: tools/make_maps.py),
    and the grass field laid in front of a level's final outside door."""
    grass_material = {"asset": "Environment/Grass"}
    grass = {"name": "Grass", "id": "grass", "active": False, "children": [
        {"name": "Mobile", "id": "grassMobile", "children": [
            {"name": "Field", "position": [0, -0.04, 60], "scale": [160, 0.05, 120], "components": [
                {"type": "MeshRenderer", "fields": {"Primitive": "Cube", "Material": grass_material}}]}] + yard()},
        {"name": "PC", "id": "grassPC", "active": False, "children": [
            {"name": "Field", "position": [0, -0.04, 80], "scale": [240, 0.05, 160], "components": [
                {"type": "MeshRenderer", "fields": {"Primitive": "Cube", "Material": grass_material}}]}] + yard()}]}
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


def screen_group(name, gid, children, alpha=1.0, kind="UIGameplayGroup", fields=None, place=None):
    group_fields = {"UnscaledDeltaTime": True} | (fields or {})
    return {"name": name, "id": gid, "components": [place or stretch(),
                                                   {"type": "CanvasGroup", "fields": {"Alpha": alpha}},
                                                   {"type": kind, "fields": group_fields}],
            "children": children}


def label(name, content, size, place, color=(1, 1, 1, 1), gid=None, extra=None):
    entry = {"name": name, "components": [place, text(content, size, color=color)] + (extra or [])}
    if gid:
        entry["id"] = gid
    return entry


def panel(name, place, color, children, gid=None, active=True, raycast=True):
    entry = {"name": name, "components": [place, image(color, raycast)], "children": children}
    if gid:
        entry["id"] = gid
    if not active:
        entry["active"] = False
    return entry


def button(name, caption, target, method, pos, size=(360, 110), color=(0.93, 0.42, 0.16, 1), anchor=(0.5, 0.5),
           font=44, gid=None):
    entry = {"name": name, "components": [rect(anchor, anchor, pos, size), image(color, raycast=True),
                                          {"type": "Button", "fields": {"OnClickCalls": [
                                              {"Target": {"ref": target}, "Method": method}]}},
                                          {"type": "UIReactiveButton"}],
             "children": [{"name": "Label", "components": [stretch(), text(caption, font)]}]}
    if gid:
        entry["id"] = gid
    return entry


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
        {"name": "Dim", "components": [stretch(), image((0, 0, 0, 0.4))]},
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


def execution_target():
    """The tap target of executions: a glowing diamond that follows the blow's marker on the
    enemy, with a "TAP!" hint; the whole diamond takes the tap."""
    diamond = lambda name, size, color, raycast=False: {"name": name, "rotation": [0, 0, 45], "components": [
        rect(size=(size, size)), image(color, raycast)]}
    glow = {"name": "Glow", "id": "execGlow", "components": [stretch(), {"type": "CanvasGroup", "fields": {"Alpha": 0}}],
            "children": [diamond("Halo", 230, (1.0, 0.55, 0.1, 0.45))]}
    hint = {"name": "TapHint", "id": "execHint", "components": [rect(pos=(0, -150), size=(400, 80)), text("TAP!", 64)]}
    root = {"name": "ExecutionTarget", "id": "execTarget", "active": False,
            "components": [rect(size=(180, 180)), {"type": "CanvasGroup", "fields": {"Alpha": 1}},
                           image((1, 1, 1, 0), True),
                           {"type": "Button", "fields": {"OnClickCalls": [{"Target": {"ref": "execution"},
                                                                           "Method": "OnClick"}]}}],
            "children": [glow, diamond("Ring", 150, (1, 1, 1, 0.95)), diamond("Core", 104, ORANGE), hint]}
    ui = {"name": "UIExecution", "id": "execution", "components": [{"type": "UIExecution", "fields": {
        "CG": {"ref": "execTarget", "type": "CanvasGroup"}, "TapIndicator": {"ref": "execHint"},
        "Glow": {"ref": "execGlow", "type": "CanvasGroup"}, "GlowFrom": 0.2, "GlowTo": 1,
        "GlowTween": {"Ease": "OutQuad", "Time": 0.35}, "ShowClip": {"asset": "Sounds/UI_Tap"}, "ShowClipVolume": 0.8}}]}
    return root, ui


QTE_DIAL_MATERIAL = "UI/QTEDial"


def quick_time_event():
    """The quick-time event of cutscenes: a half-ring dial with its green target and a sweeping
    arrow, held before the camera (the world part), and on the screen a prompt and the verdict;
    the whole screen takes the tap."""
    arrow = {"name": "Arrow", "id": "qteArrow", "children": [
        {"name": "Needle", "position": [0, 0.02, 0.42], "scale": [0.035, 0.01, 0.84], "components": [
            {"type": "MeshRenderer", "fields": {"Primitive": "Cube", "Material": QTE_DIAL_MATERIAL,
                                                "Color": [1.0, 0.25, 0.15, 1]}}]},
        {"name": "Hub", "position": [0, 0.02, 0], "scale": [0.09, 0.01, 0.09], "components": [
            {"type": "MeshRenderer", "fields": {"Primitive": "Cylinder", "Material": QTE_DIAL_MATERIAL,
                                                "Color": [1.0, 0.25, 0.15, 1]}}]},
        # the tip sits over the middle of the ring, a little above the dial
        {"name": "Tip", "id": "qteTip", "position": [0, 0.05, 0.36]}]}
    world = {"name": "QTEWorld", "id": "qteWorld", "active": False, "scale": [0.5, 0.5, 0.5], "children": [
        {"name": "Dial", "id": "qteDial", "components": [{"type": "RingChart", "fields": {
            "InnerRadius": 0.28, "OuterRadius": 0.46, "StartAngle": 90, "ArcDegrees": 180,
            "SliceMaterial": QTE_DIAL_MATERIAL}}]},
        arrow]}
    screen = {"name": "QTE", "id": "qteScreen", "active": False,
              "components": [stretch(), {"type": "CanvasGroup", "fields": {"Alpha": 0}}, image((0, 0, 0, 0), True),
                             {"type": "Button", "fields": {"OnClickCalls": [{"Target": {"ref": "qte"},
                                                                             "Method": "OnClick"}]}}],
              "children": [
                  {"name": "Prompt", "id": "qtePrompt", "components": [
                      rect(pos=(0, -230), size=(900, 90)), {"type": "CanvasGroup"}],
                   "children": [{"name": "Label", "components": [stretch(), text("TAP ON GREEN!", 64)]}]},
                  {"name": "Verdict", "id": "qteVerdict", "components": [
                      rect(pos=(0, 180), size=(900, 160)), text("", 120, color=(1, 0.85, 0.2, 1))]}]}
    ui = {"name": "QTE", "id": "qte", "components": [{"type": "QTE", "fields": {
        "WorldRoot": {"ref": "qteWorld"}, "Chart": {"ref": "qteDial", "type": "RingChart"},
        "Arrow": {"ref": "qteArrow", "type": "Transform"}, "ArrowRaycastOrigin": {"ref": "qteTip", "type": "Transform"},
        "ArrowAngleMargin": 10, "WhiteColor": [0.95, 0.95, 0.95, 1], "TargetColor": [0.2, 0.85, 0.3, 1],
        "TargetHighlight": {"Color": [1, 1, 1, 1], "Width": 3}, "ChartHighlight": {"Color": [0.1, 0.1, 0.12, 1], "Width": 2},
        "WorldDistance": 1.2, "Canvas": {"ref": "qteScreen", "type": "CanvasGroup"},
        "Output": {"ref": "qtePrompt", "type": "CanvasGroup"}, "Text": {"ref": "qteVerdict", "type": "Text"},
        "TextSuccess": "PERFECT!", "TextFail": "FAIL!", "TextDuration": 1.5}}], "children": [world]}
    return screen, ui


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


GOLD = (1, 0.78, 0.2, 1)
SHADE = (0, 0, 0, 0.6)


def toggle(name, kind, pos):
    """A settings switch: its caption and a pill that reads ON or OFF from the stored switch."""
    gid = f"toggle{kind}"
    return {"name": name, "id": gid, "components": [
        rect(pos=pos, size=(520, 90)), image((1, 1, 1, 0.08), raycast=True),
        {"type": "Button", "fields": {"OnClickCalls": [{"Target": {"ref": gid}, "Method": "OnClick"}]}},
        {"type": "UIReactiveButton"},
        {"type": "UISettingsToggle", "fields": {"Type": kind, "ONText": "ON", "OFFText": "OFF",
                                                "Image": {"ref": f"{gid}/Pill", "type": "Image"},
                                                "Text": {"ref": f"{gid}/Pill/State", "type": "Text"}}}],
            "children": [
                label("Caption", kind.upper(), 44, rect((0, 0.5), (0, 0.5), (150, 0), (260, 80))),
                {"name": "Pill", "components": [rect((1, 0.5), (1, 0.5), (-110, 0), (170, 64)), image(ORANGE)],
                 "children": [label("State", "ON", 40, stretch())]}]}


def before_run_screen():
    """The level label, the instructions, the hints, the settings and the shop button."""
    instructions = screen_group("Instructions", "instructions", [
        label("Hint", "TAP TO START", 56, rect((0.5, 0), (0.5, 0), (0, 200), (900, 80))),
        label("Shoot", "Tap the enemies when time slows down", 36, rect((0.5, 0), (0.5, 0), (0, 140), (1000, 60)),
              color=(1, 1, 1, 0.8)),
    ])
    settings_button = screen_group("SettingsButton", "settingsButton", [
        button("Open", "SETTINGS", "beforeRun", "OnSettingsClick", (150, -70), size=(240, 80),
               color=(0, 0, 0, 0.45), anchor=(0, 1), font=34)])
    settings = screen_group("Settings", "settings", [
        panel("Shade", stretch(), SHADE, []),
        panel("Panel", rect(pos=(0, 0), size=(640, 620)), (0.12, 0.13, 0.16, 0.96), [
            label("Title", "SETTINGS", 60, rect((0.5, 1), (0.5, 1), (0, -70), (600, 90))),
            toggle("Music", "Music", (0, 150)),
            toggle("Sound", "Sound", (0, 50)),
            toggle("Haptic", "Haptic", (0, -50)),
            {"name": "Privacy", "id": "settingsPrivacy", "components": [rect(pos=(0, -150), size=(520, 80))],
             "children": [button("Open", "PRIVACY", "beforeRun", "OnGDPRClick", (0, 0), size=(520, 80), color=GREY,
                                 font=36)]},
            button("Close", "CLOSE", "beforeRun", "OnSettingsCloseClick", (0, -250), size=(300, 80), font=40),
        ], raycast=True),
    ], alpha=0.0)
    hints = [
        label("DontKillHostage", "DON'T SHOOT THE HOSTAGES!", 48, rect((0.5, 0), (0.5, 0), (0, 300), (1100, 80)),
              color=(1, 0.55, 0.45, 1), gid="hostageHint"),
        label("BurstFire", "HOLD YOUR FINGER DOWN TO FIRE", 44, rect((0.5, 0), (0.5, 0), (0, 300), (1100, 80)),
              color=GOLD, gid="burstHint"),
        label("ShopHint", "SPEND YOUR COINS IN THE SHOP", 30, rect((1, 0), (1, 0), (-290, 240), (540, 60)),
              color=GOLD, gid="shopHint"),
        button("Shop", "SHOP", "beforeRun", "OnShopClick", (-150, 160), size=(220, 100), anchor=(1, 0),
               gid="shopButton"),
    ]
    for h in hints:
        h["active"] = False
    level = {"name": "LevelLabel", "components": [rect((0.5, 1), (0.5, 1), (0, -80), (600, 80)), text("LEVEL {0}", 52),
                                                  {"type": "UILevel"}]}
    # A band behind the label keeps it readable over a bright ceiling.
    level_band = panel("LevelBand", rect((0.5, 1), (0.5, 1), (0, -80), (340, 76)), (0, 0, 0, 0.35), [], raycast=False)
    return screen_group("BeforeRun", "beforeRun", [level_band, level, instructions, settings_button] + hints
                        + [shop_content.skin_rect(), settings],
                        kind="UIBeforeRun", fields={
                            "SettingsButton": {"ref": "settingsButton"}, "Instructions": {"ref": "instructions"},
                            "Settings": {"ref": "settings"}, "SettingsGDPRPanel": {"ref": "settingsPrivacy"},
                            "BurstFireInstructions": {"ref": "burstHint"}, "DontKillHostage": {"ref": "hostageHint"},
                            "DontKillHostageLevel": 3, "ShopInstructions": {"ref": "shopHint"},
                            "ShopInstructionsMinLevel": 2, "ShopInsctructionsMaxLevel": 3, "ShopStartLevel": 2,
                            "ShopButton": {"ref": "shopButton"}})


WEAPON_BUTTON_STYLES = [
    {"Type": "MainButton", "BackgroundColor": [0, 0, 0, 0.45], "ForegroundColor": [1, 1, 1, 1]},
    {"Type": "WeaponVariant", "BackgroundColor": list(GREY), "ForegroundColor": [1, 1, 1, 0.85]},
    {"Type": "SelectedWeapon", "BackgroundColor": list(ORANGE), "ForegroundColor": [1, 1, 1, 1]},
]


def weapon_chooser():
    """Before a run, at the left above the middle (clear of the hints): the weapon in hand; a click
    opens a row of every unlocked weapon (copies of the main button), the one in hand picked out,
    and the main button turns into the row's close button."""
    gid = "weaponMain"
    main = {"name": "MainButton", "id": gid, "components": [
        rect((0, 0.5), (0, 0.5), (125, 60), (190, 100)), image(WEAPON_BUTTON_STYLES[0]["BackgroundColor"], raycast=True),
        {"type": "Button"},
        {"type": "UIWeaponButton", "fields": {
            "Styles": WEAPON_BUTTON_STYLES, "NoWeaponIcon": {"ref": f"{gid}/Content/None"},
            "WeaponIcon": {"ref": f"{gid}/Content/Icon", "type": "Image"},
            "Background": {"ref": gid, "type": "Image"}}}],
        "children": [{"name": "Content", "components": [stretch()], "children": [
            {"name": "Icon", "components": [rect(size=(160, 80)), image((1, 1, 1, 1))]},
            label("None", "X", 56, stretch())]}]}
    backdrop = panel("Backdrop", stretch(), (0.05, 0.06, 0.09, 0.7), [])
    row = screen_group("Panel", "weaponPanel", [backdrop], alpha=0.0,
                         place=rect((0, 0.5), (0, 0.5), (226, 60), (980, 124), pivot=(0, 0.5)))
    row["active"] = False
    return screen_group("Weapons", "weapons", [row, main], kind="UIWeapons", fields={
        "MainButton": {"ref": gid}, "Panel": {"ref": "weaponPanel"}, "ButtonSpacing": 192, "RowPadding": 12})


def coin_counter():
    """The balance in displayed coins under the top-left corner, beside a coin."""
    return {"name": "Coins", "components": [rect((0, 1), (0, 1), (150, -160), (260, 70))], "children": [
        {"name": "Coin", "rotation": [0, 0, 45], "components": [rect((0, 0.5), (0, 0.5), (30, 0), (40, 40)),
                                                                image(GOLD)]},
        {"name": "Amount", "id": "coinAmount", "components": [rect((0, 0), (1, 1), (35, 0), (-70, 0)),
                                                              text("0", 48, "MiddleLeft", GOLD)]},
        {"name": "UICollectable", "components": [{"type": "UICollectable", "fields": {
            "Text": {"ref": "coinAmount"}, "Smooth": 0.4}}]}]}


def fire_finger():
    """A diamond that follows the firing finger for a moment."""
    marker = {"name": "Marker", "id": "fingerMarker", "active": False, "rotation": [0, 0, 45],
              "components": [rect((0, 0), (0, 0), (0, 0), (70, 70)),
                             {"type": "CanvasGroup", "fields": {"Alpha": 0, "Interactable": False,
                                                                "BlocksRaycasts": False}},
                             {"type": "UIGameplayGroup", "fields": {"UnscaledDeltaTime": True, "ShowSmooth": 0.03,
                                                                    "HideSmooth": 0.12}}],
              "children": [panel("Ring", stretch(), (1, 1, 1, 0.55), [
                  panel("Hole", rect((0, 0), (1, 1), (0, 0), (-22, -22)), (0.93, 0.42, 0.16, 0.5), [],
                        raycast=False)], raycast=False)]}
    return {"name": "FireFinger", "components": [stretch(), {"type": "UIFireFinger", "fields": {
        "Enabled": True, "Duration": 0.35, "Finger": {"ref": "fingerMarker"}}}], "children": [marker]}


JOYSTICK_RADIUS = 55
# How far (canvas units) the drawn drop reaches at a drag of one screen height.
JOYSTICK_REACH = 420


def joystick_outline(stretched):
    """A circle of eight curved segments around the pivot; stretched, its upper half is drawn
    out into a drop whose tip points up (the renderer turns it toward the drag)."""
    r = JOYSTICK_RADIUS

    def point(angle, radius):
        x, y = radius * math.cos(angle), radius * math.sin(angle)
        if stretched and y > 0:
            lift = y / r
            x *= 1 - 0.75 * lift
            y = y + lift * (JOYSTICK_REACH - r)
        return [round(x, 3), round(y, 3)]

    step = math.pi / 4
    control = r / math.cos(step / 2)
    return [{"Start": point(k * step, r), "Control": point((k + 0.5) * step, control), "End": point((k + 1) * step, r)}
            for k in range(8)]


def joystick():
    """The drag marker: a soft disc under a dragging finger, drawn out toward the drag."""
    def shape(name, gid, stretched, colour):
        return {"name": name, "id": gid, "components": [
            rect(size=(2 * JOYSTICK_RADIUS, 2 * JOYSTICK_RADIUS)),
            {"type": "VectorShape", "fields": {"Color": list(colour), "RaycastTarget": False,
                                               "Outline": joystick_outline(stretched)}}]}
    return {"name": "Joystick", "components": [
        rect((0, 0), (0, 0), (0, 0), (2 * JOYSTICK_RADIUS, 2 * JOYSTICK_RADIUS)),
        {"type": "CanvasGroup", "fields": {"Alpha": 0, "Interactable": False, "BlocksRaycasts": False}},
        {"type": "UIJoystickState"},
        {"type": "UIJoystickRenderer", "fields": {"ShowSmooth": 0.1, "HideSmooth": 0.1,
                                                  "MaxShape": {"ref": "joystickMax", "type": "VectorShape"},
                                                  "MainShape": {"ref": "joystickMain", "type": "VectorShape"}}}],
        "children": [shape("Max", "joystickMax", True, (1, 1, 1, 0.3)),
                     shape("Main", "joystickMain", False, (1, 1, 1, 0.3))]}


def failed_screen(play_blink):
    prompt = {"name": "TapToRestart", "id": "tapToRestart",
              "components": [rect((0.5, 0), (0.5, 0), (0, 110), (900, 80)), {"type": "CanvasGroup"},
                             {"type": "Blinking", "fields": {"Period": 1.2, "MinAlpha": 0.25}}],
              "children": [label("Label", "TAP TO RESTART", 52, stretch())]}
    return screen_group("Failed", "failed", [
        panel("Shade", stretch(), SHADE, []),
        label("Caption", "FAILED", 110, rect(pos=(0, 170), size=(900, 140))),
        panel("HostageBg", rect((0, 0.5), (1, 0.5), (0, 10), (0, 110)), (0.6, 0.1, 0.08, 0.8), [], gid="hostageBg",
              raycast=False),
        label("HostageText", "YOU SHOT A HOSTAGE!", 60, rect(pos=(0, 10), size=(1100, 100)), gid="hostageText",
              extra=[{"type": "TextTypewriter", "fields": {"CharactersPerSecond": 28, "PlayOnEnable": False}}]),
        button("Retry", "RETRY", "failed", "OnClick", (0, -150)),
        prompt,
    ], kind="UIFailed", fields={"TapToRestartBlink": {"ref": "tapToRestart"},
                                "KillHostageTextPlayer": {"ref": "hostageText"}, "KillHostageTextDelay": 0.4,
                                "KillHostageBg": {"ref": "hostageBg"}})


def completed_screen():
    offer = panel("CoinsMlp", rect(pos=(0, -70), size=(700, 300)), (0.12, 0.13, 0.16, 0.95), [
        label("Earned", "+0", 84, rect(pos=(0, 85), size=(600, 100)), color=GOLD, gid="coinsMlpText"),
        label("Caption", "COINS THIS RUN", 34, rect(pos=(0, 20), size=(600, 50))),
        button("Watch", "x2  WATCH A VIDEO", "completed", "OnCoinsMlpCick", (0, -55), size=(520, 90), font=40,
               gid="coinsMlpButton"),
        button("Skip", "NO THANKS", "completed", "OnClick", (0, -150), size=(300, 60), color=GREY, font=30),
    ], gid="coinsMlp")
    offer["active"] = False
    main = {"name": "Main", "id": "completedMain", "components": [stretch()], "children": [
        label("Caption", "COMPLETED", 110, rect(pos=(0, 200), size=(1100, 140))), offer,
        shop_content.new_weapon_panel(),
        button("Next", "NEXT", "completed", "OnClick", (0, -90), gid="continueButton"),
        screen_group("TapToContinue", "tapToContinue", [
            label("Label", "ON TO THE NEXT LEVEL", 34, stretch(), color=(1, 1, 1, 0.75))],
            alpha=0.0, place=rect((0.5, 0), (0.5, 0), (0, 120), (900, 60)))]}
    return screen_group("Completed", "completed", [panel("Shade", stretch(), (0, 0, 0, 0.5), []), main],
                        kind="UICompleted", fields={
                            "Main": {"ref": "completedMain"}, "TapToContinue": {"ref": "tapToContinue"},
                            "UINewWeapon": {"ref": "newWeapon", "type": "UINewWeapon"}, "MinDelayAfterRV": 2,
                            "ContinueButton": {"ref": "continueButton"}, "CoinsMlpRoot": {"ref": "coinsMlp"},
                            "CoinsMlpText": {"ref": "coinsMlpText"}, "CoinsMlpFormat": "+{0}",
                            "CoinsMlpRVButton": {"ref": "coinsMlpButton"}, "CoinsMlp": 2})


CONFETTI_COLOURS = [(0.93, 0.42, 0.16, 1), (1, 0.78, 0.2, 1), (0.25, 0.7, 1, 1), (0.5, 0.9, 0.35, 1),
                    (1, 0.4, 0.7, 1), (1, 1, 1, 1)]


def confetti():
    """The burst over a finished level: small paper strips in the game's colours."""
    pieces = [{"name": f"Piece{i}", "components": [
        rect((0, 0), (0, 0), (0, -40), (22 if i % 3 else 14, 11 if i % 2 else 16)),
        image(CONFETTI_COLOURS[i % len(CONFETTI_COLOURS)])]} for i in range(72)]
    root = {"name": "Pieces", "id": "confettiRoot", "active": False, "components": [stretch()], "children": pieces}
    return {"name": "Confetti", "components": [stretch(), {"type": "UIConfetti", "fields": {
        "Root": {"ref": "confettiRoot"}, "Duration": 2.6, "Gravity": 1400, "MinSpeed": 900, "MaxSpeed": 1500}}],
        "children": [root]}


def revive_screen():
    group = screen_group("Revive", "reviveScreen", [
        panel("Shade", stretch(), SHADE, []),
        label("Caption", "SECOND CHANCE?", 96, rect(pos=(0, 220), size=(1100, 120))),
        label("PlayerExtra", "The bullet is on its way...", 44, rect(pos=(0, 120), size=(1100, 70)),
              gid="revivePlayerExtra"),
        label("HostageExtra", "The hostage can still be saved", 44, rect(pos=(0, 120), size=(1100, 70)),
              gid="reviveHostageExtra"),
        button("Revive", "WATCH A VIDEO TO REVIVE", "revive", "OnReviveClick", (0, -10), size=(640, 110)),
        button("Skip", "NO THANKS", "revive", "OnSkipClick", (0, -150), color=GREY),
    ], alpha=0.0)
    ui = {"name": "UIRevive", "id": "revive", "components": [{"type": "UIRevive", "fields": {
        "Root": {"ref": "reviveScreen"}, "PlayerExtraUI": {"ref": "revivePlayerExtra"},
        "HostageExtraUI": {"ref": "reviveHostageExtra"}, "PlayerDelay": 0.1, "HostageDelay": 0.6,
        "ReviveBlink": {"Color": [1, 1, 1, 1], "InTime": 0.12, "OutTime": 0.3, "MaxAlpha": 0.8}}}]}
    return group, ui


# The house network's campaigns: each promotion shows one, in turn.
CAMPAIGNS = ["THE CROSSBOW: BOLTS THAT PIN", "RAILSHOT: NEW LEVELS EVERY WEEK", "THE FIRE PISTOL: SET THEM ALIGHT",
             "THE GRENADE GUN: CLEAR THE ROOM"]


def house_sdk():
    """The house publisher's widgets on their own canvas above everything: the full-screen
    promotion of rewarded videos and interstitials, the consent question, the review prompt,
    the banner and the cross-promotion square."""
    promotion = panel("Promotion", stretch(), (0.05, 0.06, 0.09, 0.97), [
        label("Sponsored", "HOUSE PROMOTION", 30, rect((0.5, 1), (0.5, 1), (0, -50), (600, 50)),
              color=(1, 1, 1, 0.6)),
        {"name": "Showcase", "id": "promoShowcase", "components": [rect(pos=(0, 60), size=(300, 300))], "children": [
            panel("Outer", stretch(), ORANGE, [], raycast=False),
            panel("Inner", rect((0, 0), (1, 1), (0, 0), (-90, -90)), GOLD, [], raycast=False),
            panel("Core", rect((0, 0), (1, 1), (0, 0), (-190, -190)), (0.05, 0.06, 0.09, 1), [], raycast=False)]},
        label("Title", "", 56, rect(pos=(0, -170), size=(1200, 90)), gid="promoTitle"),
        label("Countdown", "", 40, rect((0.5, 0), (0.5, 0), (0, 110), (1000, 70)), color=GOLD, gid="promoCountdown"),
        button("Close", "X", "houseSdk", "OnCloseClick", (-80, -80), size=(100, 100), color=(1, 1, 1, 0.2),
               anchor=(1, 1), font=56),
    ], gid="promoRoot")
    # Clear of the screen's middle, where a first tap starts the run whether or not it is answered.
    consent = panel("Consent", rect((1, 1), (1, 1), (-340, -240), (620, 230)), (0.12, 0.13, 0.16, 0.97), [
        label("Question", "May we use your data to show you promotions that fit you?", 30,
              rect(pos=(0, 50), size=(580, 100))),
        button("Yes", "YES", "houseSdk", "OnYesClick", (-140, -55), size=(220, 80), font=40),
        button("No", "NO", "houseSdk", "OnNoClick", (140, -55), size=(220, 80), color=GREY, font=40),
    ], gid="consentRoot")
    review = panel("Review", stretch(), SHADE, [
        panel("Panel", rect(size=(760, 360)), (0.12, 0.13, 0.16, 0.97), [
            label("Question", "ENJOYING RAILSHOT?", 56, rect(pos=(0, 100), size=(700, 80))),
            label("Stars", "* * * * *", 60, rect(pos=(0, 20), size=(700, 80)), color=GOLD),
            button("Rate", "RATE IT", "houseSdk", "OnRateClick", (-150, -110), size=(260, 90), font=40),
            button("Later", "NOT NOW", "houseSdk", "OnLaterClick", (150, -110), size=(260, 90), color=GREY, font=40)])],
        gid="reviewRoot")
    banner = {"name": "Banner", "id": "banner", "components": [rect((0, 0), (1, 0), (0, 0), (0, 0), (0.5, 0))],
              "children": [
                  panel("Background", rect((0, 0), (1, 0), (0, 0), (0, 120), (0.5, 0)), (0.05, 0.06, 0.09, 0.85), [
                      label("Text", "HOUSE AD  -  RAILSHOT: EVERY DOOR HIDES A FIGHT", 26, stretch(),
                            color=(1, 1, 1, 0.7))], gid="bannerBackground", raycast=False)]}
    square = panel("Square", rect(size=(220, 220)), (0.2, 0.5, 0.9, 0.95), [
        label("Text", "MORE GAMES", 34, stretch())], gid="promoSquare", raycast=False)
    canvas = {"name": "HouseSdk", "components": [{"type": "Canvas", "fields": CANVAS | {"SortOrder": 200}}],
              "children": [banner, square, consent, review, promotion,
                           {"name": "Services", "components": [
                               {"type": "HousePromotionScreen", "fields": {
                                   "Root": {"ref": "promoRoot"}, "Title": {"ref": "promoTitle"},
                                   "Countdown": {"ref": "promoCountdown"},
                                   "Showcase": {"ref": "promoShowcase", "type": "Transform"},
                                   "Campaigns": CAMPAIGNS, "RewardedSeconds": 5, "InterstitialSeconds": 3}},
                               {"type": "HouseConsentPanel", "fields": {"Root": {"ref": "consentRoot"}}},
                               {"type": "HouseReviewPanel", "fields": {"Root": {"ref": "reviewRoot"}}},
                               {"type": "HousePlacementsView", "fields": {
                                   "Banner": {"ref": "banner"}, "BannerBackground": {"ref": "bannerBackground"},
                                   "Square": {"ref": "promoSquare"}}}]}]}
    canvas["children"][-1]["id"] = "houseSdk"
    return canvas


# Taller than the canvas of any window shape (a 9:21 phone gives 1280 x 2987): the band covers all.
LOADING_BAND_HEIGHT = 4000
# Every screen canvas fits the whole 1280 x 720 layout on any window shape.
CANVAS = {"ReferenceResolution": [1280, 720], "ScreenMatchMode": "Shrink"}


def loader_scene():
    # Below the main scene's overlays: once the main loading screen is up it covers the loader,
    # and the loader's progress is what remains while that screen closes.
    canvas = {"name": "LoaderCanvas", "id": "loaderCanvas",
              "components": [{"type": "Canvas", "fields": CANVAS | {"SortOrder": 50}}, {"type": "CanvasGroup"}],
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
        service("DifficultyBalancing", {"Tiers": health_content.tiers()}),
        service("ABTestLevelOrder", {"reorderedLevels": ["map02", "map01", "map03"]}),
        service("ABTestFever"),
        service("RemoteConfigService"),
        service("Ads", {"SquareAnchor": {"ref": "squareAnchor", "type": "RectTransform"}, "SquareInterval": 3}),
        service("StoreReview", {"RequestLevel": 2}),
        service("Anal"),
        service("FPSCounter"),
        service("ContentPreloader", {"ShadersToWarmup": "Shaders/SurfaceWarmup"}),
        service("Performance"),
        service("QualitySetup"),
        # Blood recolouring (the mode is a tuning variable): green swaps, or a colour pair per effect.
        service("BloodFXReplacement", {"Mode": "None", "MaterialReplacements": [
            {"OriginalMaterial": {"asset": "Materials/BloodDrop"}, "NewMaterial": {"asset": "Materials/BloodDropGreen"}},
            {"OriginalMaterial": {"asset": "Materials/BloodDecal"}, "NewMaterial": {"asset": "Materials/BloodDecalGreen"}}],
            "RandomColors": [{"BloodColor": [0.2, 0.45, 1.0, 1], "DecalColor": [0.12, 0.25, 0.7, 1]},
                             {"BloodColor": [1.0, 0.8, 0.1, 1], "DecalColor": [0.7, 0.5, 0.05, 1]},
                             {"BloodColor": [0.8, 0.2, 0.9, 1], "DecalColor": [0.5, 0.1, 0.6, 1]}]}),
        # Headshot numbers warm from yellow to red along a run of headshots in one slow motion.
        service("HeadshotIndicatorColors", {"Colors": [[1.0, 0.95, 0.3, 1], [1.0, 0.6, 0.1, 1], [1.0, 0.15, 0.1, 1]],
                                            "MaxColors": 5}),
        service("CeilingRemover"),
        service("Robo", {"ShotInterval": 0.4, "ShotDelay": 0.5}),
        service("EnemyReskins", enemy_reskins()),
        {"prefab": "Weapons/Common/BulletImpacts"},
        sfx(),
        environment(),
        click_feedbacks(),
    ]
    branch_group, branch_ui = branch_screen()
    kick_root, kick_ui = kick_prompt()
    execution_root, execution_ui = execution_target()
    qte_screen, qte_ui = quick_time_event()
    question_group, question_ui = question_screen()
    revive_group, revive = revive_screen()
    play_blink = {"Color": [1, 1, 1, 1], "InTime": 0.15, "OutTime": 0.25, "FadedTime": 0.05,
                  "InEase": "OutQuad", "OutEase": "InQuad"}
    screens = {"name": "Screens", "id": "screens",
               "components": [{"type": "Canvas", "fields": CANVAS | {"SortOrder": 0}}],
               "children": [
                   screen_group("Run", "run", [
                       {"name": "Restart", "id": "restart",
                        "components": [rect((1, 1), (1, 1), (-70, -70), (100, 100)), image((0, 0, 0, 0.35), True),
                                       {"type": "Button", "fields": {"OnClickCalls": [
                                           {"Target": {"ref": "restart"}, "Method": "OnClick"}]}},
                                       {"type": "UIReactiveButton"},
                                       {"type": "UIRestart", "fields": {"Blink": play_blink}}],
                        "children": [{"name": "Label", "components": [stretch(), text("R", 48)]}]},
                       coin_counter(),
                       kill_text(),
                       fire_finger(),
                       joystick(),
                   ]),
                   weapon_chooser(),
                   before_run_screen(),
                   failed_screen(play_blink),
                   completed_screen(),
                   confetti(),
                   revive_group,
                   {"name": "SquareAnchor", "id": "squareAnchor",
                    "components": [rect((0, 0.5), (0, 0.5), (170, -120), (220, 220))]},
                   branch_group,
                   question_group,
                   kick_root,
                   execution_root,
                   qte_screen,
                   shop_content.skin_offer_screen(),
               ]}
    gameplay = {"name": "UIGameplay", "id": "gameplay", "components": [{"type": "UIGameplay", "fields": {
        "Run": {"ref": "run"}, "Failed": {"ref": "failed"}, "Completed": {"ref": "completed"},
        "BeforeRun": {"ref": "beforeRun"}, "Weapons": {"ref": "weapons"}, "PlayBlinkInfo": play_blink}}]}
    overlay = {"name": "Overlays", "components": [{"type": "Canvas", "fields": CANVAS | {"SortOrder": 100}}],
               "children": [
                   {"name": "Loading", "components": [stretch(), {"type": "UILoading", "fields": {
                       "UI": {"ref": "loadingUI"}, "Background": {"ref": "band"}, "BackgroundMaxYSize": LOADING_BAND_HEIGHT,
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
    return {"objects": services + [screens, gameplay, revive, branch_ui, question_ui, kick_ui, execution_ui, qte_ui, overlay,
                                   house_sdk()] + shop_content.shop_objects(CANVAS)}


def write(name, scene):
    CONTENT.mkdir(parents=True, exist_ok=True)
    (CONTENT / f"{name}.json").write_text(json.dumps(scene, indent=1) + "\n")


def write_dial_material():
    path = RESOURCES / (QTE_DIAL_MATERIAL + ".json")
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps({"asset": "Engine.Material", "fields": {"Color": "#ffffff", "Lit": False}}, indent=1) + "\n")


def write_shader_warmup():
    folder = RESOURCES / "Shaders"
    folder.mkdir(parents=True, exist_ok=True)
    asset = {"asset": "ShaderVariantCollection", "fields": {"Variants": SURFACE_WARMUP}}
    (folder / "SurfaceWarmup.json").write_text(json.dumps(asset, indent=1) + "\n")


if __name__ == "__main__":
    write_shader_warmup()
    shop_content.write_catalogue()
    health_content.write_asset()
    write_dial_material()
    write("Loader", loader_scene())
    write("Main", main_scene())
