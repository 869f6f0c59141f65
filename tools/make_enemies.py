#!/usr/bin/env python3
"""Writes the enemy prefabs content/Resources/Enemies/<Name>.json, their materials and the
danger-indicator icons.

Every enemy is the toy soldier (Characters/ToySoldier/ToySoldier.json, written by
gen_anim_content.py) copied into the prefab: the copy puts every body part on the "Enemy" layer
and takes pieces under the bones (armour, bombs, hostage looks, the pistol's body), which a
nested prefab instance cannot. Run gen_anim_content.py first when the soldier changes.

  Gunman          pistol, kill bullet and kill camera under one parent, danger indicator
  ArmouredGunman  the gunman with armour on chest and head and a longer aim
  Bomber          no pistol; bombs shown when it runs at the player and explodes
  Hostage         hands up, no weapon; the looks under "Renderers", the overhead camera
  Skins/<Look>    the bodies the shop's enemy looks dress a gunman in (EnemySkin templates)

With --available-only the prefabs leave out the Enemy fields and component types the game's
code does not read yet (they would stop the file from loading) and list what they left out.
Uses only the standard library."""
import copy
import json
import pathlib
import re
import struct
import subprocess
import sys
import zlib

sys.dont_write_bytecode = True  # the shop's generator module leaves no cache in tools/
import shop_content  # noqa: E402
from png_file import png  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parent.parent
RESOURCES = ROOT / "content" / "Resources"
SOURCES = ROOT / "src" / "gameplay"
SOLDIER = RESOURCES / "Characters" / "ToySoldier" / "ToySoldier.json"
SOLDIER_MATERIALS = "Characters/ToySoldier/Materials/"

# The game's physics layers (src/gameplay/GameLayers.h).
LAYER_BUILDINGS = 9
LAYER_DOOR = 10
LAYER_ENEMY = 11
# Walls and doors hide the player from an enemy.
SIGHT_MASK = (1 << LAYER_BUILDINGS) | (1 << LAYER_DOOR)

ICONS = "Resources/Enemies/Icons/"
PISTOL_ICON = ICONS + "DangerPistol.png"
BOMB_ICON = ICONS + "DangerBomb.png"

# Prefab name: soldier material -> colour of this enemy's version of it.
PALETTES = {
    "Gunman": {"Plastic": "#7a2a24", "PlasticDark": "#3a2522", "PlasticLight": "#d9a27c", "Gunmetal": "#2c2f33"},
    "ArmouredGunman": {"Plastic": "#4b4f57", "PlasticDark": "#26282c", "PlasticLight": "#d9a27c", "Gunmetal": "#2c2f33"},
    "Bomber": {"Plastic": "#b8651e", "PlasticDark": "#2d2a26", "PlasticLight": "#d9a27c", "Gunmetal": "#2c2f33"},
    "Hostage": {"Plastic": "#e8e4da", "PlasticDark": "#35507a", "PlasticLight": "#e3b48f", "Gunmetal": "#2c2f33"},
}
EXTRA_MATERIALS = {"Armour": "#8e99a6", "Dynamite": "#c3261b", "Wire": "#f2d33c", "Hair": "#4a3020",
                   "Cap": "#2f7d4a", "Glasses": "#1b1b1d", "Bullet": "#f5c451", "Flash": "#fff2a8",
                   "Mohawk": "#ff4fa3", "ChefHat": "#f4f4f4"} | shop_content.HOSTAGE_LOOK_MATERIALS


def material_path(name):
    return f"Enemies/Materials/{name}"


# ---- what the game's code reads ---------------------------------------------------------------

def known_names():
    """Field names read by the gameplay code's Visit functions, and the component type names of
    the code, both as committed (the working tree when there is no repository)."""
    def grep(pattern, folder):
        try:
            out = subprocess.run(["git", "-C", str(ROOT), "grep", "-h", "-o", "-E", pattern, "HEAD", "--", folder],
                                 capture_output=True, text=True, check=True).stdout
        except (OSError, subprocess.CalledProcessError):
            out = "\n".join(m.group(0) for path in (ROOT / folder).rglob("*.[ch]*")
                            for m in re.finditer(pattern, path.read_text(errors="replace")))
        return out
    fields = set(re.findall(r'v\("(\w+)"', grep(r'\bv\("\w+"', "src/gameplay")))
    types = set(re.findall(r'RAILSHOT_TYPE\((\w+),', grep(r'RAILSHOT_TYPE\(\w+,', "src")))
    return fields, types


class Filter:
    """Keeps every field (or, with `available_only`, those the code reads) and notes the rest."""

    def __init__(self, available_only):
        self.available_only = available_only
        self.fields, self.types = known_names() if available_only else (set(), set())
        self.left_out = {}

    def fields_of(self, prefab, fields):
        if not self.available_only:
            return fields
        kept = {k: v for k, v in fields.items() if k in self.fields}
        missing = [k for k in fields if k not in self.fields]
        if missing:
            self.left_out.setdefault(prefab, []).extend(missing)
        return kept

    def has_type(self, prefab, type_name):
        if not self.available_only or type_name in self.types:
            return True
        self.left_out.setdefault(prefab, []).append(f"component {type_name}")
        return False


# ---- tree helpers -----------------------------------------------------------------------------

def walk(entry):
    yield entry
    for child in entry.get("children", []):
        yield from walk(child)


def find(entry, name):
    for e in walk(entry):
        if e.get("name") == name:
            return e
    raise KeyError(name)


def remove(entry, name):
    for e in walk(entry):
        e["children"] = [c for c in e.get("children", []) if c.get("name") != name]


def bone_id(entry, name):
    """The id of the named object, given one if it has none."""
    node = find(entry, name)
    return node.setdefault("id", "bone." + name.split(":")[-1])


def ref(target, kind=None):
    r = {"ref": target}
    if kind:
        r["type"] = kind
    return r


def mesh(name, primitive, material, position, scale, rotation=None, layer=None, active=None, extra=()):
    entry = {"name": name, "position": list(position), "scale": list(scale),
             "components": [{"type": "MeshRenderer", "fields": {"Primitive": primitive,
                                                                "Material": material_path(material)}}] + list(extra)}
    if rotation:
        entry["rotation"] = list(rotation)
    if layer is not None:
        entry["layer"] = layer
    if active is not None:
        entry["active"] = active
    return entry


def soldier(palette_name):
    """A copy of the soldier's tree: body parts on the Enemy layer, materials of this enemy."""
    body = copy.deepcopy(json.loads(SOLDIER.read_text())["object"])
    for e in walk(body):
        e["layer"] = LAYER_ENEMY
        for c in e.get("components", []):
            fields = c.get("fields", {})
            m = fields.get("Material")
            if isinstance(m, str) and m.startswith(SOLDIER_MATERIALS):
                fields["Material"] = material_path(f"{palette_name}{m[len(SOLDIER_MATERIALS):]}")
    return body


# ---- the parts of an armed enemy --------------------------------------------------------------

def arm_pistol(body):
    """The pistol in the right hand gets a body to drop with and a muzzle flash."""
    pistol = find(body, "Pistol")
    for e in walk(pistol):
        e["layer"] = 0
    pistol["id"] = "pistol"
    pistol.setdefault("components", []).extend([
        {"type": "Engine.Rigidbody", "fields": {"mass": 0.8, "isKinematic": True}},
        {"type": "Engine.BoxCollider", "fields": {"center": [0, -0.01, 0.04], "size": [0.05, 0.13, 0.2]}}])
    muzzle = find(pistol, "Muzzle")
    muzzle.setdefault("children", []).append(
        mesh("MuzzleFlash", "Sphere", "Flash", (0, 0, 0.03), (0.09, 0.09, 0.13), active=False, layer=0) | {"id": "muzzleFlash"})


def kill_shot():
    """The kill bullet and the camera that watches it leave, under one parent at the gun's height
    in front of the chest. The bullet's up axis is its length."""
    return {"name": "KillShot", "id": "killShot", "position": [0.18, 1.36, 0.45], "components": kill_shot_sound(),
            "children": [
        mesh("KillBullet", "Capsule", "Bullet", (0, 0, 0), (0.025, 0.045, 0.025), rotation=(90, 0, 0)) | {"id": "killBullet"},
        {"name": "KillCamera", "id": "killCamera", "active": False, "position": [0.32, 0.22, -0.75],
         "rotation": [6, -8, 0],
         "components": [{"type": "VirtualCamera", "fields": {"Priority": 50, "FieldOfView": 45, "NearClipPlane": 0.05,
                                                             "FarClipPlane": 200}},
                        {"type": "CameraShaker"}]}]}


def kill_shot_sound():
    """The pistol's report, played by the kill shot's feedback player (tools/make_sounds.py)."""
    return [{"type": "Engine.AudioSource", "fields": {"Clip": {"asset": "Sounds/Enemy_PistolShot"},
                                                      "PlayOnAwake": False, "Volume": 0.9}},
            {"type": "Engine.FeedbackPlayer", "fields": {"Audio": ref("killShot", "AudioSource")}}]


def hit_sound():
    """The object whose source plays a random flesh-hit clip on every hit the enemy takes."""
    return {"name": "HitSound", "id": "hitSound", "components": [
        {"type": "Engine.AudioSource", "fields": {"PlayOnAwake": False, "Volume": 0.8}}]}


HIT_SOUNDS = [{"asset": f"Sounds/Hit_Flesh_{i}"} for i in (1, 2, 3)]


def danger_indicator():
    """A world-space canvas above the head: a canvas group fading a round icon in."""
    return [{"name": "DangerAnchor", "id": "dangerAnchor", "position": [0, 2.2, 0]},
            {"name": "DangerIndicator", "id": "danger", "active": False, "position": [0, 2.2, 0],
             "components": [{"type": "Canvas", "fields": {"RenderMode": "WorldSpace"}},
                            {"type": "Mirrorable"},
                            {"type": "RectTransform", "fields": {"SizeDelta": [0.34, 0.34]}},
                            {"type": "CanvasGroup", "fields": {"Alpha": 0, "Interactable": False,
                                                               "BlocksRaycasts": False}}],
             # the indicator turns its forward axis to the camera: the icon turns round to show its face
             "children": [{"name": "Icon", "rotation": [0, 180, 0], "components": [
                 {"type": "RectTransform", "fields": {"AnchorMin": [0, 0], "AnchorMax": [1, 1], "SizeDelta": [0, 0]}},
                 {"type": "Image", "fields": {"Sprite": PISTOL_ICON, "RaycastTarget": False}}]}]}]


def outline(colour):
    return {"type": "Outline", "fields": {"OutlineColor": list(colour), "OutlineWidth": 4,
                                          "GlowColor": [colour[0], colour[1], colour[2], 0.28]}}


def damage_fields(body, health_data):
    """Head, hips and the helmet that flies off: the damage side of every enemy."""
    return {
        "HealthData": health_data,
        "HeadshotCollider": ref(bone_id(body, "mixamorig:Head"), "SphereCollider"),
        "HeadshotHeadBone": ref(bone_id(body, "mixamorig:Head"), "Transform"),
        "ExplosionHitRigidbody": ref(bone_id(body, "mixamorig:Hips"), "Rigidbody"),
        # Blood on every hit, a burst and a number at the head of a headshot, forearms and
        # shins that a killing shot can take off.
        "HitFirstBloodTemplate": {"asset": "Effects/Blood"},
        "HitAdditionalBloodTemplate": {"asset": "Effects/Blood"},
        "HeadshotFXAnchor": ref(bone_id(body, "mixamorig:Head"), "Transform"),
        "HeadshotFXTemplate": {"asset": "Effects/Blood"},
        "HeadshotDN": {"asset": "Effects/DamageNumber"},
        "DismemberBoneTypes": ["LeftLowerArm", "RightLowerArm", "LeftLowerLeg", "RightLowerLeg"],
        "HitBloodSounds": HIT_SOUNDS,
        "HitBloodSource": ref("hitSound", "AudioSource"),
    } | burn_fields(body)


def loose_helmet(body):
    """The helmet becomes a body part: its own kinematic body, thrown off by every death (left on
    the head it would be a loose body riding a ragdoll it has no joint with)."""
    helmet = find(body, "Helmet")
    helmet["id"] = "helmet"
    # A sphere rolls on for ever: the drag stands in for the rim that would stop a real helmet.
    helmet["components"] += [{"type": "Engine.Rigidbody", "fields": {"mass": 0.4, "isKinematic": True,
                                                                     "angularDrag": 2.0, "sleepThreshold": 0.5}},
                             {"type": "Engine.SphereCollider", "fields": {"radius": 0.5}}]
    return [{"Body": ref("helmet", "Rigidbody"), "MinForce": 25, "MaxForce": 45, "ExplosiveRadius": 3,
             "ExplosiveUplift": 0.6, "RootBone": ref(bone_id(body, "mixamorig:Neck"), "Transform"),
             "DismemberProbability": 1.0}]


# ---- burning and the health bar ---------------------------------------------------------------

BODY_FIRE = "Enemies/Effects/BodyFire"
# The soft round sprite of a flame particle (the weapons' hand flames use it too).
FLAME_SPRITE = "Resources/Enemies/Effects/Flame.png"
# (bone, mesh below it) that the fire wraps: the trunk, arms and legs.
BURN_PARTS = [("mixamorig:Spine1", "Chest"), ("mixamorig:Spine", "Belly"), ("mixamorig:Hips", "Pelvis")] + [
    (f"mixamorig:{side}{bone}", part) for side in ("Left", "Right")
    for bone, part in (("Arm", "UpperArm"), ("ForeArm", "Forearm"), ("UpLeg", "Thigh"), ("Leg", "Shin"))]


def burn_fields(body):
    """A fire of four seconds that takes 40 health a second (a common enemy dies in it, a
    stronger one may live through it), wrapped round the body's meshes."""
    targets = []
    for bone, part in BURN_PARTS:
        node = next(c for c in find(body, bone).get("children", []) if c.get("name") == part)
        node["id"] = f"burn.{bone.split(':')[-1]}.{part}"
        targets.append(ref(node["id"]))
    return {"BurnDamangePerSecond": 40, "BurnLifetime": 4.0, "BurnFXTemplate": {"asset": BODY_FIRE},
            "BurnTargets": targets}


def body_fire():
    """The mesh-fire effect: additive flames from the mesh's vertices, yellow turning red as
    they rise and fade."""
    write_json(RESOURCES / (material_path("Fire") + ".json"), {"asset": "Engine.Material", "fields": {
        "Color": [1, 1, 1, 1], "Texture": FLAME_SPRITE, "Lit": False, "Transparent": True,
        "Additive": True, "DoubleSided": True}})
    (ROOT / "content" / FLAME_SPRITE).parent.mkdir(parents=True, exist_ok=True)
    (ROOT / "content" / FLAME_SPRITE).write_bytes(flame_sprite())
    flames = {"type": "Engine.ParticleSystem", "fields": {
        "Duration": 1, "Looping": True, "PlayOnAwake": True, "StartLifetime": 0.5, "StartSpeed": 0.35,
        "StartSize": 0.14, "StartColor": [1, 0.8, 0.2, 0.75], "ColorOverLifetime": True,
        "EndColor": [0.85, 0.1, 0.02, 0.25], "GravityModifier": -0.12, "ConeAngle": 35, "RateOverTime": 40,
        "MaxParticles": 60, "Material": material_path("Fire")}}
    write_json(RESOURCES / (BODY_FIRE + ".json"), {"object": {
        "name": "BodyFire", "rotation": [-90, 0, 0],
        "components": [{"type": "Classes.Impl.Presentation.MeshFireEffect"}, flames]}})


def flame_sprite():
    """White, opaque in the middle and fading to nothing at the rim; the particles colour it."""
    size = 32

    def pixel(x, y):
        u, v = (x + 0.5) / size * 2 - 1, (y + 0.5) / size * 2 - 1
        a = max(0.0, 1 - (u * u + v * v) ** 0.5) ** 1.5
        return (255, 255, 255, int(a * 255))

    return png(size, size, pixel)


def health_bar():
    """A world-space canvas over the head: a dark frame, a pale trail bar, the red bar and the
    health left. The canvas is 0.6 by 0.12 units; its content is laid out in hundredths."""
    def image(name, colour, fill=False):
        fields = {"Color": colour, "RaycastTarget": False}
        if fill:
            fields |= {"FillAmount": 1, "FillMethod": "Horizontal", "FillOrigin": 0}
        return {"name": name, "id": f"healthbar.{name}", "components": [
            {"type": "RectTransform", "fields": {"AnchorMin": [0, 0], "AnchorMax": [1, 1], "SizeDelta": [-4, -4]}},
            {"type": "Image", "fields": fields}]}
    frame = {"name": "Frame", "scale": [0.01, 0.01, 0.01], "components": [
        {"type": "RectTransform", "fields": {"SizeDelta": [60, 12]}},
        {"type": "Image", "fields": {"Color": [0.08, 0.07, 0.07, 0.85], "RaycastTarget": False}}], "children": [
        image("Secondary", [1, 0.86, 0.62, 1], fill=True),
        image("Main", [0.86, 0.12, 0.1, 1], fill=True),
        {"name": "Amount", "id": "healthbar.Amount", "components": [
            {"type": "RectTransform", "fields": {"AnchorMin": [0, 0], "AnchorMax": [1, 1], "SizeDelta": [0, 0]}},
            {"type": "Text", "fields": {"Content": "100", "FontSize": 10, "Alignment": "MiddleCenter",
                                        "Color": [1, 1, 1, 1], "RaycastTarget": False}}]}]}
    return {"name": "Healthbar", "id": "healthbar", "active": False, "position": [0, 2.0, 0], "components": [
        {"type": "Canvas", "fields": {"RenderMode": "WorldSpace"}},
        {"type": "Mirrorable"},  # reads the right way round in a mirrored level
        {"type": "RectTransform", "fields": {"SizeDelta": [0.6, 0.12]}},
        {"type": "CanvasGroup", "fields": {"Alpha": 0, "Interactable": False, "BlocksRaycasts": False}},
        {"type": "UIHealthBar", "fields": {
            "CG": ref("healthbar", "CanvasGroup"), "UnscaledDeltaTime": True, "ShowSmooth": 0.12,
            "HideSmooth": 0.12, "UIHealthAmount": ref("healthbar.Amount", "Text"),
            "UIMainBar": ref("healthbar.Main", "Image"), "UISecondaryBar": ref("healthbar.Secondary", "Image"),
            "MainBarSmooth": 0.06, "SecondaryBarSmooth": 0.45}}],
        "children": [frame]}


def behaviour_fields(aim):
    return {
        "IdleState": "Standing",
        "SeePlayerLayerMask": SIGHT_MASK,
        "ActionDelay": 0.15,
        "BodyRotationSpeed": 220,
        "KillAimDuration": aim,
        "KillAnimatorTrigger": "Shoot",
        "KillShotDelay": 0.12,
        "KillBulletTime": 0.9,
        "KillBulletRotation": 540,
        "DangerShowRemainingTime": 1.7,
        "DangerIndicatorShowSmooth": 0.08,
        "DangerIndicatorHealthbarOffset": 0.3,
        "DangerIndicatorPistolSprite": PISTOL_ICON,
        "DangerIndicatorExplosiveSprite": BOMB_ICON,
    }


def gunman(flt, name="Gunman", aim=2.0, armour=False):
    body = soldier(name)
    arm_pistol(body)
    fields = behaviour_fields(aim) | {
        "Pistol": ref("pistol"),
        "KillBullet": ref("killBullet"),
        "KillCamera": ref("killCamera", "VirtualCamera"),
        "KillShotFX": ref("muzzleFlash"),
        "KillShotFeedbacks": ref("killShot", "FeedbackPlayer"),
        "DangerWorldAnchor": ref("dangerAnchor", "Transform"),
        "DangerIndicatorOverlay": ref("danger", "Canvas"),
        "DangerIndicatorCG": ref("danger", "CanvasGroup"),
        "BodyParts": loose_helmet(body),
    } | damage_fields(body, promotion(armour))
    if armour and flt.has_type(name, "EnemyArmor"):
        add_armour(body)
    elif flt.has_type(name, "EnemyExecutionMarker"):
        add_execution_markers(body)
    fields["Healthbar"] = ref("healthbar", "UIHealthBar")
    if not armour:
        # An armoured gunman keeps its own body: no look carries the armour.
        fields["ReskinDestroyObjects"] = replaced_parts(body)
    return enemy_prefab(flt, name, body, fields, (1, 0.3, 0.22, 1), kill_shot(), *danger_indicator(), health_bar())


# Where each blow of an execution lands on the chest (tools/gen_anim_content.py writes the kinds):
# the tap target, and the blood the blow spills there.
EXECUTION_BLOWS = [("Executions/Execution2", 0, (0.06, 0.05, 0.16)), ("Executions/Execution2", 1, (-0.08, 0.22, 0.14)),
                   ("Executions/Stab", 0, (0.0, -0.08, 0.16))]


def promotion(armour):
    """How the health curves promote a gunman in later levels: now and then to the high tier, or,
    armoured, more often and to the very high tier (tools/health_content.py)."""
    return {"Tier": "Default", "CanIncreaseTier": True, "IncreaseTierProbability": "High" if armour else "Low",
            "IncreaseTo": "VeryHigh" if armour else "High"}


def add_execution_markers(body):
    chest = find(body, "mixamorig:Spine1")
    for execution, hit, at in EXECUTION_BLOWS:
        kind = execution.rsplit("/", 1)[-1]
        marker = lambda type_name, extra: {"type": "EnemyExecutionMarker", "fields": {
            "Type": type_name, "HitNumber": hit, "Execution": execution} | extra}
        fx_id = f"execFx.{kind}.{hit}"
        chest["children"] += [
            {"name": f"ExecTarget{kind}{hit}", "position": list(at), "components": [marker("ClickTarget", {})]},
            {"name": f"ExecBlood{kind}{hit}", "id": fx_id, "position": list(at), "components": [marker("FX", {
                "BloodTemplate": {"asset": "Effects/Blood"}, "BloodScaleMlp": 1.2,
                "BloodAnchor": ref(fx_id, "Transform")})]}]


def add_armour(body):
    """A plate round the lower chest and a helmet over the top and back of the head. The one-hit
    weapons never break armour, so the head stays open to a shot from the front: aimed anywhere
    at the head (down to the neck), a shot's thickness meets the head before either piece."""
    armour = lambda health: {"type": "EnemyArmor", "fields": {"Health": health}}
    find(body, "mixamorig:Spine1")["children"].append(mesh(
        "ChestArmour", "Cube", "Armour", (0, 0.0, 0.0), (0.42, 0.16, 0.24), layer=LAYER_ENEMY,
        extra=[{"type": "Engine.BoxCollider"}, armour(300)] + armour_sound("chestArmour")) | {"id": "chestArmour"})
    remove(body, "Brim")
    find(body, "mixamorig:Head")["children"].append(mesh(
        "HeadArmour", "Sphere", "Armour", (0, 0.16, -0.08), (0.3, 0.2, 0.3), layer=LAYER_ENEMY,
        extra=[{"type": "Engine.SphereCollider", "fields": {"radius": 0.5}}, armour(300)] + armour_sound("headArmour"))
        | {"id": "headArmour"})


def armour_sound(piece):
    """A ring of steel when the piece stops a shot: its feedback player plays it."""
    return [{"type": "Engine.AudioSource", "fields": {"Clip": {"asset": "Sounds/Armour_Hit"}, "PlayOnAwake": False,
                                                      "Volume": 0.7}},
            {"type": "Engine.FeedbackPlayer", "fields": {"Audio": ref(piece, "AudioSource")}}]


def bomber(flt):
    body = soldier("Bomber")
    remove(body, "Pistol")
    remove(body, "Backpack")
    chest = find(body, "mixamorig:Spine1")
    sticks = [mesh(f"Dynamite{i + 1}", "Cylinder", "Dynamite", (x, 0.1, 0.12), (0.06, 0.11, 0.06))
              for i, x in enumerate((-0.1, 0, 0.1))]
    vest = {"name": "Bombs", "id": "bombs", "layer": LAYER_ENEMY, "children": sticks + [
        mesh("Wire", "Cube", "Wire", (0, 0.1, 0.155), (0.28, 0.015, 0.01)),
        mesh("BackBomb", "Cylinder", "Dynamite", (0, 0.12, -0.15), (0.1, 0.14, 0.1), rotation=(0, 0, 90))]}
    chest["children"].append(vest)
    fields = behaviour_fields(2.0) | {
        "IsExplosiveAction": True,
        "ExplosiveSpeedMlp": 2,
        "ExplosiveLookAheadDistance": 1.5,
        "ExplosiveShowBombs": True,
        "ExplosiveKillDistance": 1.8,
        "ExplosionTemplate": ref("explosion"),
        "ExplosionAnchor": ref(bone_id(body, "mixamorig:Spine1"), "Transform"),
        "ExplosionActiveObjects": [ref("bombs")],
        "BodyRotationSpeed": 300,
        "DangerWorldAnchor": ref("dangerAnchor", "Transform"),
        "DangerIndicatorOverlay": ref("danger", "Canvas"),
        "DangerIndicatorCG": ref("danger", "CanvasGroup"),
        "DangerIndicatorExplosiveStartDistance": 7,
        "BodyParts": loose_helmet(body),
    } | damage_fields(body, {"Tier": "Default"})
    for key in ("KillAimDuration", "KillAnimatorTrigger", "KillShotDelay", "KillBulletTime", "KillBulletRotation"):
        fields.pop(key)
    fields["Healthbar"] = ref("healthbar", "UIHealthBar")
    # The blast it leaves, next to the player or shot dead (tools/gen_anim_content.py).
    explosion = {"prefab": "Effects/Explosion", "name": "Explosion", "id": "explosion", "active": False}
    return enemy_prefab(flt, "Bomber", body, fields, (1, 0.55, 0.1, 1), *danger_indicator(), health_bar(),
                        explosion)


def hostage(flt):
    """Hands up (the hostage override of the soldier's controller) and no weapon. The looks a shop
    item can switch are the head ("HEAD") and the children of "Renderers" on the head."""
    body = soldier("Hostage")
    for part in ("Pistol", "Backpack", "Strap", "Pouch", "Helmet", "Brim", "ChinStrap"):
        remove(body, part)
    find(body, "Face")["name"] = "HEAD"
    head = find(body, "mixamorig:Head")
    head["children"].append({"name": "Renderers", "layer": LAYER_ENEMY, "children": [
        mesh(name, primitive, mat, pos, scale, layer=LAYER_ENEMY, active=None if shown else False)
        for name, primitive, mat, pos, scale, shown in shop_content.HOSTAGE_HEAD_PARTS]})
    fields = {
        "IsHostage": True,
        "IdleState": "Standing",
        # A hostage's action only marks it as part of the scene (so it is saved when the phase
        # ends); its animation would be the soldier's aim, so it never comes within a phase.
        "ActionDelay": 60,
        "SeePlayerLayerMask": SIGHT_MASK,
        "CanRotate": False,
        "HostageCamera": ref("hostageCamera", "VirtualCamera"),
        "HostageCameraStartDelay": 0.5,
        "HostageCameraSwitchBlink": {"Color": [1, 1, 1, 1], "InTime": 0.12, "OutTime": 0.25, "MaxAlpha": 1},
        "HostageCameraStartYOffset": 1.0,
        "HostageCameraMoveSpeed": 0.5,
        "HostageCameraMoveDist": 1.6,
        "HostageCaemraDutchSpeed": 20,
        "HostageCameraXZSmooth": 0.2,
        "HostageConnectedEnemyCheckRadius": 2,
    } | damage_fields(body, {"Tier": "Default"})
    camera = {"name": "HostageCamera", "id": "hostageCamera", "active": False, "position": [0, 3, 0],
              "rotation": [90, 0, 0],
              "components": [{"type": "VirtualCamera", "fields": {"Priority": 60, "FieldOfView": 60,
                                                                  "NearClipPlane": 0.05, "FarClipPlane": 200}}]}
    return enemy_prefab(flt, "Hostage", body, fields, (0.35, 1, 0.45, 1), camera,
                        controller="Characters/ToySoldier/HostageOverride")


# ---- enemy skins ------------------------------------------------------------------------------

# Skin template -> the shop look it dresses the enemies in (tools/shop_content.py has the colours).
SKIN_LOOKS = {"Zombies": "Zombies", "HotDog": "HotDogOnly", "Pigs": "Pigs", "PinkSolder": "PinkSolder",
              "Suite": "Suite"}
# What each skin takes off the soldier, and the shirt colours a zombie picks from.
SKIN_REMOVED = {"Zombies": ("Helmet", "Brim", "ChinStrap", "Backpack"),
                "HotDog": ("Helmet", "Brim", "ChinStrap", "Backpack", "Strap", "Pouch"),
                "Pigs": ("Helmet", "Brim", "ChinStrap", "Nose"),
                "PinkSolder": (),
                "Suite": ("Helmet", "Brim", "ChinStrap", "Backpack", "Strap", "Pouch")}
ZOMBIE_SHIRTS = {"ZombieShirtGrey": "#6e6a5e", "ZombieShirtBlue": "#3f5468", "ZombieShirtRed": "#6a3030"}
# The parts of a gunman's own body that a skin replaces: the skeleton with its meshes, and the
# kill shot, danger indicator and health bar that the skin brings along under its root bone.
REPLACED_PARTS = ("killShot", "danger", "healthbar")


def skin_palette(template):
    body, trim, skin, _ = shop_content.ENEMY_PALETTES[SKIN_LOOKS[template]]
    return {"Plastic": body, "PlasticDark": trim, "PlasticLight": skin, "Gunmetal": "#2c2f33"}


def skin_accessories(template, body):
    """The pieces that make a look read at a glance, on the bones they ride."""
    def piece(name, primitive, material, pos, scale, rotation=None):
        return mesh(name, primitive, f"Skin{template}{material}", pos, scale, rotation, layer=LAYER_ENEMY)
    head, chest = find(body, "mixamorig:Head"), find(body, "mixamorig:Spine1")
    if template == "Zombies":
        chest["children"].append(piece("Torn", "Cube", "PlasticLight", (0.1, 0.14, 0.112), (0.1, 0.14, 0.01)))
        head["children"].append(piece("Brow", "Cube", "PlasticDark", (0, 0.17, 0.1), (0.2, 0.03, 0.04)))
    elif template == "HotDog":
        chest["children"] += [piece("BunBack", "Cube", "Plastic", (0, 0.25, -0.16), (0.46, 0.9, 0.1)),
                              piece("Sausage", "Capsule", "PlasticDark", (0, 0.3, 0.14), (0.14, 0.42, 0.12))]
    elif template == "Pigs":
        head["children"] += [piece("Snout", "Cylinder", "PlasticLight", (0, 0.09, 0.12), (0.09, 0.03, 0.07), (90, 0, 0)),
                             piece("EarLeft", "Cube", "PlasticLight", (-0.08, 0.24, 0), (0.06, 0.08, 0.02)),
                             piece("EarRight", "Cube", "PlasticLight", (0.08, 0.24, 0), (0.06, 0.08, 0.02))]
    elif template == "Suite":
        head["children"].append(piece("Shades", "Cube", "PlasticDark", (0, 0.13, 0.11), (0.2, 0.05, 0.03)))
        chest["children"] += [piece("Shirt", "Cube", "PlasticDark", (0, 0.17, 0.108), (0.12, 0.16, 0.01)),
                              piece("Tie", "Cube", "Gunmetal", (0, 0.14, 0.116), (0.04, 0.2, 0.01))]


def zombie_shirts(body):
    """Inactive chest meshes in other colours: each zombie's chest takes one of them."""
    chest = find(body, "Chest")
    bone = find(body, "mixamorig:Spine1")
    for name in ZOMBIE_SHIRTS:
        bone["children"].append(mesh(name, "Cube", name, chest["position"], chest["scale"], layer=LAYER_ENEMY,
                                     active=False) | {"id": f"shirt.{name}"})
    return [ref(f"shirt.{name}", "MeshRenderer") for name in ZOMBIE_SHIRTS]


def under_root_bone(part, root_bone):
    """`part` (placed relative to the enemy) moved under the root bone at the same place."""
    offset = root_bone["position"]
    part["position"] = [a - b for a, b in zip(part.get("position", [0, 0, 0]), offset)]
    root_bone.setdefault("children", []).append(part)


def enemy_skin(flt, template):
    """A gunman's body in another look: the soldier's skeleton with its meshes, ragdoll and
    colliders, and under its root bone the kill shot, the danger indicator and the health bar,
    since the re-dressing keeps only what lies below the root bone and the body mesh."""
    name = f"Skin{template}"
    body = soldier(name)
    body["components"] = []
    for part in SKIN_REMOVED[template]:
        remove(body, part)
    arm_pistol(body)
    skin_accessories(template, body)
    hips = find(body, "mixamorig:Hips")
    bone_id(body, "mixamorig:Hips")
    damage = damage_fields(body, {})
    fields = {
        "RoonBone": ref(hips["id"], "Transform"),
        "Renderer": ref(find(body, "Chest")["id"], "MeshRenderer"),  # named by the burn targets
        "RandomMeshes": zombie_shirts(body) if template == "Zombies" else [],
        "Pistol": ref("pistol"),
        "KillBullet": ref("killBullet"),
        "KillCamera": ref("killCamera", "VirtualCamera"),
        "KillShotFX": ref("muzzleFlash"),
        "KillShotFeedbacks": ref("killShot", "FeedbackPlayer"),
        "DangerIndicatorOverlay": ref("danger", "Canvas"),
        "DangerIndicatorCG": ref("danger", "CanvasGroup"),
        "Healthbar": ref("healthbar", "UIHealthBar"),
        "BodyParts": loose_helmet(body) if "Helmet" not in SKIN_REMOVED[template] else [],
    } | {k: damage[k] for k in ("HeadshotCollider", "HeadshotHeadBone", "HeadshotFXAnchor", "ExplosionHitRigidbody",
                                "BurnTargets")}
    for part in (kill_shot(), danger_indicator()[1], health_bar()):
        under_root_bone(part, hips)
    body["name"] = name
    if flt.has_type(name, "EnemySkin"):
        body["components"].append({"type": "EnemySkin", "fields": fields})
    return {"object": body}


def replaced_parts(body):
    return [ref(bone_id(body, "mixamorig:Hips"))] + [ref(part) for part in REPLACED_PARTS]


def enemy_prefab(flt, name, body, fields, outline_colour, *children, controller=None):
    body["name"] = name
    body["id"] = "enemy"
    if controller:
        animator = next(c for c in body["components"] if c["type"].endswith("Animator"))
        animator["fields"]["Controller"] = controller
    body["components"] += [{"type": "Enemy", "fields": flt.fields_of(name, fields)}]
    if flt.has_type(name, "Outline"):
        body["components"].append(outline(outline_colour))
    body["children"] += list(children) + [hit_sound()]
    return {"object": body}


# ---- icons ------------------------------------------------------------------------------------

def icon(shape):
    """A red disc with a white border and a white glyph; shape(u, v) in [-1, 1] picks the glyph."""
    size = 64

    def pixel(x, y):
        u, v = (x + 0.5) / size * 2 - 1, (y + 0.5) / size * 2 - 1
        r = (u * u + v * v) ** 0.5
        if r > 1:
            return (0, 0, 0, 0)
        if r > 0.84 or shape(u, v):
            return (255, 255, 255, 255)
        return (214, 36, 30, 255)

    return png(size, size, pixel)


def pistol_glyph(u, v):
    barrel = -0.5 < u < 0.5 and -0.38 < v < -0.12
    grip = 0.12 < u < 0.42 and -0.2 < v < 0.5 and u > 0.12 + (v + 0.2) * 0.25
    return barrel or grip


def bomb_glyph(u, v):
    ball = (u + 0.05) ** 2 + (v - 0.12) ** 2 < 0.4 ** 2
    fuse = 0.18 < u < 0.3 and -0.5 < v < -0.2
    spark = (u - 0.3) ** 2 + (v + 0.58) ** 2 < 0.1 ** 2
    return ball or fuse or spark


# ---- writing ----------------------------------------------------------------------------------

def write_json(path, document):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(document, indent=1) + "\n")


def materials():
    palettes = PALETTES | {f"Skin{template}": skin_palette(template) for template in SKIN_LOOKS}
    colours = {f"{p}{m}": c for p, palette in palettes.items() for m, c in palette.items()} | EXTRA_MATERIALS \
        | ZOMBIE_SHIRTS
    for name, colour in colours.items():
        write_json(RESOURCES / (material_path(name) + ".json"), {"asset": "Engine.Material", "fields": {"Color": colour}})


def main(argv):
    flt = Filter("--available-only" in argv)
    prefabs = {"Gunman": gunman(flt), "ArmouredGunman": gunman(flt, "ArmouredGunman", aim=2.6, armour=True),
               "Bomber": bomber(flt), "Hostage": hostage(flt)}
    prefabs |= {f"Skins/{template}": enemy_skin(flt, template) for template in SKIN_LOOKS}
    for name, document in prefabs.items():
        write_json(RESOURCES / "Enemies" / f"{name}.json", document)
    materials()
    body_fire()
    icons = RESOURCES / "Enemies" / "Icons"
    icons.mkdir(parents=True, exist_ok=True)
    (icons / "DangerPistol.png").write_bytes(icon(pistol_glyph))
    (icons / "DangerBomb.png").write_bytes(icon(bomb_glyph))
    for name, missing in flt.left_out.items():
        print(f"{name}: left out (not read by the code yet): {', '.join(missing)}")


if __name__ == "__main__":
    main(sys.argv[1:])
