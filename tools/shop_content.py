"""The shop's catalogue: the weapon, enemy-look and hostage-look items (data assets under
content/Resources/Shop/) with the preview models the shop films, and the shop screen of the
"Main" scene. make_scenes.py writes it all; uses only the standard library."""
import json
import pathlib

import gen_anim_content as anim

RESOURCES = pathlib.Path(__file__).resolve().parent.parent / "content" / "Resources"
SHOP = "Shop"
PREVIEWS = SHOP + "/Previews"
FALLBACK_PREVIEW = PREVIEWS + "/Fallback"

# In the order of the weapon types; a weapon template names its item (tools/gen_anim_content.py).
WEAPONS = ["Shotgun", "AssaultRifle03", "Crossbow", "FirePistol", "GrenadeGun"]
# Enemy looks, in the order of the enemies' skin overrides; the first is free.
ENEMY_LOOKS = ["Default", "Zombies", "HotDogOnly", "Pigs", "PinkSolder", "Suite"]
# The parts of a hostage's looks, on the head bone (children of "Renderers" beside "HEAD"): name,
# primitive, material (under Enemies/Materials/), position, scale, shown by default. The hostage
# prefab (tools/make_enemies.py) and the shop's hostage preview carry the same parts.
HOSTAGE_HEAD_PARTS = [
    ("Hair", "Sphere", "Hair", (0, 0.16, -0.01), (0.25, 0.17, 0.26), True),
    ("HairLong", "Sphere", "Hair", (0, 0.08, -0.05), (0.26, 0.32, 0.22), False),
    ("Mohawk", "Cube", "Mohawk", (0, 0.25, 0), (0.04, 0.1, 0.24), False),
    ("Cap", "Cylinder", "Cap", (0, 0.21, 0), (0.25, 0.05, 0.25), False),
    ("ChefHat", "Cylinder", "ChefHat", (0, 0.3, 0), (0.2, 0.1, 0.2), False),
    ("Glasses", "Cube", "Glasses", (0, 0.12, 0.115), (0.2, 0.04, 0.02), False),
]
# Materials only a look gives a part.
HOSTAGE_LOOK_MATERIALS = {"CapTourist": "#f2a23a", "HairBlond": "#e8c66a"}
# Hostage looks: name, gender, the parts shown, materials per part, unlocked without buying.
HOSTAGE_LOOKS = [
    ("Civilian", "Male", ["HEAD", "Hair"], {}, True),
    ("Office", "Female", ["HEAD", "HairLong", "Glasses"], {}, True),
    ("Tourist", "Male", ["HEAD", "Cap", "Glasses"], {"Cap": "CapTourist"}, False),
    ("Punk", "Female", ["HEAD", "Mohawk"], {}, False),
    ("Chef", "Male", ["HEAD", "ChefHat", "Hair"], {"Hair": "HairBlond"}, False),
]
# The layer the shop's preview camera films (the game's cameras leave it out).
SHOP_LAYER = 15


def write(path, document):
    file = RESOURCES / (path + ".json")
    file.parent.mkdir(parents=True, exist_ok=True)
    file.write_text(json.dumps(document, indent=1) + "\n")


def material(path, color):
    """A preview material: lit, and glowing at half its colour so the figure reads in any light."""
    r, g, b = (int(color[i:i + 2], 16) / 255 for i in (1, 3, 5))
    write(path, {"asset": "Engine.Material", "fields": {"Color": color,
                                                        "Emission": [round(r * 0.5, 3), round(g * 0.5, 3),
                                                                     round(b * 0.5, 3), 1]}})
    return path



def box(name, mat, pos, scale, primitive="Cube", rotation=None):
    return anim.mesh(name, primitive, mat, pos, scale, rotation)


# ---- weapon previews ----------------------------------------------------------------------------

def weapon_items():
    mats = anim.weapon_materials()
    for kind in WEAPONS:
        parts, _ = anim.gun_parts(kind, mats)
        # The model turns about its pivot; the gun lies along z, seen from its side.
        pivot = anim.node("RotationPivot", children=[anim.node("Model", children=parts)])
        targets = [{"ref": path, "type": "MeshRenderer"} for path in anim.mesh_paths(parts, "preview/RotationPivot/Model")]
        # On the Guns tab the gun stands side on, muzzle to the right.
        skinner = {"type": "WeaponShopPreview", "fields": {
            "SkinTargets": targets, "IsStatic": True, "StaticLocalRotation": [0, 90, 0],
            "StaticLocalScale": [2.2, 2.2, 2.2]}}
        write(f"{PREVIEWS}/Weapons/{kind}", {"object": anim.node(f"{kind}Preview", id="preview", children=[pivot],
                                                                 components=[skinner])})
        write(f"{SHOP}/Weapons/{kind}", {"asset": "WeaponShopItem", "fields": {
            "Preview": {"asset": f"{PREVIEWS}/Weapons/{kind}"}, "PreviewOffset": [0, 0, 0], "PreviewScaleMlp": 2.2}})


# ---- enemy looks ------------------------------------------------------------------------------

# Per look: body, darker trim, skin and an accessory on the head.
ENEMY_PALETTES = {
    "Default": ("#55692c", "#3f4f20", "#6b8238", "Helmet"),
    "Zombies": ("#5b4a3a", "#3a2e25", "#7fa06a", "Torn"),
    "HotDogOnly": ("#d9b36a", "#c0392b", "#e8c27a", "Bun"),
    "Pigs": ("#404654", "#2a2e38", "#f2a0b0", "Snout"),
    "PinkSolder": ("#f06aa8", "#b84a80", "#f6b3d2", "Helmet"),
    "Suite": ("#1c1d22", "#f0f0f0", "#d9a07a", "Shades"),
}


def figure(name, body, trim, skin, accessory, folder):
    m = f"{folder}/Materials/{name}"
    body, trim, skin = (material(f"{m}Body", body), material(f"{m}Trim", trim), material(f"{m}Skin", skin))
    parts = [
        box("Legs", trim, (0, 0.45, 0), (0.34, 0.9, 0.2)),
        box("Torso", body, (0, 1.2, 0), (0.46, 0.62, 0.26)),
        box("ArmLeft", body, (-0.3, 1.15, 0), (0.12, 0.6, 0.14)),
        box("ArmRight", body, (0.3, 1.15, 0), (0.12, 0.6, 0.14)),
        box("Head", skin, (0, 1.7, 0), (0.28, 0.32, 0.28), "Sphere"),
    ]
    extra = {
        "Helmet": [box("Helmet", trim, (0, 1.8, 0), (0.32, 0.2, 0.32), "Sphere")],
        "Torn": [box("Torn", skin, (0.12, 1.3, 0.12), (0.12, 0.2, 0.04))],
        "Bun": [box("BunBack", body, (0, 1.2, -0.17), (0.5, 0.9, 0.12)),
                box("Sausage", trim, (0, 1.35, 0.17), (0.14, 0.7, 0.12), "Capsule")],
        "Snout": [box("Snout", skin, (0, 1.68, 0.15), (0.12, 0.1, 0.08), "Cylinder", (90, 0, 0)),
                  box("EarLeft", skin, (-0.1, 1.86, 0), (0.08, 0.1, 0.03)),
                  box("EarRight", skin, (0.1, 1.86, 0), (0.08, 0.1, 0.03))],
        "Shades": [box("Shades", trim, (0, 1.73, 0.13), (0.26, 0.06, 0.04)),
                   box("Tie", trim, (0, 1.25, 0.135), (0.06, 0.4, 0.01))],
    }[accessory]
    return anim.node("Figure", children=parts + extra)


def enemy_items():
    for look in ENEMY_LOOKS:
        body, trim, skin, accessory = ENEMY_PALETTES[look]
        model = figure(look, body, trim, skin, accessory, f"{PREVIEWS}/Enemies")
        write(f"{PREVIEWS}/Enemies/{look}", {"object": anim.node(f"{look}Preview", children=[model])})
        write(f"{SHOP}/Enemies/{look}", {"asset": "EnemyShopItem", "fields": {
            "SkinOverride": look, "PreviewIsResource": True, "PreviewResourceName": f"{PREVIEWS}/Enemies/{look}",
            "PreviewOffset": [0, -0.95, 0], "PreviewScaleMlp": 1.0}})


# ---- hostage looks ----------------------------------------------------------------------------

def enemy_material(name):
    return f"Enemies/Materials/{name}"


def hostage_preview():
    """A hostage figure whose head carries the look's parts as the hostage prefab does."""
    body = material(f"{PREVIEWS}/Hostage/Materials/Body", "#e8e4da")
    trousers = material(f"{PREVIEWS}/Hostage/Materials/Trousers", "#35507a")
    skin = material(f"{PREVIEWS}/Hostage/Materials/Skin", "#e3b48f")
    parts = [box(name, enemy_material(mat), pos, scale, primitive) | ({} if shown else {"active": False})
             for name, primitive, mat, pos, scale, shown in HOSTAGE_HEAD_PARTS]
    head = anim.node("Head", (0, 1.55, 0), children=[box("HEAD", skin, (0, 0.11, 0), (0.21, 0.24, 0.22), "Sphere"),
                                                     anim.node("Renderers", children=parts)])
    model = anim.node("Figure", children=[
        box("Legs", trousers, (0, 0.45, 0), (0.3, 0.9, 0.18)),
        box("Body", body, (0, 1.17, 0), (0.38, 0.56, 0.22)),
        box("ArmLeft", skin, (-0.26, 1.12, 0), (0.09, 0.55, 0.11)),
        # Waving: the right arm raised.
        box("ArmRight", skin, (0.3, 1.5, 0), (0.09, 0.5, 0.11), rotation=(0, 0, 150)),
        head])
    fields = {"Models": {"Male": {"Gender": "Male"}, "Female": {"Gender": "Female"}}}
    write(f"{PREVIEWS}/Hostage", {"object": anim.node("HostagePreview", children=[model], components=[
        {"type": "HostageShopPreview", "fields": fields}])})


def hostage_items():
    hostage_preview()
    for name, gender, active, materials, free in HOSTAGE_LOOKS:
        write(f"{SHOP}/Hostages/{name}", {"asset": "HostageShopItem", "fields": {
            "Preview": {"asset": f"{PREVIEWS}/Hostage"}, "PreviewOffset": [0, -0.95, 0], "PreviewScaleMlp": 1.0,
            "Gender": gender, "ActiveObjects": active, "UnlockedByDefault": free,
            "ObjectsMaterials": [{"ObjectName": part, "Materials": [{"asset": enemy_material(mat)}]}
                                 for part, mat in materials.items()]}})


def fallback_preview():
    grey = material(f"{PREVIEWS}/Materials/Fallback", "#8a8a8a")
    write(FALLBACK_PREVIEW, {"object": anim.node("FallbackPreview", children=[
        box("Crate", grey, (0, 0.5, 0), (0.7, 0.7, 0.7), rotation=(0, 30, 0))])})


def item_refs():
    """The three ordered lists of UIShop, as asset references."""
    return {"WeaponItems": [{"asset": f"{SHOP}/Weapons/{w}"} for w in WEAPONS],
            "EnemyItems": [{"asset": f"{SHOP}/Enemies/{e}"} for e in ENEMY_LOOKS],
            "HostageItems": [{"asset": f"{SHOP}/Hostages/{h[0]}"} for h in HOSTAGE_LOOKS]}


# Where the live previews' camera aims on each weapon (the pivot's space), before it backs off.
RT_OFFSETS = {"Shotgun": (0, 0.0, 0.05), "AssaultRifle03": (0, -0.01, 0.05), "Crossbow": (0, 0.0, 0.1),
              "FirePistol": (0, 0.02, 0.05), "GrenadeGun": (0, 0.0, 0.05)}


def rt_preview_template():
    """The live weapon preview: a camera that films the weapon's shop model into a texture."""
    camera = {"name": "Camera", "id": "rtCamera", "active": True, "components": [
        {"type": "Camera", "enabled": False, "fields": {"FieldOfView": 30, "NearClipPlane": 0.05, "FarClipPlane": 10,
                                                        "ClearFlags": "SolidColor", "BackgroundColor": [0, 0, 0, 0]}}]}
    write("WeaponRTPreview", {"object": anim.node("WeaponRTPreview", id="rtPreview", components=[
        {"type": "WeaponRTPreview", "fields": {
            "Camera": {"ref": "rtCamera", "type": "Camera"}, "CameraOffset": 1.6, "RotationSpeed": 40,
            "PreviewRotation": -12, "PreviewRotationAxis": [1, 0, 0],
            "Offsets": [{"WeaponType": k, "Offset": list(v), "StaticPoseRotation": 90} for k, v in RT_OFFSETS.items()]}}],
        children=[camera])})


def write_catalogue():
    rt_preview_template()
    weapon_items()
    enemy_items()
    hostage_items()
    fallback_preview()


# ---- the shop screen --------------------------------------------------------------------------

PREVIEW_TEXTURE = SHOP + "/PreviewTexture"
# Far below every map and beyond the game cameras' far plane: only the shop's camera sees it.
STAGE_POSITION = (0, -3000, 0)
DARK = (0.1, 0.11, 0.14, 0.97)
PANEL = (0.16, 0.17, 0.21, 1)
ORANGE = (0.93, 0.42, 0.16, 1)
GREY = (0.3, 0.3, 0.34, 1)
GOLD = (1, 0.78, 0.2, 1)


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), anchor_max=None, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "fields": {"AnchorMin": list(anchor), "AnchorMax": list(anchor_max or anchor),
                                                 "AnchoredPosition": list(pos), "SizeDelta": list(size),
                                                 "Pivot": list(pivot)}}


def stretch():
    return rect((0, 0), (0, 0), (0, 0), (1, 1))


def text(content, size, color=(1, 1, 1, 1), align="MiddleCenter"):
    return {"type": "Text", "fields": {"Content": content, "FontSize": size, "Alignment": align,
                                        "Color": list(color), "RaycastTarget": False}}


def image(color, raycast=False):
    return {"type": "Image", "fields": {"Color": list(color), "RaycastTarget": raycast}}


def label(name, content, size, place, color=(1, 1, 1, 1), gid=None, active=True):
    entry = {"name": name, "components": [place, text(content, size, color)]}
    if gid:
        entry["id"] = gid
    if not active:
        entry["active"] = False
    return entry


def click(target, method):
    return {"type": "Button", "fields": {"OnClickCalls": [{"Target": {"ref": target}, "Method": method}]}}


def button(name, caption, target, method, place, color=ORANGE, font=40, gid=None, extra=None):
    entry = {"name": name, "components": [place, image(color, True), click(target, method), {"type": "UIReactiveButton"}]
             + (extra or []), "children": [label("Label", caption, font, stretch())]}
    if gid:
        entry["id"] = gid
    return entry


def shop_button(name, caption, target, method, place, gid, font=34, children=None):
    """A button with a locked, unlocked and selected look (UIShopButtonBase)."""
    return {"name": name, "id": gid, "components": [
        place, image(GREY, True), click(target, method), {"type": "UIReactiveButton"},
        {"type": "UIShopButtonBase", "fields": {"Background": {"ref": gid, "type": "Image"},
                                                "LockedColor": [0.2, 0.2, 0.23, 1], "UnlockedColor": list(GREY),
                                                "SelectedColor": list(ORANGE)}}],
            "children": [label("Label", caption, font, stretch())] + (children or [])}


def tabs():
    row = [shop_button(f"{tab}Tab", tab.upper(), "shop", f"On{tab}TabClick", rect(pos=(x, 0), size=(250, 80)),
                       f"shop{tab}Tab") for tab, x in (("Guns", -270), ("Enemies", 0), ("Hostages", 270))]
    top = (0.5, 1)
    return [{"name": "Tabs", "id": "shopTabs", "components": [rect(top, (0, -150), (800, 80))], "children": row},
            {"name": "GunsTabsAnchor", "id": "shopGunsTabsAnchor", "components": [rect(top, (0, -120), (800, 80))]},
            {"name": "CharacterTabsAnchor", "id": "shopCharacterTabsAnchor",
             "components": [rect(top, (0, -150), (800, 80))]}]


def rays():
    """Light rays turning behind a weapon preview: thin bars about one centre."""
    bars = [{"name": f"Ray{i}", "rotation": [0, 0, i * 22.5],
             "components": [rect(size=(24, 620)), image((1, 0.85, 0.45, 0.12))]} for i in range(8)]
    return {"name": "RaysRoot", "components": [rect(pos=(0, 60), size=(10, 10))], "children": [
        {"name": "Rays", "id": "shopRays", "components": [rect(size=(10, 10))], "children": bars}]}


def action_button():
    active = {"name": "ActiveRoot", "id": "abActive", "components": [stretch(), image(ORANGE, True)], "children": [
        {"name": "Buy", "id": "abBuy", "components": [stretch()], "children": [
            label("Caption", "BUY", 40, rect((0.5, 0.5), (-70, 0), (160, 80))),
            {"name": "Coin", "rotation": [0, 0, 45], "components": [rect(pos=(20, 0), size=(28, 28)), image(GOLD)]},
            label("Price", "250", 40, rect((0.5, 0.5), (90, 0), (140, 80)), GOLD, gid="abPrice")]},
        label("Select", "SELECT", 40, stretch(), gid="abSelect")]}
    disabled = {"name": "DisabledRoot", "id": "abDisabled", "components": [stretch(), image(GREY, True)],
                "children": [label("Selected", "SELECTED", 40, stretch(), (1, 1, 1, 0.75), gid="abSelected")]}
    return {"name": "ActionButton", "id": "shopAB", "components": [
        rect((0.5, 0), (0, 110), (380, 100)), click("shop", "OnActionClick"), {"type": "UIReactiveButton"}],
            "children": [active, disabled,
                         label("ReachLevel", "", 30, rect(pos=(0, 80), size=(500, 50)), gid="abReachLevel",
                               active=False)]}


# The weapon buttons' icon colours: one per weapon, so the row reads at a glance without sprites.
WEAPON_ICON_COLOURS = {"Shotgun": (0.62, 0.42, 0.25, 1), "AssaultRifle03": (0.45, 0.5, 0.3, 1),
                       "Crossbow": (0.7, 0.7, 0.74, 1), "FirePistol": (0.95, 0.45, 0.12, 1),
                       "GrenadeGun": (0.35, 0.42, 0.25, 1)}
WEAPON_CAPTIONS = {"Shotgun": "SHOTGUN", "AssaultRifle03": "RIFLE", "Crossbow": "CROSSBOW", "FirePistol": "FLAMER",
                   "GrenadeGun": "GRENADES"}


def skin_template():
    """One skin entry: the live picture of an unlocked skin, or the weapon's icon on grey."""
    gid = "skinTemplate"
    return {"name": "SkinTemplate", "id": gid, "active": False, "components": [
        rect((0, 0.5), (58, 0), (92, 138)), image(GREY, True), click(gid, "OnClick"), {"type": "UIReactiveButton"},
        {"type": "UISkinView", "fields": {
            "Background": {"ref": gid, "type": "Image"}, "LockedColor": [0.2, 0.2, 0.23, 1],
            "UnlockedColor": list(GREY), "SelectedColor": list(ORANGE),
            "UnlockedImage": {"ref": f"{gid}/Picture", "type": "RawImage"},
            "LockedImage": {"ref": f"{gid}/Locked", "type": "Image"},
            "Button": {"ref": gid, "type": "Button"}, "LockedOverlay": {"ref": f"{gid}/Lock"}}}],
            "children": [
                {"name": "Picture", "components": [rect((0, 0), (0, 0), (-8, -8), (1, 1)),
                                                    {"type": "RawImage", "fields": {"RaycastTarget": False}}]},
                {"name": "Locked", "components": [rect(pos=(0, 0), size=(70, 24)), image((0.12, 0.12, 0.14, 1))]},
                {"name": "Lock", "components": [rect((0.5, 0), (0, 20), (80, 30)),
                                                text("LOCKED", 18, (1, 1, 1, 0.7))]}]}


def weapons_selector():
    buttons, fields = [], []
    for i, kind in enumerate(WEAPONS):
        gid = f"weaponButton{kind}"
        icon = {"name": "Icon", "id": f"{gid}Icon", "components": [
            rect((0.5, 1), (0, -36), (120, 36)), image(WEAPON_ICON_COLOURS[kind])]}
        level = label("Level", "lvl 1", 24, rect((0.5, 0), (0, 18), (160, 30)), (1, 1, 1, 0.8), gid=f"{gid}Level")
        entry = shop_button(kind, WEAPON_CAPTIONS[kind], "weaponsSelector", f"OnWeaponClick:{kind}",
                            rect((0.5, 0.5), (-440 + i * 220, -30), (200, 120)), gid, font=26, children=[icon, level])
        buttons.append(entry)
        fields.append({"Button": {"ref": gid, "type": "UIShopButtonBase"}, "Icon": {"ref": f"{gid}Icon", "type": "Image"},
                       "LevelText": {"ref": f"{gid}Level", "type": "Text"}, "Type": kind})
    skins = {"name": "Skins", "id": "skinScroll", "components": [
        rect((0.5, 0.5), (-190, 120), (720, 150)), image((0, 0, 0, 0.25), True),
        {"type": "ScrollRect", "fields": {"Content": {"ref": "skinContent", "type": "RectTransform"},
                                          "Vertical": False}}],
             "children": [{"name": "Content", "id": "skinContent",
                           "components": [rect((0, 0.5), (0, 0), (720, 150), pivot=(0, 0.5))],
                           "children": [skin_template()]}]}
    locked = label("Locked", "", 40, rect((0.5, 0.5), (-190, 120), (720, 150)), (1, 1, 1, 0.85), gid="weaponLockedText",
                   active=False)
    unlock = [button("UnlockCoins", "RANDOM SKIN  150", "weaponsSelector", "OnUnlockSkinCoinsClick",
                     rect((0.5, 0.5), (385, 158), (390, 66)), font=30, gid="unlockSkinCoins"),
              button("UnlockRV", "RANDOM SKIN  VIDEO", "weaponsSelector", "OnUnlockSkinRVClick",
                     rect((0.5, 0.5), (385, 82), (390, 66)), font=30, gid="unlockSkinRV")]
    for b in unlock:
        b["active"] = False
    selector = {"name": "WeaponsSelector", "id": "weaponsSelector", "active": False, "components": [
        rect((0.5, 0), (0, 190), (1200, 300)),
        {"type": "UIWeaponsSelector", "fields": {
            "WeaponsButtons": fields, "LockedWeaponIconColor": [0.15, 0.15, 0.17, 1],
            "ShownAnchor": {"ref": "selectorShown", "type": "RectTransform"},
            "HidedAnchor": {"ref": "selectorHidden", "type": "RectTransform"},
            "ShowTween": {"Ease": "OutQuad", "Time": 0.35},
            "UnlockSkinCoins": {"ref": "unlockSkinCoins"}, "UnlockSkinRV": {"ref": "unlockSkinRV"},
            "ScrollRect": {"ref": "skinScroll", "type": "ScrollRect"},
            "WaponLockedText": {"ref": "weaponLockedText", "type": "Text"},
            "WeaponLockedFormat": "Reach Level {0} To Unlock", "SkinPrice": 15,
            "SkinTemplate": {"ref": "skinTemplate", "type": "UISkinView"}, "SkinSpacing": 12}}],
                "children": [skins, locked] + unlock + buttons}
    anchors = [{"name": "SelectorShown", "id": "selectorShown", "components": [rect((0.5, 0), (0, 190), (10, 10))]},
               {"name": "SelectorHidden", "id": "selectorHidden", "components": [rect((0.5, 0), (0, -260), (10, 10))]}]
    return selector, anchors


def shop_stage():
    """The world corner the previews stand in, with the camera that films them for the screen."""
    camera = {"name": "Camera", "position": [0, 1.0, -6.5], "components": [
        {"type": "Camera", "fields": {"FieldOfView": 32, "NearClipPlane": 0.1, "FarClipPlane": 20,
                                      "ClearFlags": "SolidColor", "BackgroundColor": [0, 0, 0, 0],
                                      "CullingMask": 1 << SHOP_LAYER, "TargetTexture": {"asset": PREVIEW_TEXTURE}}}]}
    return {"name": "ShopStage", "id": "shopStage", "active": False, "position": list(STAGE_POSITION), "children": [
        camera,
        {"name": "PreviewAnchor", "id": "previewAnchor", "position": [0, 1.0, 0]},
        {"name": "PreviewSmallAnchor", "id": "previewSmall", "position": [0.1, 1.12, -3.5], "scale": [0.9, 0.9, 0.9]},
        {"name": "PreviewBigAnchor", "id": "previewBig", "position": [0, 0.75, 0]},
    ]}


def shop_objects(canvas_fields):
    """The shop's controller, its two canvases and its stage, for the "Main" scene."""
    write(PREVIEW_TEXTURE, {"asset": "Engine.RenderTexture", "fields": {"Width": 512, "Height": 768}})
    selector, selector_anchors = weapons_selector()
    coins = {"name": "Coins", "components": [rect((0, 1), (150, -70), (260, 70))], "children": [
        {"name": "Coin", "rotation": [0, 0, 45], "components": [rect((0, 0.5), (30, 0), (40, 40)), image(GOLD)]},
        label("Amount", "0", 48, rect((0, 0), (35, 0), (-70, 0), (1, 1)), GOLD, gid="shopCoins")]}
    coins["children"][1]["components"][1]["fields"]["Alignment"] = "MiddleLeft"
    preview = {"name": "Preview", "components": [rect(pos=(0, 40), size=(360, 540)),
                                                  {"type": "RawImage", "fields": {"Texture": PREVIEW_TEXTURE,
                                                                                  "RaycastTarget": False}}]}
    root = {"name": "Root", "id": "shopRoot", "components": [stretch()], "children": [
        {"name": "Background", "components": [stretch(), image(DARK, True)]},
        rays(), preview, coins,
        button("Close", "X", "shop", "Hide", rect((1, 1), (-80, -70), (100, 100)), color=(1, 1, 1, 0.15), font=56,
               gid="shopClose"),
        button("Prev", "<", "shop", "OnPrevItemClick", rect((0.5, 0.5), (-360, 90), (110, 140)), color=GREY, font=72,
               gid="shopPrev"),
        button("Next", ">", "shop", "OnNextItemClick", rect((0.5, 0.5), (360, 90), (110, 140)), color=GREY, font=72,
               gid="shopNext"),
        action_button(), selector] + selector_anchors + tabs()}
    blocker = {"name": "ShopBlocker", "id": "shopBlocker", "active": False, "components": [
        {"type": "Canvas", "fields": canvas_fields | {"SortOrder": 59}}], "children": [
        {"name": "Blocker", "components": [stretch(), image((0, 0, 0, 0), True)]}]}
    canvas = {"name": "ShopCanvas", "id": "shopCanvas", "active": False,
              "components": [{"type": "Canvas", "fields": canvas_fields | {"SortOrder": 60}}], "children": [root]}
    blink = {"Color": [1, 1, 1, 1], "InTime": 0.12, "OutTime": 0.2, "InEase": "OutQuad", "OutEase": "InQuad"}
    controller = {"name": "UIShop", "id": "shop", "components": [{"type": "UIShop", "fields": item_refs() | {
        "GunTabButton": {"ref": "shopGunsTab", "type": "UIShopButtonBase"},
        "EnemiesTabButton": {"ref": "shopEnemiesTab", "type": "UIShopButtonBase"},
        "HostageTabButton": {"ref": "shopHostagesTab", "type": "UIShopButtonBase"},
        "TabsRoot": {"ref": "shopTabs", "type": "RectTransform"},
        "GunsTabsAnchor": {"ref": "shopGunsTabsAnchor", "type": "RectTransform"},
        "CharacterTabsAnchor": {"ref": "shopCharacterTabsAnchor", "type": "RectTransform"},
        "TabsPositionSmooth": 0.12,
        "CloseButton": {"ref": "shopClose"}, "PrevItemButton": {"ref": "shopPrev"}, "NextItemButton": {"ref": "shopNext"},
        "AB": {"ref": "shopAB"}, "ABActiveRoot": {"ref": "abActive"}, "ABDisabledRoot": {"ref": "abDisabled"},
        "ABBuyRoot": {"ref": "abBuy"}, "ABSelectRoot": {"ref": "abSelect"}, "ABSelectedRoot": {"ref": "abSelected"},
        "ABPrice": {"ref": "abPrice", "type": "Text"}, "ABReachLevelText": {"ref": "abReachLevel"},
        "PreviewAnchor": {"ref": "previewAnchor", "type": "Transform"},
        "PreviewSmallAnchor": {"ref": "previewSmall", "type": "Transform"},
        "PreviewBigAnchor": {"ref": "previewBig", "type": "Transform"},
        "PreviewRays": {"ref": "shopRays", "type": "RectTransform"}, "PreviewRaysRotationSpeed": 25,
        "RaycastBlockerCanvas": {"ref": "shopBlocker"}, "MainCanvas": {"ref": "shopCanvas"},
        "MainRoot": {"ref": "shopRoot"}, "PreviewStage": {"ref": "shopStage"},
        "ShowBlink": blink, "HideBlink": blink,
        "WeaponsSelector": {"ref": "weaponsSelector", "type": "UIWeaponsSelector"},
        "CoinsText": {"ref": "shopCoins", "type": "Text"}}}]}
    return [controller, blocker, canvas, shop_stage()]


def new_weapon_panel():
    """The completed screen's progress toward the next weapon: a band opening behind the next
    weapon's silhouette filling up, its percentage, and the unlock-in-advance offer."""
    fill = {"name": "Fill", "id": "newWeaponFill", "components": [
        stretch(), {"type": "Image", "fields": {"Color": list(GOLD), "FillAmount": 0, "FillMethod": "Horizontal",
                                                "RaycastTarget": False}}]}
    silhouette = {"name": "Silhouette", "id": "newWeaponIcon", "components": [
        rect(pos=(0, 30), size=(360, 90)), image((0.05, 0.05, 0.06, 0.9))], "children": [fill]}
    foreground = {"name": "Foreground", "id": "newWeaponForeground", "components": [rect(size=(900, 260))],
                  "children": [
                      label("Caption", "NEXT WEAPON", 34, rect(pos=(0, 105), size=(600, 50)), (1, 1, 1, 0.8)),
                      silhouette,
                      label("Percentage", "{0}%", 52, rect(pos=(0, -50), size=(400, 70)), GOLD, gid="newWeaponPercent"),
                      button("UnlockNow", "UNLOCK NOW  VIDEO", "newWeapon", "OnUnlockInAdvanceClick",
                             rect(pos=(0, -110), size=(420, 70)), font=30, gid="newWeaponUnlock")]}
    foreground["children"][-1]["active"] = False
    band = {"name": "Background", "id": "newWeaponBand", "components": [rect(size=(1280, 260)), image((0, 0, 0, 0.45))]}
    return {"name": "NewWeapon", "id": "newWeapon", "components": [
        rect(pos=(0, 40), size=(1280, 260)), {"type": "CanvasGroup", "fields": {"Alpha": 0}},
        {"type": "UINewWeapon", "fields": {
            "UnscaledDeltaTime": True, "Background": {"ref": "newWeaponBand", "type": "RectTransform"},
            "Foreground": {"ref": "newWeaponForeground", "type": "RectTransform"}, "ShowDelay": 0.5,
            "BackgroundWidthTween": {"Ease": "OutQuad", "Time": 0.35},
            "ForegroundScaleTweeen": {"Ease": "OutBack", "Time": 0.4},
            "UnlockInAdvanceButton": {"ref": "newWeaponUnlock"},
            "WeaponFillIcon": {"ref": "newWeaponFill", "type": "Image"},
            "WeaponPercentage": {"ref": "newWeaponPercent", "type": "Text"},
            "WeaponPercentageAnimDelay": 0.3, "WeaponPercentageAnimData": {"Ease": "OutQuad", "Time": 1.0},
            "WeaponIcons": [{"ref": "newWeaponIcon", "type": "Image"}]}}],
            "children": [band, foreground]}


# ---- skin offers --------------------------------------------------------------------------------

# The trial offers: (level, 0-based; weapon; skins, the first of the weapon's own is lent).
SKIN_OFFERS = [(1, "Shotgun", ["ShotgunTriple"]), (5, "FirePistol", ["PistolBlaster"]),
               (7, "AssaultRifle03", ["RifleVoxel"]), (10, "Crossbow", ["CrossbowVoxel"])]


def skin_offer_screen():
    """The skin offer's popup over the screens: the free trial (take it or leave it) and, after
    a finished level with the trial, the keep-it offer for a video; its input blocker covers the
    game while the trial waits for an answer."""
    def content(name, gid, caption, accept, decline, accept_method, decline_method):
        return {"name": name, "id": gid, "active": False, "components": [stretch()], "children": [
            label("Caption", caption, 40, rect((0.5, 1), (0, -45), (580, 60))),
            {"name": "Preview", "id": f"{gid}.preview", "components": [
                rect(pos=(0, 25), size=(200, 300)), {"type": "RawImage", "fields": {"RaycastTarget": False}}]},
            button("Accept", accept, "skinOffer", accept_method, rect((0.5, 0), (0, 105), (400, 76)), font=34),
            button("Decline", decline, "skinOffer", decline_method, rect((0.5, 0), (0, 38), (240, 50)), GREY, 26)]}
    popup = {"name": "Popup", "id": "skinOfferPopup", "active": False, "components": [
        rect(pos=(0, 20), size=(620, 540)), image((0.12, 0.13, 0.16, 1), True)], "children": [
        content("FreeSkin", "skinOfferFree", "TRY THIS SKIN FOR FREE", "TRY IT", "NO THANKS",
                "OnFreeSkinAccept", "OnFreeSkinDecline"),
        content("KeepIt", "skinOfferKeep", "KEEP THIS SKIN?", "KEEP IT  VIDEO", "NO THANKS",
                "OnRVAccept", "OnRVDecline")]}
    root = {"name": "Root", "id": "skinOfferRoot", "active": False, "components": [stretch()], "children": [
        {"name": "Shade", "components": [stretch(), image((0, 0, 0, 0.55), True)]}, popup]}
    blocker = {"name": "RaycastBlocker", "id": "skinOfferBlocker", "active": False,
               "components": [stretch(), image((0, 0, 0, 0), True)]}
    offers = [{"SkinWeapon": {"asset": f"Weapons/{weapon}/{weapon}"},
               "Skins": [{"asset": f"Skins/Weapons/{weapon}/{skin}"} for skin in skins], "Level": level}
              for level, weapon, skins in SKIN_OFFERS]
    return {"name": "SkinOffer", "id": "skinOffer", "components": [stretch(), {"type": "UISkinOffer", "fields": {
        "Offers": offers, "Root": {"ref": "skinOfferRoot"}, "Popup": {"ref": "skinOfferPopup"},
        "PopupShowTween": {"Ease": "OutBack", "Time": 0.35},
        "FreeSkinContent": {"ref": "skinOfferFree"},
        "FreeSkinRawImage": {"ref": "skinOfferFree.preview", "type": "RawImage"},
        "RVContent": {"ref": "skinOfferKeep"}, "RVRawImage": {"ref": "skinOfferKeep.preview", "type": "RawImage"},
        "RaycastBlocker": {"ref": "skinOfferBlocker", "type": "Image"},
        "FreeSkinShowDelay": 0.4, "RVOfferShowDelay": 1.2}}], "children": [blocker, root]}


def skin_rect():
    """Before a run, at the right above the shop button: a turning picture of a skin the carried
    weapon lacks, for a video."""
    root = {"name": "Root", "id": "skinRectRoot", "active": False, "components": [
        rect((1, 0), (-150, 420), (220, 300)), image((0.12, 0.13, 0.16, 0.9), True), click("skinRect", "OnClick"),
        {"type": "UIReactiveButton"}], "children": [
        {"name": "Preview", "id": "skinRectPreview", "components": [
            rect(pos=(0, 20), size=(160, 240)), {"type": "RawImage", "fields": {"RaycastTarget": False}}]},
        label("Caption", "NEW SKIN  VIDEO", 24, rect((0.5, 0), (0, 24), (210, 40)), GOLD)]}
    return {"name": "SkinRect", "id": "skinRect", "components": [stretch(), {"type": "UISkinRect", "fields": {
        "Root": {"ref": "skinRectRoot"}, "Preview": {"ref": "skinRectPreview", "type": "RawImage"}, "MinLevel": 2,
        "ShowDelay": 0.5, "ShowTween": {"Ease": "OutBack", "Time": 0.35}}}], "children": [root]}
