#!/usr/bin/env python3
"""Writes the animated characters and first-person models under content/Resources:

  Characters/ToySoldier/   the low-poly toy soldier: rig prefab (bones, primitive meshes,
                           colliders and ragdoll bodies per body part, pistol), avatar, enemy
                           controller with its state presets, execution-character controller,
                           hostage override, clips
  Weapons/<Type>/          the player's hands holding each weapon with its authored weapon values
                           and fire feedbacks, its controller and fire clip; the crossbow's bolt
  Weapons/Common/          clips, materials and the inspect-state preset shared by all weapons;
                           muzzle flashes, cartridge cases and impact effects (Effects/), and the
                           impact effect player with its filters (BulletImpacts)
  Player/KickLeg/          the player's kicking leg, its controller and clips

Run from anywhere: python3 tools/gen_anim_content.py. Only the standard library is used.
"""
import json
import math
import os

from png_file import png

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "Resources")
written = []


def write(path, document):
    file = os.path.join(ROOT, path + ".json")
    os.makedirs(os.path.dirname(file), exist_ok=True)
    with open(file, "w") as f:
        json.dump(document, f, indent=1)
        f.write("\n")
    written.append(path)


def asset(type_name, fields):
    return {"asset": type_name, "fields": fields}


def material(path, color, emission=None):
    fields = {"Color": color}
    if emission:
        fields["Emission"] = emission
    write(path, asset("Engine.Material", fields))
    return path


def mesh(name, primitive, mat, position=(0, 0, 0), scale=(1, 1, 1), rotation=None):
    entry = {"name": name, "position": list(position), "scale": list(scale),
             "components": [{"type": "Engine.MeshRenderer", "fields": {"Primitive": primitive, "Material": mat}}]}
    if rotation is not None:
        entry["rotation"] = list(rotation)
    return entry


def node(name, position=(0, 0, 0), children=None, components=None, id=None, rotation=None, active=None):
    entry = {"name": name, "position": list(position)}
    if id:
        entry["id"] = id
    if rotation is not None:
        entry["rotation"] = list(rotation)
    if active is not None:
        entry["active"] = active
    if components:
        entry["components"] = components
    if children:
        entry["children"] = children
    return entry


def from_to(a, b):
    """Quaternion [x, y, z, w] turning direction a onto direction b."""
    def norm(v):
        l = math.sqrt(sum(c * c for c in v))
        return [c / l for c in v]
    a, b = norm(a), norm(b)
    cross = [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]
    dot = sum(x * y for x, y in zip(a, b))
    q = cross + [1 + dot]
    l = math.sqrt(sum(c * c for c in q))
    return [round(c / l, 5) for c in q]


# ---- clips ---------------------------------------------------------------------------------


def clip(path, name, length, loop, curves, events=(), root_motion=None, smooth=True):
    """curves: {bone path: {"Position": [[t, x, y, z]...], "Rotation": [...], "Scale": [...]}}"""
    fields = {"Name": name, "Length": length, "Loop": loop, "Smooth": smooth,
              "Curves": [dict({"Path": p}, **c) for p, c in curves.items()]}
    if root_motion:
        fields["RootMotion"] = root_motion
    if events:
        fields["Events"] = [dict(e) for e in events]
    write(path, asset("Engine.AnimationClip", fields))
    return path


def keys(*frames):
    return [[round(float(v), 4) for v in f] for f in frames]


def event(time, function, **extra):
    e = {"Time": time, "Function": function}
    e.update(extra)
    return e


# ---- controllers ---------------------------------------------------------------------------


def parameter(name, type_name, **defaults):
    p = {"Name": name, "Type": type_name}
    p.update(defaults)
    return p


def transition(to, conditions=(), exit_time=None, duration=0.15, **extra):
    t = {"To": to, "Duration": duration, "Conditions": [dict(c) for c in conditions]}
    if exit_time is not None:
        t["HasExitTime"] = True
        t["ExitTime"] = exit_time
    t.update(extra)
    return t


def trigger(name):
    return {"Parameter": name, "Mode": "If"}


def state(name, clip_path, transitions=(), behaviours=(), **extra):
    s = {"Name": name, "Clip": clip_path, "Transitions": list(transitions)}
    if behaviours:
        s["Behaviours"] = list(behaviours)
    s.update(extra)
    return s


def controller(path, parameters, layers):
    write(path, asset("Engine.AnimatorController", {"Parameters": parameters, "Layers": layers}))
    return path


# ==== the toy soldier ========================================================================

SOLDIER = "Characters/ToySoldier"
P = "mixamorig:"

# name, parent, local rest position (y up, z forward, the character's left is -x)
BONES = [
    ("Hips", None, (0, 0.95, 0)),
    ("Spine", "Hips", (0, 0.1, 0)),
    ("Spine1", "Spine", (0, 0.17, 0)),
    ("Neck", "Spine1", (0, 0.25, 0)),
    ("Head", "Neck", (0, 0.07, 0)),
    ("LeftArm", "Spine1", (-0.21, 0.2, 0)),
    ("LeftForeArm", "LeftArm", (0, -0.27, 0)),
    ("LeftHand", "LeftForeArm", (0, -0.25, 0)),
    ("RightArm", "Spine1", (0.21, 0.2, 0)),
    ("RightForeArm", "RightArm", (0, -0.27, 0)),
    ("RightHand", "RightForeArm", (0, -0.25, 0)),
    ("LeftUpLeg", "Hips", (-0.1, -0.06, 0)),
    ("LeftLeg", "LeftUpLeg", (0, -0.42, 0)),
    ("LeftFoot", "LeftLeg", (0, -0.41, 0)),
    ("LeftToeBase", "LeftFoot", (0, -0.04, 0.12)),
    ("RightUpLeg", "Hips", (0.1, -0.06, 0)),
    ("RightLeg", "RightUpLeg", (0, -0.42, 0)),
    ("RightFoot", "RightLeg", (0, -0.41, 0)),
    ("RightToeBase", "RightFoot", (0, -0.04, 0.12)),
]
PARENT = {b: p for b, p, _ in BONES}
REST = {b: pos for b, _, pos in BONES}


def bone_path(bone):
    parts = []
    while bone:
        parts.append(P + bone)
        bone = PARENT[bone]
    return "/".join(reversed(parts))


HUMAN = {  # avatar bone kind -> bone
    "Hips": "Hips", "Spine": "Spine", "Chest": "Spine1", "Neck": "Neck", "Head": "Head",
    "LeftUpperArm": "LeftArm", "LeftLowerArm": "LeftForeArm", "LeftHand": "LeftHand",
    "RightUpperArm": "RightArm", "RightLowerArm": "RightForeArm", "RightHand": "RightHand",
    "LeftUpperLeg": "LeftUpLeg", "LeftLowerLeg": "LeftLeg", "LeftFoot": "LeftFoot", "LeftToes": "LeftToeBase",
    "RightUpperLeg": "RightUpLeg", "RightLowerLeg": "RightLeg", "RightFoot": "RightFoot", "RightToes": "RightToeBase",
}

# body part -> (collider, mass, joint limits (low twist, high twist, swing1, swing2) or None)
# Limbs lying on the floor fall asleep at the residual jitter of the joint solver rather
# than staying awake (and costing a physics step) for ever.
RAGDOLL_BODY = {"sleepThreshold": 0.5}

RAGDOLL = {
    "Hips": ({"type": "Engine.BoxCollider", "fields": {"center": [0, 0.02, 0], "size": [0.32, 0.2, 0.2]}}, 3.0, None),
    "Spine1": ({"type": "Engine.BoxCollider", "fields": {"center": [0, 0.1, 0], "size": [0.38, 0.3, 0.24]}}, 3.0,
               (-20, 20, 10, 10)),
    "Head": ({"type": "Engine.SphereCollider", "fields": {"center": [0, 0.12, 0], "radius": 0.13}}, 1.0,
             (-40, 25, 25, 0)),
    "LeftArm": ({"type": "Engine.CapsuleCollider", "fields": {"center": [0, -0.13, 0], "radius": 0.055, "height": 0.32}},
                1.0, (-70, 10, 50, 0)),
    "LeftForeArm": ({"type": "Engine.CapsuleCollider",
                     "fields": {"center": [0, -0.15, 0], "radius": 0.05, "height": 0.36}}, 0.7, (-90, 0, 0, 0)),
    "RightArm": ({"type": "Engine.CapsuleCollider", "fields": {"center": [0, -0.13, 0], "radius": 0.055, "height": 0.32}},
                 1.0, (-70, 10, 50, 0)),
    "RightForeArm": ({"type": "Engine.CapsuleCollider",
                      "fields": {"center": [0, -0.15, 0], "radius": 0.05, "height": 0.36}}, 0.7, (-90, 0, 0, 0)),
    "LeftUpLeg": ({"type": "Engine.CapsuleCollider", "fields": {"center": [0, -0.21, 0], "radius": 0.075, "height": 0.46}},
                  2.0, (-20, 70, 30, 0)),
    "LeftLeg": ({"type": "Engine.CapsuleCollider", "fields": {"center": [0, -0.22, 0], "radius": 0.065, "height": 0.48}},
                1.5, (-80, 0, 0, 0)),
    "RightUpLeg": ({"type": "Engine.CapsuleCollider", "fields": {"center": [0, -0.21, 0], "radius": 0.075, "height": 0.46}},
                   2.0, (-20, 70, 30, 0)),
    "RightLeg": ({"type": "Engine.CapsuleCollider", "fields": {"center": [0, -0.22, 0], "radius": 0.065, "height": 0.48}},
                 1.5, (-80, 0, 0, 0)),
}


def soldier_materials():
    m = SOLDIER + "/Materials/"
    return {
        "plastic": material(m + "Plastic", "#55692c"),
        "dark": material(m + "PlasticDark", "#3f4f20"),
        "light": material(m + "PlasticLight", "#6b8238"),
        "metal": material(m + "Gunmetal", "#2a2b2e"),
    }


def soldier_geometry(bone, mats):
    g, d, l = mats["plastic"], mats["dark"], mats["light"]
    table = {
        "Hips": [mesh("Pelvis", "Cube", g, (0, 0, 0), (0.32, 0.17, 0.2)),
                 mesh("Belt", "Cube", d, (0, 0.07, 0), (0.34, 0.05, 0.22)),
                 mesh("Pouch", "Cube", d, (0.12, 0.05, 0.11), (0.08, 0.07, 0.05))],
        "Spine": [mesh("Belly", "Cube", g, (0, 0.08, 0), (0.3, 0.17, 0.19))],
        "Spine1": [mesh("Chest", "Cube", g, (0, 0.12, 0), (0.38, 0.28, 0.22)),
                   mesh("Collar", "Cube", d, (0, 0.25, 0), (0.24, 0.04, 0.2)),
                   mesh("Backpack", "Cube", d, (0, 0.12, -0.15), (0.28, 0.25, 0.1)),
                   mesh("Strap", "Cube", d, (0.09, 0.12, 0.112), (0.05, 0.27, 0.01))],
        "Neck": [mesh("NeckGeo", "Cylinder", l, (0, 0.03, 0), (0.1, 0.04, 0.1))],
        "Head": [mesh("Face", "Sphere", l, (0, 0.11, 0), (0.21, 0.24, 0.22)),
                 mesh("Nose", "Cube", l, (0, 0.1, 0.11), (0.03, 0.04, 0.03)),
                 mesh("Helmet", "Sphere", d, (0, 0.17, -0.005), (0.26, 0.19, 0.27)),
                 mesh("Brim", "Cylinder", d, (0, 0.145, 0), (0.29, 0.008, 0.3)),
                 mesh("ChinStrap", "Cube", d, (0, 0.05, 0.075), (0.2, 0.015, 0.05))],
        "Arm": [mesh("UpperArm", "Capsule", g, (0, -0.13, 0), (0.1, 0.16, 0.1)),
                mesh("Shoulder", "Sphere", g, (0, -0.01, 0), (0.12, 0.12, 0.12))],
        "ForeArm": [mesh("Forearm", "Capsule", g, (0, -0.13, 0), (0.09, 0.14, 0.09)),
                    mesh("Cuff", "Cylinder", d, (0, -0.22, 0), (0.095, 0.02, 0.095))],
        "Hand": [mesh("Fist", "Sphere", l, (0, -0.05, 0.005), (0.085, 0.1, 0.085))],
        "UpLeg": [mesh("Thigh", "Capsule", g, (0, -0.2, 0), (0.14, 0.23, 0.14))],
        "Leg": [mesh("Shin", "Capsule", g, (0, -0.2, 0), (0.12, 0.22, 0.12)),
                mesh("Gaiter", "Cylinder", d, (0, -0.33, 0), (0.13, 0.05, 0.13))],
        "Foot": [mesh("Boot", "Cube", d, (0, -0.01, 0.04), (0.12, 0.09, 0.25))],
        "ToeBase": [],
    }
    key = bone
    for part in ("ForeArm", "Arm", "Hand", "UpLeg", "Leg", "Foot", "ToeBase"):
        if bone.endswith(part):
            key = part
            break
    return table[key]


def pistol(mats):
    m = mats["metal"]
    # The barrel points down the hand (the hand's -y), so it aims wherever the arm points.
    return node("Pistol", (0, -0.07, 0.035), rotation=(90, 0, 0), children=[
        mesh("Slide", "Cube", m, (0, 0.02, 0.05), (0.035, 0.04, 0.17)),
        mesh("Grip", "Cube", m, (0, -0.04, -0.005), (0.032, 0.1, 0.045), rotation=(-15, 0, 0)),
        node("Muzzle", (0, 0.02, 0.14)),
    ])


def soldier_prefab(mats):
    children = {}
    for bone, parent, pos in BONES:
        comps = []
        if bone in RAGDOLL:
            collider, mass, limits = RAGDOLL[bone]
            comps.append({"type": "Engine.Rigidbody", "fields": {"mass": mass, "isKinematic": True, **RAGDOLL_BODY}})
            comps.append(collider)
            if limits:
                body_parent = parent
                while body_parent not in RAGDOLL:
                    body_parent = PARENT[body_parent]
                comps.append({"type": "Engine.CharacterJoint", "fields": {
                    "connectedBody": {"ref": "body." + body_parent, "type": "Engine.Rigidbody"},
                    "axis": [1, 0, 0], "swingAxis": [0, 0, 1],
                    "lowTwistLimit": limits[0], "highTwistLimit": limits[1],
                    "swing1Limit": limits[2], "swing2Limit": limits[3]}})
        entry = node(P + bone, pos, children=soldier_geometry(bone, mats), components=comps or None,
                     id="body." + bone)
        children[bone] = entry
    for bone, parent, _ in BONES:
        if parent:
            children[parent].setdefault("children", []).append(children[bone])
    children["RightHand"]["children"].append(pistol(mats))
    root = node("ToySoldier", components=[{"type": "Engine.Animator", "fields": {
        "Controller": SOLDIER + "/Controller", "Avatar": SOLDIER + "/Avatar", "ApplyRootMotion": True}}],
        children=[children["Hips"]])
    write(SOLDIER + "/ToySoldier", {"object": root})


def soldier_avatar():
    write(SOLDIER + "/Avatar", asset("Engine.Avatar", {
        "Bones": [{"Bone": kind, "Path": bone_path(bone)} for kind, bone in HUMAN.items()]}))


def pose(t, **bones):
    """A key of bone rotations (Euler degrees) at time t: {bone: (x, y, z)}."""
    return t, bones


def rotation_curves(frames, loop_close=False):
    """frames: [(t, {bone: (x, y, z)})]; bones missing in a frame keep their previous value."""
    bones = []
    for _, f in frames:
        for b in f:
            if b not in bones:
                bones.append(b)
    curves = {}
    for b in bones:
        last = (0, 0, 0)
        ks = []
        for t, f in frames:
            last = f.get(b, last)
            ks.append([t] + list(last))
        curves[bone_path(b)] = {"Rotation": keys(*ks)}
    return curves


def hips_positions(curves, *frames):
    """Adds a hips position curve: frames (t, dx, dy, dz) relative to the rest position."""
    rx, ry, rz = REST["Hips"]
    curves.setdefault(bone_path("Hips"), {})["Position"] = keys(*[(t, rx + x, ry + y, rz + z) for t, x, y, z in frames])
    return curves


ARMS_DOWN = dict(LeftArm=(0, 0, -5), RightArm=(0, 0, 5), LeftForeArm=(-8, 0, 0), RightForeArm=(-8, 0, 0))
AIM = dict(RightArm=(-88, -12, 0), RightForeArm=(0, 0, 0), RightHand=(0, 0, 0),
           LeftArm=(-80, 16, 0), LeftForeArm=(-12, 0, 0), Spine1=(0, -4, 0), Head=(-2, 4, 0),
           LeftUpLeg=(-8, 0, -3), RightUpLeg=(6, 0, 3), LeftLeg=(6, 0, 0), RightLeg=(4, 0, 0))


def soldier_clips():
    c = SOLDIER + "/Clips/"
    clips = {}
    clips["Standing"] = clip(c + "Standing", "Standing", 2.4, True, rotation_curves([
        pose(0, Spine1=(0, 0, 0), Head=(0, 0, 0), **ARMS_DOWN),
        pose(1.2, Spine1=(-2.5, 0, 0), Head=(2, 3, 0), LeftArm=(0, 0, -7), RightArm=(0, 0, 7)),
        pose(2.4, Spine1=(0, 0, 0), Head=(0, 0, 0), **ARMS_DOWN)]))
    clips["HandsUp"] = clip(c + "HandsUp", "HandsUp", 1.6, True, rotation_curves([
        pose(0, LeftArm=(0, 0, -165), RightArm=(0, 0, 165), LeftForeArm=(0, 0, 10), RightForeArm=(0, 0, -10),
             Head=(8, 0, 0), Spine1=(4, 0, 0)),
        pose(0.8, LeftArm=(0, 0, -160), RightArm=(0, 0, 160), Head=(12, -6, 0)),
        pose(1.6, LeftArm=(0, 0, -165), RightArm=(0, 0, 165), Head=(8, 0, 0))]))
    crouch = dict(LeftUpLeg=(-85, 0, -6), RightUpLeg=(-40, 0, 6), LeftLeg=(95, 0, 0), RightLeg=(125, 0, 0),
                  LeftFoot=(-10, 0, 0), RightFoot=(5, 0, 0), Spine=(18, 0, 0), Spine1=(6, 0, 0), Head=(-18, 0, 0),
                  LeftArm=(-30, 0, -10), RightArm=(-35, 0, 10), LeftForeArm=(-50, 0, 0), RightForeArm=(-50, 0, 0))
    clips["Crouch"] = clip(c + "Crouch", "Crouch", 2.0, True, hips_positions(rotation_curves([
        pose(0, **crouch), pose(1.0, **dict(crouch, Spine1=(8, 0, 0))), pose(2.0, **crouch)]),
        (0, 0, -0.38, -0.05), (1.0, 0, -0.39, -0.05), (2.0, 0, -0.38, -0.05)))
    clips["Aim"] = clip(c + "Aim", "Aim", 1.6, True, rotation_curves([
        pose(0, **AIM), pose(0.8, **dict(AIM, RightArm=(-89, -11, 0), Spine1=(-1.5, -4, 0))), pose(1.6, **AIM)]))
    recoil = dict(AIM, RightArm=(-108, -12, 0), LeftArm=(-98, 16, 0), RightHand=(-12, 0, 0), Head=(-6, 4, 0),
                  Spine1=(-4, -4, 0))
    clips["Shoot"] = clip(c + "Shoot", "Shoot", 0.5, False, rotation_curves([
        pose(0, **AIM), pose(0.05, **recoil), pose(0.35, **AIM), pose(0.5, **AIM)]))
    d1 = dict(LeftArm=(0, 0, -140), RightArm=(0, 0, 110), LeftForeArm=(0, 0, -40), RightForeArm=(0, 0, 50),
              Head=(0, 0, 12), Spine=(0, 15, 6), LeftUpLeg=(-25, 0, -5), LeftLeg=(45, 0, 0), RightUpLeg=(0, 0, 4),
              RightLeg=(0, 0, 0))
    d2 = dict(LeftArm=(0, 0, -110), RightArm=(0, 0, 140), LeftForeArm=(0, 0, -50), RightForeArm=(0, 0, 40),
              Head=(0, 0, -12), Spine=(0, -15, -6), LeftUpLeg=(0, 0, -4), LeftLeg=(0, 0, 0), RightUpLeg=(-25, 0, 5),
              RightLeg=(45, 0, 0))
    clips["Dance"] = clip(c + "Dance", "Dance", 1.2, True, hips_positions(rotation_curves([
        pose(0, **d1), pose(0.6, **d2), pose(1.2, **d1)]),
        (0, 0, 0, 0), (0.3, 0, -0.07, 0), (0.6, 0, 0, 0), (0.9, 0, -0.07, 0), (1.2, 0, 0, 0)))
    r1 = dict(LeftUpLeg=(-50, 0, 0), LeftLeg=(20, 0, 0), RightUpLeg=(35, 0, 0), RightLeg=(75, 0, 0),
              LeftArm=(40, 0, -10), RightArm=(-45, 0, 10), LeftForeArm=(-70, 0, 0), RightForeArm=(-80, 0, 0),
              Spine=(14, 0, 0), Spine1=(0, 8, 0), Head=(-12, -6, 0), LeftFoot=(15, 0, 0), RightFoot=(0, 0, 0))
    r2 = dict(LeftUpLeg=(35, 0, 0), LeftLeg=(75, 0, 0), RightUpLeg=(-50, 0, 0), RightLeg=(20, 0, 0),
              LeftArm=(-45, 0, -10), RightArm=(40, 0, 10), LeftForeArm=(-80, 0, 0), RightForeArm=(-70, 0, 0),
              Spine=(14, 0, 0), Spine1=(0, -8, 0), Head=(-12, 6, 0), LeftFoot=(0, 0, 0), RightFoot=(15, 0, 0))
    run_curves = hips_positions(rotation_curves([pose(0, **r1), pose(0.35, **r2), pose(0.7, **r1)]),
                                (0, 0, -0.04, 0), (0.175, 0, 0.02, 0), (0.35, 0, -0.04, 0), (0.525, 0, 0.02, 0),
                                (0.7, 0, -0.04, 0))
    # Runs at the player: 3.5 m/s straight ahead.
    clips["Run"] = clip(c + "Run", "Run", 0.7, True, run_curves,
                        root_motion={"Position": keys((0, 0, 0, 0), (0.7, 0, 0, 2.45))})
    stand = dict(LeftUpLeg=(0, 0, 0), LeftLeg=(0, 0, 0), LeftFoot=(0, 0, 0), Spine=(0, 0, 0), Spine1=(0, 0, 0),
                 LeftArm=(0, 0, -5), RightArm=(0, 0, 5))
    clips["Kick"] = clip(c + "Kick", "Kick", 1.0, False, rotation_curves([
        pose(0, **stand),
        pose(0.2, LeftUpLeg=(-60, 0, 0), LeftLeg=(95, 0, 0), Spine=(-6, 0, 0), LeftArm=(-20, 0, -35),
             RightArm=(-10, 0, 40)),
        pose(0.36, LeftUpLeg=(-95, 0, 0), LeftLeg=(0, 0, 0), LeftFoot=(-30, 0, 0), Spine=(-14, 0, 0),
             Spine1=(-6, 0, 0), LeftArm=(20, 0, -45), RightArm=(25, 0, 45)),
        pose(0.55, LeftUpLeg=(-70, 0, 0), LeftLeg=(60, 0, 0), LeftFoot=(0, 0, 0), Spine=(-6, 0, 0)),
        pose(0.9, **stand), pose(1.0, **stand)]),
        events=[event(0.36, "OnKickHit"), event(0.95, "OnKickCompleted")])
    s1 = dict(LeftArm=(0, 0, -160), RightArm=(0, 0, 160), LeftForeArm=(0, 0, 15), RightForeArm=(0, 0, -15),
              Head=(-15, 0, 0), Spine1=(-8, 0, 0))
    s2 = dict(s1, LeftArm=(0, 0, -145), RightArm=(0, 0, 145), LeftForeArm=(0, 0, -25), RightForeArm=(0, 0, 25),
              Head=(-8, 0, 0), Spine1=(-3, 0, 0))
    clips["Save"] = clip(c + "Save", "Save", 1.0, True, hips_positions(rotation_curves([
        pose(0, **s1), pose(0.5, **s2), pose(1.0, **s1)]),
        (0, 0, 0, 0), (0.25, 0, 0.08, 0), (0.5, 0, 0, 0), (0.75, 0, 0.08, 0), (1.0, 0, 0, 0)))
    upright = dict(Spine=(0, 0, 0), Spine1=(0, 0, 0), Head=(0, 0, 0), LeftUpLeg=(0, 0, 0), RightUpLeg=(0, 0, 0),
                   LeftLeg=(0, 0, 0), RightLeg=(0, 0, 0), LeftFoot=(0, 0, 0), RightFoot=(0, 0, 0), **ARMS_DOWN)
    flinch = dict(upright, Spine=(-12, 10, 0), Spine1=(-10, 0, 0), Head=(-25, 15, 0), LeftArm=(-20, 0, -40),
                  RightArm=(-30, 0, 35), LeftForeArm=(-60, 0, 0), RightForeArm=(-60, 0, 0))
    kneel = dict(upright, LeftUpLeg=(-10, 0, 0), RightUpLeg=(-85, 0, 0), LeftLeg=(100, 0, 0), RightLeg=(90, 0, 0),
                 LeftFoot=(-20, 0, 0), Spine=(30, 0, 0), Spine1=(15, 0, 0), Head=(35, 0, 0), LeftArm=(0, 0, -10),
                 RightArm=(0, 0, 10))
    clips["Execution2_PlayerB"] = clip(c + "Execution2_PlayerB", "Execution2_PlayerB", 3.0, False, hips_positions(
        rotation_curves([pose(0, **upright), pose(0.9, **upright), pose(1.05, **flinch), pose(1.7, **upright),
                         pose(1.9, **flinch), pose(2.4, **kneel), pose(3.0, **kneel)]),
        (0, 0, 0, 0), (1.7, 0, 0, -0.05), (1.9, 0, 0, -0.1), (2.4, 0, -0.44, -0.1), (3.0, 0, -0.45, -0.1)))
    guard = dict(upright, RightArm=(-40, 0, 30), RightForeArm=(-90, 0, 0), LeftArm=(-30, 0, -20),
                 LeftForeArm=(-70, 0, 0))
    windup = dict(guard, RightArm=(-150, 0, 40), RightForeArm=(-40, 0, 0), Spine1=(0, 25, 0))
    strike = dict(guard, RightArm=(-70, -35, 0), RightForeArm=(0, 0, 0), Spine1=(12, -25, 0), Spine=(10, 0, 0))
    clips["Execution2_PlayerA"] = clip(c + "Execution2_PlayerA", "Execution2_PlayerA", 3.0, False, rotation_curves([
        pose(0, **upright), pose(0.4, **guard), pose(0.75, **windup), pose(0.9, **strike), pose(1.3, **guard),
        pose(1.65, **windup), pose(1.8, **strike), pose(2.4, **guard), pose(3.0, **upright)]),
        events=[event(0.7, "OnExecutionSlowMoIn", Int=0), event(0.9, "OnExecutionHit", Int=0),
                event(1.1, "OnExecutionPossibleFail", Int=0), event(1.6, "OnExecutionSlowMoIn", Int=1),
                event(1.8, "OnExecutionHit", Int=1), event(2.0, "OnExecutionPossibleFail", Int=1),
                event(2.3, "OnExecutionEnemyDie"), event(2.95, "OnExecutionFinished")])
    # The short execution: one stab, the enemy doubles up and kneels.
    clips["ExecutionStab_PlayerB"] = clip(c + "ExecutionStab_PlayerB", "ExecutionStab_PlayerB", 2.0, False,
        hips_positions(rotation_curves([pose(0, **upright), pose(0.8, **upright), pose(0.95, **flinch),
                                        pose(1.4, **kneel), pose(2.0, **kneel)]),
                       (0, 0, 0, 0), (0.95, 0, 0, -0.08), (1.4, 0, -0.44, -0.1), (2.0, 0, -0.45, -0.1)))
    lunge = dict(strike, Spine=(18, 0, 0), RightArm=(-85, -10, 0))
    clips["ExecutionStab_PlayerA"] = clip(c + "ExecutionStab_PlayerA", "ExecutionStab_PlayerA", 2.0, False,
        rotation_curves([pose(0, **upright), pose(0.35, **guard), pose(0.65, **windup), pose(0.8, **lunge),
                         pose(1.3, **guard), pose(2.0, **upright)]),
        events=[event(0.55, "OnExecutionSlowMoIn", Int=0), event(0.8, "OnExecutionHit", Int=0),
                event(1.0, "OnExecutionPossibleFail", Int=0), event(1.1, "OnExecutionEnemyDie"),
                event(1.95, "OnExecutionFinished")])
    return clips


EXECUTIONS = "Executions"


def executions(clips):
    """The two kinds of execution: two blows with a blade, and one stab."""
    write(EXECUTIONS + "/Execution2", asset("Classes.Impl.Gameplay.ExecutionData", {
        "PlayerAnimation": clips["Execution2_PlayerA"], "EnemyAnimation": clips["Execution2_PlayerB"],
        "StartDistance": 1.2, "Speed": 0.6, "CameraBoneLerp": 0.5, "CameraBoneTarget": "Head"}))
    write(EXECUTIONS + "/Stab", asset("Classes.Impl.Gameplay.ExecutionData", {
        "PlayerAnimation": clips["ExecutionStab_PlayerA"], "EnemyAnimation": clips["ExecutionStab_PlayerB"],
        "StartDistance": 1.0, "Speed": 0.7, "CameraBoneLerp": 0.35, "CameraBoneTarget": "Chest"}))
    write(EXECUTIONS + "/Executions", asset("Classes.Impl.Gameplay.Executions", {
        "Data": [EXECUTIONS + "/Execution2", EXECUTIONS + "/Stab"]}))


def enemy_state(name, **fields):
    path = SOLDIER + "/States/" + name
    write(path, asset("EnemyAnimatorState", fields))
    return path


def soldier_controllers(clips):
    st = {
        "idle": enemy_state("Idle", IsIdleState=True),
        "aim": enemy_state("Aim", PistolVisible=True, CanShoot=True, LookAtPlayer=True),
        "shoot": enemy_state("Shoot", PistolVisible=True, LookAtPlayer=True),
        "charge": enemy_state("Charge", IsMovementState=True, TargetMoveDistance=3.0,
                              MovementFinishTrigger="MoveFinished", LookAtPlayer=True),
        "explosive": enemy_state("ExplosiveRun", IsExplosiveState=True, IsMovementState=True, LookAtPlayer=True),
        "plain": enemy_state("Plain"),
    }
    mirror = {"MirrorParameter": "IsMirrored"}
    to_aim = transition("Aim", [trigger("Action")], duration=0.3)
    states = [
        state("Standing ", clips["Standing"], [to_aim], [st["idle"]], **mirror),
        state("Crouch", clips["Crouch"], [to_aim], [st["idle"]], **mirror),
        state("Ready", clips["Standing"], [transition("Charge", [trigger("Action")], duration=0.2)], [st["idle"]],
              **mirror),
        state("Charge", clips["Run"], [transition("Aim", [trigger("MoveFinished")], duration=0.25)], [st["charge"]],
              **mirror),
        state("Aim", clips["Aim"], [transition("Shoot", [trigger("Shoot")], duration=0.05)], [st["aim"]], **mirror),
        state("Shoot", clips["Shoot"], [transition("Aim", exit_time=1.0, duration=0.1)], [st["shoot"]], **mirror),
        state("ExplosiveRun", clips["Run"], [], [st["explosive"]], SpeedParameter="ExplosiveSpeedMlp", **mirror),
        state("Dance", clips["Dance"], [], [st["plain"]], **mirror),
        state("Kick", clips["Kick"], [transition("Standing ", exit_time=1.0, duration=0.2)], [st["plain"]], **mirror),
        state("Save", clips["Save"], [], [st["plain"]], **mirror),
        state("Execution", clips["Execution2_PlayerB"], [], [st["plain"]]),
    ]
    any_state = [
        transition("ExplosiveRun", [trigger("ExplosiveAction")], duration=0.25),
        transition("Dance", [trigger("Dance")], duration=0.3),
        transition("Save", [trigger("Save")], duration=0.3),
        transition("Kick", [trigger("Kick")], duration=0.15),
    ]
    params = [parameter("Action", "Trigger"), parameter("ExplosiveAction", "Trigger"), parameter("Dance", "Trigger"),
              parameter("MoveFinished", "Trigger"), parameter("Shoot", "Trigger"), parameter("Save", "Trigger"),
              parameter("Kick", "Trigger"), parameter("IsMirrored", "Bool"),
              parameter("ExplosiveSpeedMlp", "Float", DefaultFloat=1.0)]
    controller(SOLDIER + "/Controller", params, [{"Name": "Base", "States": states, "AnyState": any_state}])
    controller(SOLDIER + "/ExecutionController", [], [{"Name": "Base", "States": [
        state("Idle", clips["Standing"]), state("Execution", clips["Execution2_PlayerA"])]}])
    # The full-body copy of the player in executions: the same rig on the execution controller.
    # Its camera looks over its shoulder at the enemy and wins over the player's while it is shown.
    camera = node("ExecutionCamera", (0.55, 1.75, -1.3), rotation=(12, -14, 0), components=[
        {"type": "Engine.VirtualCamera", "fields": {"Priority": 30, "FieldOfView": 55, "NearClipPlane": 0.05,
                                                     "FarClipPlane": 200}}])
    write(SOLDIER + "/ExecutionCharacter", {"object": {"prefab": SOLDIER + "/ToySoldier", "components": [
        {"type": "Engine.Animator", "fields": {"Controller": SOLDIER + "/ExecutionController", "ApplyRootMotion": False}}],
        "children": [camera]}})
    write(SOLDIER + "/HostageOverride", asset("Engine.AnimatorOverrideController", {
        "Controller": SOLDIER + "/Controller", "Overrides": [{"Slot": "Standing", "Clip": clips["HandsUp"]}]}))


# ==== first-person weapons ===================================================================

WEAPONS = "Weapons"
COMMON = WEAPONS + "/Common"


def weapon_materials():
    m = COMMON + "/Materials/"
    return {
        "glove": material(m + "Glove", "#2b2622"),
        "sleeve": material(m + "Sleeve", "#4a5a33"),
        "skin": material(m + "Skin", "#d9a07a"),
        "metal": material(m + "Metal", "#34363a"),
        "steel": material(m + "Steel", "#8c9096"),
        "wood": material(m + "Wood", "#7a4a26"),
        "olive": material(m + "Olive", "#58633a"),
        "orange": material(m + "Orange", "#e06a1b", emission=[0.9, 0.3, 0.05, 1]),
        "string": material(m + "String", "#d8d2c0"),
        "sight": material(m + "SightDot", "#ff2a1a", emission=[1.0, 0.15, 0.1, 1]),
        "glass": material(m + "SightGlass", "#9fd3e8"),
    }


def arm(name, hand, elbow, mats):
    """A forearm from `elbow` to `hand` (points in the rig's space) with a glove at the hand."""
    d = [e - h for e, h in zip(elbow, hand)]
    length = math.sqrt(sum(c * c for c in d))
    mid = [(h + e) / 2 for h, e in zip(hand, elbow)]
    rot = from_to((0, 1, 0), d)
    return node(name, hand, children=[
        mesh("Glove", "Sphere", mats["glove"], (0, 0, 0), (0.075, 0.065, 0.1)),
        mesh("Wrist", "Cylinder", mats["skin"], [0.08 * c / length for c in d], (0.055, 0.02, 0.055), rotation=rot),
        mesh("Sleeve", "Capsule", mats["sleeve"], [m - h for m, h in zip(mid, hand)],
             (0.085, length / 2, 0.085), rotation=rot),
    ])


# Shotgun pump: the fore-end bone racks and the grip mesh (among the gun's own meshes in
# "Group001", which a replacement model hides) follows it with the same keys.
SHOTGUN_PUMP = (0, -0.015, 0.2)
SHOTGUN_BASE = "Hp_Shogun_Base_mesh"
SHOTGUN_FORE_END = "Bn_Shogun_Fore-End_mesh"


def gun_parts(kind, m):
    """The gun's model under "Model": one body part named as the skins expect (they mount on it
    and hide its meshes by these names), and the muzzle position."""
    if kind == "Shotgun":
        return [node(SHOTGUN_BASE, children=[
            node("Group001", children=[
                mesh("Barrel", "Cylinder", m["metal"], (0, 0.02, 0.24), (0.035, 0.3, 0.035), rotation=(90, 0, 0)),
                mesh("Tube", "Cylinder", m["metal"], (0, -0.015, 0.19), (0.03, 0.23, 0.03), rotation=(90, 0, 0)),
                mesh("Grip", "Cylinder", m["wood"], SHOTGUN_PUMP, (0.05, 0.08, 0.05), rotation=(90, 0, 0)),
                mesh("Receiver", "Cube", m["metal"], (0, 0.005, -0.04), (0.05, 0.07, 0.18)),
                mesh("Trigger", "Cube", m["metal"], (0, -0.04, -0.05), (0.01, 0.03, 0.02)),
                mesh("Stock", "Cube", m["wood"], (0, -0.03, -0.15), (0.045, 0.075, 0.1), rotation=(8, 0, 0)),
            ]),
            node(SHOTGUN_FORE_END, SHOTGUN_PUMP),
        ])], (0, 0.02, 0.55)
    if kind == "AssaultRifle03":
        return [node("P_Rifle_04_Body", children=[
            mesh("Rifle_Body_Mesh", "Cube", m["metal"], (0, 0, -0.02), (0.05, 0.08, 0.3)),
            node("Rifle_Detail_01_Mesh", children=[
                mesh("Handguard", "Cube", m["olive"], (0, 0.0, 0.2), (0.055, 0.06, 0.18)),
                mesh("Barrel", "Cylinder", m["metal"], (0, 0.01, 0.34), (0.02, 0.1, 0.02), rotation=(90, 0, 0))]),
            mesh("Rifle_Detail_02_Mesh", "Cube", m["olive"], (0, -0.015, -0.19), (0.04, 0.085, 0.06)),
            mesh("Rifle_Magazine_Mesh", "Cube", m["metal"], (0, -0.1, 0.03), (0.035, 0.14, 0.06), rotation=(12, 0, 0)),
            mesh("Sight_05_Mesh", "Cube", m["metal"], (0, 0.055, -0.02), (0.02, 0.03, 0.08)),
            mesh("Sight_Emessesive_05_Mesh", "Cube", m["sight"], (0, 0.066, 0.021), (0.008, 0.008, 0.004)),
            mesh("Sight_Glasses_05_Mesh", "Cube", m["glass"], (0, 0.058, -0.061), (0.016, 0.02, 0.003)),
        ])], (0, 0.01, 0.45)
    if kind == "Crossbow":
        return [node("P_Body", children=[
            mesh("Stock", "Cube", m["wood"], (0, -0.01, 0.0), (0.05, 0.06, 0.36)),
            mesh("LimbLeft", "Cube", m["steel"], (-0.13, 0.0, 0.2), (0.26, 0.02, 0.03), rotation=(0, 18, 0)),
            mesh("LimbRight", "Cube", m["steel"], (0.13, 0.0, 0.2), (0.26, 0.02, 0.03), rotation=(0, -18, 0)),
            mesh("String", "Cube", m["string"], (0, 0.0, 0.14), (0.5, 0.006, 0.006)),
            node("Bolt", (0, 0.035, 0.15), children=[
                mesh("Shaft", "Cylinder", m["wood"], (0, 0, 0), (0.012, 0.2, 0.012), rotation=(90, 0, 0)),
                mesh("Tip", "Cube", m["steel"], (0, 0, 0.21), (0.02, 0.02, 0.04), rotation=(0, 0, 45))]),
        ])], (0, 0.035, 0.42)
    if kind == "FirePistol":
        return [node("Hp_Gun_03_Body", children=[
            mesh("Gun_03_Slide", "Cube", m["metal"], (0, 0.03, 0.06), (0.045, 0.05, 0.2)),
            mesh("Gun_03_Tank", "Cylinder", m["orange"], (0, 0.075, 0.04), (0.035, 0.07, 0.035), rotation=(90, 0, 0)),
            mesh("Gun_03_TankCap", "Sphere", m["metal"], (0, 0.075, -0.03), (0.036, 0.036, 0.036)),
            mesh("Gun_03_Nozzle", "Cylinder", m["orange"], (0, 0.03, 0.18), (0.03, 0.03, 0.03), rotation=(90, 0, 0)),
            mesh("Gun_03_Grip", "Cube", m["metal"], (0, -0.06, -0.02), (0.04, 0.11, 0.05), rotation=(-15, 0, 0)),
        ])], (0, 0.03, 0.22)
    return [node(GRENADE_GUN_BODY, children=[
        mesh("Drum", "Cylinder", m["olive"], (0, -0.01, 0.05), (0.12, 0.06, 0.12), rotation=(90, 0, 0)),
        mesh("Barrel", "Cylinder", m["metal"], (0, 0.02, 0.22), (0.06, 0.13, 0.06), rotation=(90, 0, 0)),
        mesh("Frame", "Cube", m["metal"], (0, 0.03, -0.08), (0.05, 0.06, 0.22)),
        mesh("Stock", "Cube", m["olive"], (0, -0.02, -0.16), (0.04, 0.1, 0.08)),
    ])], (0, 0.02, 0.36)


GRENADE_GUN_BODY = "GrenadeGun_Body"
WEAPON_KINDS = ("Shotgun", "AssaultRifle03", "Crossbow", "FirePistol", "GrenadeGun")
# A weapon lying in a level reads from a few metres off: its model at twice the size in the hands.
PICKUP_MODEL_SCALE = 2.0
LAYER_WEAPON_PICKUP = 13


def weapon_pickup_prefab(mats):
    """A weapon lying in the level for the run to pick up: one model per weapon (the pickup shows
    the one it holds), lying on its side, outlined, in a trigger on the "WeaponPickup" layer that
    the player's pickup search finds. A map sets the weapon it holds."""
    models = []
    for kind in WEAPON_KINDS:
        parts, _ = gun_parts(kind, mats)
        model = node(kind, (0, 0.08, 0), children=parts, id=f"model{kind}", rotation=(0, 70, 90), active=False)
        model["scale"] = [PICKUP_MODEL_SCALE] * 3
        models.append(model)
    fields = {"Weapon": "Shotgun", "Models": [{"Type": kind, "Model": {"ref": f"model{kind}"}} for kind in WEAPON_KINDS]}
    root = node("WeaponPickup", id="pickup", components=[
        {"type": "WeaponPickup", "fields": fields},
        {"type": "Engine.BoxCollider", "fields": {"isTrigger": True, "center": [0, 0.15, 0], "size": [1.0, 0.3, 0.6]}},
        {"type": "Engine.Outline", "fields": {"OutlineColor": [0.3, 0.9, 1, 1], "OutlineWidth": 3, "GlowColor": [1, 1, 1, 0]}},
    ], children=models)
    root["layer"] = LAYER_WEAPON_PICKUP
    write("Props/WeaponPickup", {"object": root})

# The skins of each weapon (written by tools/make_weapon_skins.py), the default look first. The
# last part of a skin's path is its name, under which its unlock flag is stored.
WEAPON_SKIN_NAMES = {
    "Shotgun": ["ShotgunStandard", "ShotgunGold", "ShotgunVoxel", "ShotgunTriple"],
    "AssaultRifle03": ["RifleStandard", "RifleGold", "RifleCandy", "RifleVoxel"],
    "Crossbow": ["CrossbowStandard", "CrossbowGold", "CrossbowVoxel"],
    "FirePistol": ["PistolStandard", "PistolGold", "PistolNes", "PistolBlaster", "PistolJinx", "PistolNail",
                   "PistolVoxel"],
    "GrenadeGun": ["GrenadeGunStandard", "GrenadeGunGold", "GrenadeGunToy"],
}
WEAPON_SKINS = {kind: [f"Skins/Weapons/{kind}/{name}" for name in names] for kind, names in WEAPON_SKIN_NAMES.items()}


def mesh_paths(entries, prefix):
    """Paths below the root id of every object with a mesh renderer among `entries`."""
    out = []
    for e in entries:
        path = prefix + "/" + e["name"]
        if any(c["type"] == "Engine.MeshRenderer" for c in e.get("components", [])):
            out.append(path)
        out += mesh_paths(e.get("children", []), path)
    return out


# The gun sits here in the camera's space; the rig pivots about it, so nothing visible comes
# nearer to the camera than an ordinary near clip plane (0.3).
GUN_ANCHOR = (0.14, -0.16, 0.55)
TWO_HANDED = {"Shotgun": (0.0, -0.045, 0.22), "AssaultRifle03": (0.0, -0.03, 0.19), "Crossbow": (0.0, -0.04, 0.08),
              "GrenadeGun": (0.0, -0.05, 0.17), "FirePistol": (-0.03, -0.05, -0.01)}


# Where each model sits from the gun's place: the pistol nearer the middle of the view.
MODEL_OFFSET = {"FirePistol": (-0.05, 0.04, -0.02)}


def weapon_prefab(kind, mats, effects):
    parts, muzzle = gun_parts(kind, mats)
    ox, oy, oz = MODEL_OFFSET.get(kind, (0, 0, 0))
    right_hand = (ox, oy - 0.06, oz - 0.05)
    lx, ly, lz = TWO_HANDED[kind]
    left_hand = (ox + lx, oy + ly, oz + lz)
    casing_at = (0.04, 0.03, -0.05)
    rig = node("Rig", GUN_ANCHOR, children=[
        node("Model", (ox, oy, oz), children=parts + [
            node("Muzzle", muzzle, id="muzzle"),
            node("Casing", casing_at, id="casing", children=[
                # Cases fly out to the right, a little up and back.
                node("Throw", id="throw", rotation=from_to((0, 0, 1), (1, 0.9, -0.25)))])]),
        node("Hands", children=[
            arm("RightHand", right_hand, (right_hand[0] + 0.12, right_hand[1] - 0.3, right_hand[2] - 0.3), mats),
            arm("LeftHand", left_hand, (left_hand[0] - 0.18, left_hand[1] - 0.3, left_hand[2] - 0.3), mats),
        ]),
    ])
    values = WEAPON_VALUES[kind]
    fields = weapon_fields(kind, values, effects)
    fields["Skins"] = [{"asset": skin} for skin in WEAPON_SKINS[kind]]
    targets = [{"ref": path, "type": "MeshRenderer"} for path in mesh_paths(parts, "weapon/Rig/Model")]
    root = node(kind, id="weapon", components=[
        {"type": "Engine.Animator", "fields": {"Controller": f"{WEAPONS}/{kind}/Controller"}},
        {"type": "Weapon", "fields": fields},
        {"type": "WeaponSkinner", "fields": {"SkinTargets": targets}},
        {"type": "Engine.FeedbackPlayer", "fields": values["feedback"]},
    ], children=[rig])
    write(f"{WEAPONS}/{kind}/{kind}", {"object": root})


# ---- authored weapon values -------------------------------------------------------------------

# Layers (src/gameplay/GameLayers.h and the engine's built-in "Ignore Raycast" = 2).
LAYER_IGNORE_RAYCAST, LAYER_PLAYER, LAYER_BUILDINGS, LAYER_DOOR = 2, 8, 9, 10
FIRE_LAYERS = ~((1 << LAYER_IGNORE_RAYCAST) | (1 << LAYER_PLAYER))
BLOCKING_LAYERS = (1 << LAYER_BUILDINGS) | (1 << LAYER_DOOR)

# The fire animation runs on the scaled clock; in slow motion (time scale 0.4 by default) it is
# sped up so that a shot still reads as a shot.
SLOWMO_ANIM_SPEED = [[0.05, 3.0], [0.4, 2.0], [1.0, 1.0]]

WEAPON_VALUES = {
    # Pump action: one heavy, wide shot, then the pump is racked.
    "Shotgun": dict(interval=0.6, damage=0, thickness=0.3, second=0.6, muzzle="MuzzleFlash", casing="Shell",
                    casing_delay=0.35, casing_force=1.4,
                    feedback=dict(ShakeAmplitude=1.0, ShakeFrequency=6, ShakeDuration=0.18, ShakeFadeOut=0.2,
                                  HapticDuration=0.08, HapticStrength=0.8)),
    # Holding the finger fires; each bullet takes half of a common enemy's health.
    "AssaultRifle03": dict(interval=0.12, damage=50, thickness=0.2, second=0.45, burst=True, muzzle="MuzzleFlashSmall",
                           casing="Case", casing_delay=0.0, casing_force=1.0, muzzle_life=0.15,
                           feedback=dict(ShakeAmplitude=0.35, ShakeFrequency=8, ShakeDuration=0.08,
                                         ShakeFadeOut=0.08, HapticDuration=0.03, HapticStrength=0.4)),
    # Bolts: every accepted hit keeps one; the killing bolt flies on with the body.
    "Crossbow": dict(interval=0.5, damage=0, thickness=0.25, second=0.5, mode="ShootArrows",
                     feedback=dict(ShakeAmplitude=0.3, ShakeFrequency=4, ShakeDuration=0.12, ShakeFadeOut=0.15,
                                   HapticDuration=0.05, HapticStrength=0.5)),
    # A light pistol: may also fire outside slow motion.
    "FirePistol": dict(interval=0.25, damage=0, thickness=0.3, second=0.5, any_time=True, muzzle="FlameBurst",
                       casing="Case", casing_delay=0.05, casing_force=0.8, muzzle_life=0.6,
                       feedback=dict(ShakeAmplitude=0.5, ShakeFrequency=6, ShakeDuration=0.12, ShakeFadeOut=0.15,
                                     HapticDuration=0.05, HapticStrength=0.6)),
    # Until explosives exist its shots resolve as ordinary, wide ones.
    "GrenadeGun": dict(interval=0.8, damage=0, thickness=0.5, second=0.8, muzzle="MuzzleSmoke",
                       feedback=dict(ShakeAmplitude=1.2, ShakeFrequency=5, ShakeDuration=0.25, ShakeFadeOut=0.3,
                                     HapticDuration=0.12, HapticStrength=1.0)),
}


# The level numbers (0-based) at which each weapon unlocks, in the normal and the "high" scheme
# (remote value "ab_wlvl"). The grenade gun comes after the first five levels: its grenades
# need the explosives to hurt anyone.
UNLOCK_LEVELS = {"Shotgun": (0, 0), "AssaultRifle03": (1, 2), "Crossbow": (2, 4), "FirePistol": (3, 6),
                 "GrenadeGun": (5, 10)}


def weapon_fields(kind, values, effects):
    fields = {
        "Type": kind,
        "ShopItem": {"asset": f"Shop/Weapons/{kind}"},
        "UnlockLevelLow": UNLOCK_LEVELS[kind][0],
        "UnlockLevelHigh": UNLOCK_LEVELS[kind][1],
        "Icon": f"Resources/{WEAPONS}/{kind}/Icon.png",
        "ShootMode": values.get("mode", "Default"),
        "DefaultRotationSmooth": 360,
        "SlowMoRotationSmooth": 180,
        "FireFeedbacks": {"ref": "weapon"},
        "FireDamage": values["damage"],
        "FireInterval": values["interval"],
        "FireThickness": values["thickness"],
        "FireThicknessSecondAttempt": values["second"],
        "FireMuzzleAnchor": {"ref": "muzzle"},
        "HandsRenderer": [{"ref": f"weapon/Rig/Hands/{hand}/Glove", "type": "MeshRenderer"}
                          for hand in ("RightHand", "LeftHand")],
        "FireMuzzleLifetime": values.get("muzzle_life", 0.4),
        "FireLayerMask": FIRE_LAYERS,
        "FireBlockingLayerMask": BLOCKING_LAYERS,
        "FireAnimSpeed": 1.0,
        "FireAnimSpeedMlpByTimeScale": SLOWMO_ANIM_SPEED,
        "IsBurstFire": values.get("burst", False),
        "CanFireAnyTime": values.get("any_time", False),
        "DefaultShowSpeed": 1.0,
        "SlowMoShowSpeed": 9.0,
    }
    if "muzzle" in values:
        fields["FireMuzzleTemplate"] = {"asset": effects[values["muzzle"]]}
    if "casing" in values:
        fields.update({"CasingAnchor": {"ref": "casing"}, "CasingTemplate": {"asset": effects[values["casing"]]},
                       "CasingForceDirection": {"ref": "throw"}, "CasingForce": values["casing_force"],
                       "CasingForceMode": "VelocityChange", "CasingLifetime": 1.0, "CasingDelay": values["casing_delay"]})
    if values.get("mode") == "ShootArrows":
        fields["ArrowTemplate"] = {"asset": effects["Bolt"]}
    fields.update(burning_fields(effects))
    fields.update(weapon_sounds(kind))
    return fields


# Side views of the weapons for the screens, muzzle to the right: boxes (x0, y0, x1, y1) in
# fractions of the icon, y down; the screens tint the white.
ICON_SHAPES = {
    "Shotgun": [(0.06, 0.36, 0.34, 0.56), (0.06, 0.56, 0.2, 0.74), (0.3, 0.38, 0.94, 0.48),
                (0.42, 0.5, 0.78, 0.58), (0.34, 0.48, 0.42, 0.62)],
    "AssaultRifle03": [(0.04, 0.38, 0.22, 0.6), (0.22, 0.34, 0.7, 0.52), (0.7, 0.4, 0.96, 0.47),
                       (0.4, 0.52, 0.5, 0.78), (0.28, 0.52, 0.36, 0.68), (0.34, 0.26, 0.58, 0.34)],
    "Crossbow": [(0.1, 0.44, 0.9, 0.54), (0.62, 0.14, 0.7, 0.84), (0.24, 0.54, 0.34, 0.74),
                 (0.06, 0.4, 0.2, 0.6), (0.7, 0.47, 0.98, 0.5)],
    "FirePistol": [(0.2, 0.3, 0.86, 0.46), (0.24, 0.46, 0.42, 0.84), (0.86, 0.26, 0.96, 0.5),
                   (0.42, 0.46, 0.5, 0.56)],
    "GrenadeGun": [(0.06, 0.4, 0.24, 0.62), (0.24, 0.3, 0.46, 0.6), (0.46, 0.34, 0.92, 0.54),
                   (0.3, 0.6, 0.4, 0.8), (0.56, 0.54, 0.64, 0.7)],
}
ICON_SIZE = (128, 64)


def weapon_icon(kind):
    width, height = ICON_SIZE
    boxes = ICON_SHAPES[kind]

    def pixel(x, y):
        u, v = (x + 0.5) / width, (y + 0.5) / height
        inside = any(x0 <= u <= x1 and y0 <= v <= y1 for x0, y0, x1, y1 in boxes)
        return (255, 255, 255, 255) if inside else (255, 255, 255, 0)

    path = f"{WEAPONS}/{kind}/Icon"
    file = os.path.join(ROOT, path + ".png")
    os.makedirs(os.path.dirname(file), exist_ok=True)
    with open(file, "wb") as f:
        f.write(png(width, height, pixel))
    written.append(path)


def burning_fields(effects):
    """From the fifth headshot in a row the gloves burn (the sleeves too, on a default skin)."""
    return {"BurnFXMinHeadshots": 5, "BurnableDetails": [
        {"Target": {"ref": f"weapon/Rig/Hands/{hand}/{part}"}, "Template": {"asset": effects["HandsFire"]}}
        for hand in ("RightHand", "LeftHand") for part in ("Glove", "Sleeve")]}


# Fire sounds (tools/make_sounds.py): clip names under Sounds/, the volume of each shot. A list
# of several clips is picked from at random, so that fast shots do not repeat one sample.
WEAPON_SOUNDS = {
    "Shotgun": (["Shotgun_Fire_1", "Shotgun_Fire_2"], 0.85),
    "AssaultRifle03": (["AssaultRifle03_Fire_1", "AssaultRifle03_Fire_2", "AssaultRifle03_Fire_3"], 0.6),
    "Crossbow": (["Crossbow_Fire"], 0.75),
    "FirePistol": (["FirePistol_Fire"], 0.7),
    "GrenadeGun": (["GrenadeGun_Fire"], 0.85),
}


def weapon_sounds(kind):
    clips, volume = WEAPON_SOUNDS[kind]
    sound = lambda name: {"asset": f"Sounds/{name}"}
    return {"FireSound": sound(clips[0]), "RandomFireSounds": len(clips) > 1,
            "RandomFireSoundsList": [sound(c) for c in clips], "ShowSound": sound("Weapon_Show"),
            "FireSoundVolume": volume}


# ---- effects: muzzle flashes, cases, bolts, impacts ------------------------------------------


def effect_material(path, color, emission=None, lit=False, transparent=True, sprite=None, additive=False):
    """`sprite`: a soft texture of tools/make_textures.py for its particles; `additive`: they add light."""
    fields = {"Color": color, "Lit": lit, "Transparent": transparent}
    if emission:
        fields["Emission"] = emission
    if sprite:
        fields |= {"Texture": f"Resources/Textures/{sprite}.png", "DoubleSided": True}
    if additive:
        fields["Additive"] = True
    write(path, asset("Engine.Material", fields))
    return path


def particles(name, mat, count, speed, size, lifetime, color, cone=25, gravity=0.0, position=(0, 0, 0)):
    return {"name": name, "position": list(position), "components": [{"type": "Engine.ParticleSystem", "fields": {
        "Duration": lifetime, "Looping": False, "PlayOnAwake": True, "StartLifetime": lifetime, "StartSpeed": speed,
        "StartSize": size, "StartColor": color, "GravityModifier": gravity, "ConeAngle": cone,
        "MaxParticles": max(count, 1), "Bursts": [{"Time": 0, "Count": count}], "Material": mat}}]}


# Impact effects keep their real-time pace through slow motion.
TIME_FX = {"type": "Classes.Impl.Presentation.TimeScaleBasedFX"}


def effect(path, children, components=None):
    write(path, {"object": node(path.rsplit("/", 1)[-1], components=components, children=children)})
    return path


def bolt(mats, fx):
    """The crossbow bolt left in targets; its tip is the attach point."""
    path = WEAPONS + "/Crossbow/Bolt"
    root = node("Bolt", id="bolt", components=[
        {"type": "Classes.Impl.Gameplay.WeaponArrow", "fields": {
            "AttachPoint": {"ref": "bolt/Tip"}, "PinToLayerMask": BLOCKING_LAYERS, "Speed": 18,
            "CheckStart": {"ref": "bolt/CheckStart"}, "CheckEnd": {"ref": "bolt/CheckEnd"}, "CheckRadius": 0.05}},
        {"type": "Engine.Rigidbody", "fields": {"mass": 0.1, "isKinematic": True, "useGravity": False}},
        {"type": "Engine.CapsuleCollider", "enabled": False,
         "fields": {"center": [0, 0, -0.2], "radius": 0.02, "height": 0.45, "direction": 2}},
    ], children=[
        mesh("Shaft", "Cylinder", mats["wood"], (0, 0, -0.2), (0.012, 0.22, 0.012), rotation=(90, 0, 0)),
        mesh("Head", "Cube", mats["steel"], (0, 0, 0.0), (0.022, 0.022, 0.05), rotation=(0, 0, 45)),
        mesh("Fletching", "Cube", fx["fletch"], (0, 0, -0.38), (0.05, 0.004, 0.06)),
        node("Tip", (0, 0, 0.02)),
        node("CheckStart", (0, 0, -0.05)),
        node("CheckEnd", (0, 0, 0.1)),
    ])
    root["layer"] = LAYER_IGNORE_RAYCAST
    write(path, {"object": root})
    return path


def casing(path, mat, scale):
    root = node(path.rsplit("/", 1)[-1], components=[
        {"type": "Engine.Rigidbody", "fields": {"mass": 0.02, "drag": 0.5, "angularDrag": 0.5}},
        {"type": "Engine.BoxCollider", "fields": {"center": [0, 0, 0], "size": [scale[0], scale[0], scale[1] * 2]}},
        # The clip starts with the case's fall, so the clink comes as it lands.
        {"type": "Engine.AudioSource", "fields": {"Clip": {"asset": "Sounds/Casing_Clink"}, "Volume": 0.3}},
    ], children=[mesh("Body", "Cylinder", mat, (0, 0, 0), scale, rotation=(90, 0, 0))])
    root["layer"] = LAYER_IGNORE_RAYCAST
    write(path, {"object": root})
    return path


def decal(mat, size):
    """A flat disc lying on the surface, just off it (the effect's forward is the surface normal)."""
    return mesh("Decal", "Cylinder", mat, (0, 0, 0.004), (size, 0.0015, size), rotation=(90, 0, 0))


def weapon_effects(mats):
    m = COMMON + "/Materials/"
    e = COMMON + "/Effects/"
    fx = {
        "flash": effect_material(m + "Flash", "#ffd27a", emission=[1.0, 0.75, 0.3, 1]),
        "flash_sprite": effect_material(m + "FlashSprite", "#ffd890", sprite="MuzzleFlash", additive=True),
        "flame": effect_material(m + "Flame", "#ff7a1a", emission=[1.0, 0.4, 0.05, 1]),
        "smoke": effect_material(m + "Smoke", "#9a968e", sprite="SmokePuff"),
        "dust": effect_material(m + "Dust", "#b8a992", sprite="SmokePuff"),
        "chip": effect_material(m + "Chip", "#a9a294", transparent=False),
        "spark": effect_material(m + "Spark", "#ffe3a0", sprite="Spark", additive=True),
        "hole": effect_material(m + "BulletHole", "#1a1714", lit=True, transparent=False),
        "scorch": effect_material(m + "Scorch", "#231a14", lit=True, transparent=False),
        "brass": material(m + "Brass", "#c8a03c"),
        "shell": material(m + "ShellRed", "#b3261e"),
        "fletch": material(m + "Fletching", "#c23b22"),
    }
    flash_core = lambda scale: mesh("Core", "Sphere", fx["flash"], (0, 0, 0.03), scale)
    made = {
        "MuzzleFlash": effect(e + "MuzzleFlash", [
            flash_core((0.09, 0.09, 0.16)),
            particles("Flash", fx["flash_sprite"], 2, 0.2, 0.32, 0.07, [1, 0.9, 0.65, 1], cone=5),
            particles("Sparks", fx["spark"], 14, 6, 0.055, 0.12, [1, 0.85, 0.5, 1], cone=18),
            particles("Smoke", fx["smoke"], 6, 0.8, 0.18, 0.45, [0.7, 0.7, 0.7, 0.5], cone=30)]),
        "MuzzleFlashSmall": effect(e + "MuzzleFlashSmall", [
            flash_core((0.05, 0.05, 0.09)),
            particles("Sparks", fx["spark"], 5, 5, 0.04, 0.08, [1, 0.85, 0.5, 1], cone=12)]),
        "FlameBurst": effect(e + "FlameBurst", [
            flash_core((0.07, 0.07, 0.12)),
            particles("Flame", fx["flame"], 24, 4, 0.06, 0.3, [1, 0.5, 0.1, 1], cone=14),
            particles("Embers", fx["spark"], 8, 2, 0.044, 0.5, [1, 0.7, 0.3, 1], cone=35, gravity=0.3)]),
        "MuzzleSmoke": effect(e + "MuzzleSmoke", [
            flash_core((0.1, 0.1, 0.12)),
            particles("Smoke", fx["smoke"], 16, 1.5, 0.28, 0.7, [0.75, 0.75, 0.72, 0.6], cone=35)]),
        "ImpactDefault": effect(e + "ImpactDefault", components=[TIME_FX], children=[
            decal(fx["hole"], 0.05),
            particles("Dust", fx["dust"], 10, 2.2, 0.12, 0.45, [0.8, 0.75, 0.65, 0.8], cone=35, gravity=0.6),
            particles("Sparks", fx["spark"], 6, 5, 0.033, 0.15, [1, 0.85, 0.5, 1], cone=40, gravity=1.0)]),
        # Plaster and concrete: a thicker cloud of dust and a few chips.
        "ImpactConcrete": effect(e + "ImpactConcrete", components=[TIME_FX], children=[
            decal(fx["hole"], 0.06),
            particles("Dust", fx["dust"], 18, 1.6, 0.2, 0.8, [0.85, 0.82, 0.75, 0.7], cone=45, gravity=0.2),
            particles("Chips", fx["chip"], 6, 4, 0.03, 0.5, [0.7, 0.68, 0.62, 1], cone=40, gravity=1.5)]),
        "ImpactScorch": effect(e + "ImpactScorch", components=[TIME_FX], children=[
            decal(fx["scorch"], 0.09),
            particles("Flame", fx["flame"], 12, 1.5, 0.07, 0.4, [1, 0.5, 0.1, 1], cone=30),
            particles("Smoke", fx["smoke"], 6, 0.7, 0.2, 0.8, [0.5, 0.5, 0.5, 0.5], cone=20)]),
        "ImpactBlast": effect(e + "ImpactBlast", components=[TIME_FX], children=[
            decal(fx["scorch"], 0.22),
            particles("Fire", fx["flame"], 30, 4, 0.16, 0.35, [1, 0.55, 0.15, 1], cone=70),
            particles("Smoke", fx["smoke"], 18, 1.6, 0.5, 1.0, [0.45, 0.45, 0.45, 0.6], cone=60)]),
        "Shell": casing(e + "Shell", fx["shell"], (0.022, 0.035, 0.022)),
        "Case": casing(e + "Case", fx["brass"], (0.01, 0.02, 0.01)),
    }
    made["fx"] = fx
    made["Bolt"] = bolt(mats, fx)
    made["HandsFire"] = hands_fire(m, e)
    # A bolt that hits a wall stays in it, turned along the shot.
    made["ImpactBolt"] = effect(e + "ImpactBolt", components=[TIME_FX], children=[
        decal(fx["hole"], 0.02),
        particles("Splinters", fx["dust"], 6, 1.8, 0.03, 0.35, [0.7, 0.6, 0.45, 1], cone=40, gravity=0.8),
        node("CrossbowArrow", children=[
            mesh("Shaft", "Cylinder", mats["wood"], (0, 0, -0.18), (0.012, 0.2, 0.012), rotation=(90, 0, 0)),
            mesh("Fletching", "Cube", fx["fletch"], (0, 0, -0.34), (0.05, 0.004, 0.06))])])
    return made


def hands_fire(m, e):
    """The mesh-fire effect of the hands: small additive flames from the mesh's vertices,
    yellow turning red as they rise and fade; they move with the hands rather than trail behind."""
    mat = m + "HandsFire"
    # The flame sprite is written by make_enemies.py (the enemies' flames use it too).
    write(mat, asset("Engine.Material", {"Color": [1, 1, 1, 1], "Texture": "Resources/Enemies/Effects/Flame.png",
                                         "Lit": False, "Transparent": True, "Additive": True, "DoubleSided": True}))
    flames = {"type": "Engine.ParticleSystem", "fields": {
        "Duration": 1, "Looping": True, "PlayOnAwake": True, "StartLifetime": 0.3, "StartSpeed": 0.08,
        "StartSize": 0.055, "StartColor": [1, 0.8, 0.2, 0.9], "ColorOverLifetime": True,
        "EndColor": [0.85, 0.1, 0.02, 0.2], "GravityModifier": -0.05, "ConeAngle": 30, "RateOverTime": 110,
        "MaxParticles": 50, "Material": mat, "LocalSpace": True}}
    return effect(e + "HandsFire", [], components=[{"type": "Classes.Impl.Presentation.MeshFireEffect"}, flames])


def bullet_impacts(effects):
    """The impact effect player: the default effect and the weapons with effects of their own."""
    def by_weapon(kind, fx):
        return {"FXTemplate": {"asset": effects[fx]}, "LayerMask": -1, "FilterWeaponType": True, "WeaponType": kind}
    write(COMMON + "/BulletImpacts", {"object": node("BulletImpacts", components=[
        {"type": "Classes.Impl.Presentation.BulletImpacts", "fields": {
            "DefaultFX": {"asset": effects["ImpactDefault"]},
            "FXFilters": [by_weapon("Crossbow", "ImpactBolt"), by_weapon("FirePistol", "ImpactScorch"),
                          by_weapon("GrenadeGun", "ImpactBlast")]}}])})


def rig_positions(*frames):
    """Rig position keys from offsets (t, dx, dy, dz) to the gun's place."""
    ax, ay, az = GUN_ANCHOR
    return keys(*[(t, ax + x, ay + y, az + z) for t, x, y, z in frames])


def weapon_clips():
    c = COMMON + "/Clips/"
    rest = (0, 0, 0)
    idle = clip(c + "Idle", "Idle", 3.0, True, {"Rig": {
        "Position": rig_positions((0, 0, 0, 0), (1.5, 0.002, -0.006, 0), (3.0, 0, 0, 0)),
        "Rotation": keys((0, 0, 0, 0), (1.5, 0.6, 0.3, 0), (3.0, 0, 0, 0))}})
    hide = clip(c + "Hide", "Hide", 0.4, False, {"Rig": {
        "Position": rig_positions((0,) + rest, (0.4, 0.05, -0.5, -0.1)),
        "Rotation": keys((0, 0, 0, 0), (0.4, 40, 0, -15))}})
    show = clip(c + "Show", "Show", 0.4, False, {"Rig": {
        "Position": rig_positions((0, 0.05, -0.5, -0.1), (0.4,) + rest),
        "Rotation": keys((0, 40, 0, -15), (0.4, 0, 0, 0))}})
    inspect = clip(c + "Inspect", "Inspect", 2.4, False, {"Rig": {
        "Position": rig_positions((0, 0, 0, 0), (0.5, -0.1, 0.06, 0.02), (1.9, -0.1, 0.06, 0.02), (2.4, 0, 0, 0)),
        "Rotation": keys((0, 0, 0, 0), (0.5, -6, -32, 24), (1.2, -10, -38, 14), (1.9, -6, -32, 24),
                         (2.4, 0, 0, 0))}})
    write(COMMON + "/States/Inspect", asset("WeaponInspectAnimatorState", {}))
    return {"Idle": idle, "Hide": hide, "Show": show, "Inspect": inspect}


def weapon_fire_clip(kind):
    kick = {"Shotgun": (0.09, -12), "AssaultRifle03": (0.03, -3), "Crossbow": (0.04, -5), "FirePistol": (0.05, -9),
            "GrenadeGun": (0.08, -10)}[kind]
    length = {"AssaultRifle03": 0.12, "Shotgun": 0.8}.get(kind, 0.35)
    back, pitch = kick
    curves = {"Rig": {
        "Position": rig_positions((0, 0, 0, 0), (0.03, 0, 0.01, -back), (min(0.25, length * 0.8), 0, 0, 0),
                                  (length, 0, 0, 0)),
        "Rotation": keys((0, 0, 0, 0), (0.03, pitch, 0, 0), (min(0.25, length * 0.8), 0, 0, 0), (length, 0, 0, 0))}}
    if kind == "Shotgun":  # rack the pump: the fore-end bone and the grip on it
        pump = {"Position": keys((0, 0, -0.015, 0.2), (0.3, 0, -0.015, 0.2), (0.45, 0, -0.015, 0.1),
                                 (0.62, 0, -0.015, 0.2))}
        base = f"Rig/Model/{SHOTGUN_BASE}"
        curves[f"{base}/{SHOTGUN_FORE_END}"] = pump
        curves[f"{base}/Group001/Grip"] = pump
        curves["Rig/Hands/LeftHand"] = {"Position": keys((0, 0, -0.045, 0.22), (0.3, 0, -0.045, 0.22),
                                                         (0.45, 0, -0.045, 0.12), (0.62, 0, -0.045, 0.22))}
    if kind == "Crossbow":  # the bolt is gone after the shot, then loaded again
        curves["Rig/Model/P_Body/Bolt"] = {"Scale": keys((0, 1, 1, 1), (0.02, 0, 0, 0), (0.25, 0, 0, 0), (0.35, 1, 1, 1))}
    return clip(f"{WEAPONS}/{kind}/Fire", "Fire", length, False, curves)


def weapon_controller(kind, common):
    fire = weapon_fire_clip(kind)
    states = [
        state("Idle", common["Idle"], [transition("Inspect", [trigger("Inspect")], duration=0.15)]),
        state("Fire", fire, [transition("Idle", exit_time=1.0, duration=0.05)], SpeedParameter="FireSpeed"),
        state("Show", common["Show"], [transition("Idle", exit_time=1.0, duration=0.05)], SpeedParameter="ShowSpeed"),
        state("Hide", common["Hide"]),
        state("Inspect", common["Inspect"], [transition("Idle", exit_time=1.0, duration=0.15)],
              [COMMON + "/States/Inspect"]),
    ]
    any_state = [transition("Show", [trigger("Show")], duration=0), transition("Hide", [trigger("Hide")], duration=0)]
    # The trigger parameters come first and in this order: inspect, show, hide.
    params = [parameter("Inspect", "Trigger"), parameter("Show", "Trigger"), parameter("Hide", "Trigger"),
              parameter("FireSpeed", "Float", DefaultFloat=1.0), parameter("ShowSpeed", "Float", DefaultFloat=1.0)]
    controller(f"{WEAPONS}/{kind}/Controller", params,
               [{"Name": "Base", "DefaultState": "Idle", "States": states, "AnyState": any_state}])


# ==== the player's kicking leg ===============================================================

LEG = "Player/KickLeg"


def kick_leg():
    m = LEG + "/Materials/"
    trousers = material(m + "Trousers", "#3b3f46")
    boot = material(m + "Boot", "#1f1b18")
    sole = material(m + "Sole", "#5a4a3a")
    leg = node("Leg", active=False, children=[
        node("Hip", (0.3, -0.62, -0.15), children=[
            mesh("Thigh", "Capsule", trousers, (0, -0.21, 0), (0.16, 0.24, 0.16)),
            node("Knee", (0, -0.44, 0), children=[
                mesh("Shin", "Capsule", trousers, (0, -0.2, 0), (0.13, 0.22, 0.13)),
                node("Foot", (0, -0.42, 0), children=[
                    mesh("Boot", "Cube", boot, (0, -0.02, 0.06), (0.13, 0.12, 0.3)),
                    mesh("Sole", "Cube", sole, (0, -0.085, 0.06), (0.14, 0.025, 0.31)),
                    mesh("Heel", "Cube", sole, (0, -0.06, -0.08), (0.135, 0.06, 0.05)),
                    mesh("Laces", "Cube", sole, (0, 0.045, 0.1), (0.06, 0.01, 0.12)),
                    mesh("Toe", "Sphere", boot, (0, -0.025, 0.2), (0.13, 0.11, 0.12)),
                    mesh("Ankle", "Cylinder", boot, (0, 0.05, 0), (0.13, 0.06, 0.13))])])])])
    # The avatar names the foot the kick is resolved around.
    write(LEG + "/Avatar", asset("Engine.Avatar", {"Bones": [
        {"Bone": "LeftUpperLeg", "Path": "Leg/Hip"}, {"Bone": "LeftLowerLeg", "Path": "Leg/Hip/Knee"},
        {"Bone": "LeftFoot", "Path": "Leg/Hip/Knee/Foot"}]}))
    root = node("KickLeg", components=[{"type": "Engine.Animator", "fields": {
        "Controller": LEG + "/Controller", "Avatar": LEG + "/Avatar"}}], children=[leg])
    write(LEG + "/KickLeg", {"object": root})
    c = LEG + "/Clips/"
    idle = clip(c + "Idle", "Idle", 1.0, True, {"Leg/Hip": {"Rotation": keys((0, 0, 0, 0))},
                                                  "Leg/Hip/Knee": {"Rotation": keys((0, 0, 0, 0))}})
    kick = clip(c + "Kick", "Kick", 0.6, False, {
        "Leg/Hip": {"Rotation": keys((0, 0, 0, 0), (0.08, 15, 0, 0), (0.18, -100, -28, 0), (0.3, -97, -28, 0),
                                     (0.55, -10, 0, 0), (0.6, 0, 0, 0)),
                    "Position": keys((0, 0.3, -0.62, -0.15), (0.18, 0.34, -0.45, -0.1), (0.3, 0.34, -0.45, -0.1),
                                     (0.6, 0.3, -0.62, -0.15))},
        "Leg/Hip/Knee": {"Rotation": keys((0, 0, 0, 0), (0.08, 100, 0, 0), (0.18, 0, 0, 0), (0.3, 5, 0, 0),
                                          (0.45, 70, 0, 0), (0.6, 0, 0, 0))},
        "Leg/Hip/Knee/Foot": {"Rotation": keys((0, 0, 0, 0), (0.18, -25, 0, 0), (0.3, -25, 0, 0), (0.6, 0, 0, 0))},
    }, events=[event(0.18, "OnKickHit"), event(0.58, "OnKickCompleted")])
    controller(LEG + "/Controller", [], [{"Name": "Base", "States": [
        state("Idle", idle), state("Kick", kick, [transition("Idle", exit_time=1.0, duration=0.05)])]}])


# ---- set pieces: explosions, barrels, loose objects, glass --------------------------------------

PROPS = "Props"
EXPLOSION = "Effects/Explosion"
LAYER_DEFAULT = 0
BLAST_BLOCKERS = BLOCKING_LAYERS


def explosion_effect(fx):
    """The blast of barrels and bombs: a fireball, flames, sparks and smoke, the boom with a
    camera shake; it kills within 4 units unless a wall or a door is in the way."""
    root = node("Explosion", id="explosion", components=[
        {"type": "Classes.Impl.Gameplay.Explosion", "fields": {
            "Radius": 4, "Lifetime": 3, "BlockingLayers": BLAST_BLOCKERS, "PushForce": 4, "PushUplift": 1,
            "Feedbacks": {"ref": "explosion", "type": "FeedbackPlayer"}}},
        {"type": "Engine.AudioSource", "fields": {"Clip": {"asset": "Sounds/Explosion"}, "PlayOnAwake": False}},
        {"type": "Engine.FeedbackPlayer", "fields": {"Audio": {"ref": "explosion", "type": "AudioSource"},
                                                      "ShakeAmplitude": 0.8, "ShakeFrequency": 12,
                                                      "ShakeDuration": 0.35, "HapticDuration": 0.3,
                                                      "HapticStrength": 1}}],
        children=[
            mesh("Fireball", "Sphere", fx["flash"], (0, 0.2, 0), (1.2, 1.0, 1.2)),
            particles("Fire", fx["flame"], 60, 6, 0.5, 0.6, [1, 0.55, 0.15, 1], cone=80),
            particles("Sparks", fx["spark"], 30, 11, 0.132, 0.5, [1, 0.85, 0.5, 1], cone=85, gravity=1.0),
            particles("Smoke", fx["smoke"], 30, 2.2, 1.8, 2.2, [0.3, 0.3, 0.3, 0.7], cone=60, gravity=-0.1)])
    root["layer"] = LAYER_IGNORE_RAYCAST
    write(EXPLOSION, {"object": root})
    return EXPLOSION


def explosive_barrel():
    """A red barrel with a white band: shot, it explodes at its middle; kicked, it flies."""
    red = material(PROPS + "/Materials/BarrelRed", "#b3221a")
    band = material(PROPS + "/Materials/BarrelBand", "#e8e4da")
    root = node("ExplosiveBarrel", id="barrel", components=[
        {"type": "Classes.Impl.Gameplay.ExplosiveBarrel", "fields": {
            "Model": {"ref": "barrel/Model"}, "ExplosionTemplate": {"ref": "barrel/Explosion"},
            "ExplosionAnchor": {"ref": "barrel/Anchor", "type": "Transform"},
            "KickForwardForce": 18, "KickUpForce": 16}},
        {"type": "Engine.Rigidbody", "fields": {"mass": 4}},
        {"type": "Engine.CapsuleCollider", "fields": {"center": [0, 0.6, 0], "radius": 0.35, "height": 1.2}}],
        children=[
            node("Model", children=[
                mesh("Drum", "Cylinder", red, (0, 0.6, 0), (0.7, 0.6, 0.7)),
                mesh("Band", "Cylinder", band, (0, 0.75, 0), (0.72, 0.08, 0.72))],
                components=[{"type": "Engine.Outline", "fields": {"OutlineColor": [1, 0.8, 0.1, 1], "OutlineWidth": 3}}]),
            node("Anchor", (0, 0.6, 0)),
            {"prefab": EXPLOSION, "name": "Explosion", "active": False}])
    write(PROPS + "/ExplosiveBarrel", {"object": root})


def loose_object():
    """A steel bin: a shot in slow motion flings it at whoever stands in its way."""
    steel = material(PROPS + "/Materials/BinSteel", "#7d858c")
    root = node("Bin", components=[
        {"type": "Classes.Impl.Gameplay.InteractiveObject", "fields": {"OnlyInSlowMo": True}},
        {"type": "Engine.Rigidbody", "fields": {"mass": 2, "drag": 0.1}},
        {"type": "Engine.BoxCollider", "fields": {"center": [0, 0.4, 0], "size": [0.5, 0.8, 0.5]}}],
        children=[mesh("Body", "Cylinder", steel, (0, 0.4, 0), (0.5, 0.4, 0.5)),
                  mesh("Lid", "Cylinder", steel, (0, 0.82, 0), (0.54, 0.03, 0.54))])
    write(PROPS + "/Bin", {"object": root})


def glass_pane():
    """A pane of glass (a unit cube the map scales) that shatters as the player walks through."""
    glass = effect_material(PROPS + "/Materials/Glass", [0.7, 0.85, 0.95, 0.35], lit=True)
    root = node("GlassPane", id="glass", components=[
        {"type": "Engine.MeshRenderer", "fields": {"Primitive": "Cube", "Material": glass}},
        {"type": "Engine.BoxCollider"},
        {"type": "Classes.Impl.Presentation.GlassShatter", "fields": {"Columns": 4, "Rows": 4, "Speed": 3.5}},
        {"type": "Classes.Impl.Gameplay.Glass", "fields": {"Feedbacks": {"ref": "glass", "type": "FeedbackPlayer"}}},
        {"type": "Engine.AudioSource", "fields": {"Clip": {"asset": "Sounds/Glass_Break"}, "PlayOnAwake": False}},
        {"type": "Engine.FeedbackPlayer", "fields": {"Audio": {"ref": "glass", "type": "AudioSource"}}}])
    root["layer"] = LAYER_DEFAULT
    write(PROPS + "/GlassPane", {"object": root})


def rocket(fx):
    """A white rocket on fins: used, it lifts off on a flame with a trail of smoke (both only while
    it flies), faster while the game runs slowed so that the slow motion still shows it climb."""
    white = material(PROPS + "/Materials/RocketWhite", "#e9e6df")
    red = material(PROPS + "/Materials/RocketRed", "#c0281c")
    glow = effect_material(PROPS + "/Materials/RocketExhaust", "#ffb347", emission=[1.0, 0.6, 0.15, 1])
    flame = {"Looping": True, "Duration": 1, "RateOverTime": 60, "Bursts": []}
    root = node("Rocket", id="rocket", components=[
        {"type": "Classes.Impl.Gameplay.Rocket", "fields": {
            "Speed": 3, "SpeedMlpByTimeScale": {"Keys": [[0.1, 4.0], [1.0, 1.0]]},
            "RocketRenderer": {"ref": "rocket/Exhaust", "type": "MeshRenderer"},
            "RocketFXRenderer": {"ref": "rocket/Flame"}}}],
        children=[
            mesh("Body", "Cylinder", white, (0, 2.0, 0), (0.6, 1.3, 0.6)),
            mesh("Nose", "Sphere", red, (0, 3.35, 0), (0.6, 0.9, 0.6)),
            mesh("FinLeft", "Cube", red, (-0.4, 0.9, 0), (0.25, 0.9, 0.06)),
            mesh("FinRight", "Cube", red, (0.4, 0.9, 0), (0.25, 0.9, 0.06)),
            mesh("FinBack", "Cube", red, (0, 0.9, -0.4), (0.06, 0.9, 0.25)),
            mesh("Exhaust", "Cylinder", glow, (0, 0.55, 0), (0.42, 0.12, 0.42)),
            node("Flame", (0, 0.45, 0), rotation=(90, 0, 0), active=False, children=[
                particles("Fire", fx["flame"], 60, 6, 0.35, 0.4, [1, 0.6, 0.15, 1], cone=12),
                particles("Smoke", fx["smoke"], 40, 3, 0.8, 1.6, [0.8, 0.8, 0.78, 0.6], cone=25)])])
    for part in root["children"][-1]["children"]:
        part["components"][0]["fields"] |= flame
    write(PROPS + "/Rocket", {"object": root})


def mine_cart():
    """A cart on a track: used, it rolls along its spline (the map gives the points)."""
    rust = material(PROPS + "/Materials/CartRust", "#7a4a2a")
    iron = material(PROPS + "/Materials/CartIron", "#3b3d40")
    root = node("Cart", components=[
        {"type": "Classes.Impl.Gameplay.SplineFollower", "fields": {"Speed": 2.5}},
        {"type": "Engine.Rigidbody", "fields": {"mass": 200, "isKinematic": True, "useGravity": False}},
        {"type": "Engine.BoxCollider", "fields": {"center": [0, 0.55, 0], "size": [1.0, 0.8, 1.6]}},
        {"type": "Classes.Impl.Gameplay.Vehicle"}],
        children=[
            mesh("Tub", "Cube", rust, (0, 0.6, 0), (1.0, 0.7, 1.6)),
            mesh("Rim", "Cube", iron, (0, 0.97, 0), (1.06, 0.06, 1.66)),
            mesh("WheelFrontLeft", "Cylinder", iron, (-0.5, 0.18, 0.5), (0.36, 0.05, 0.36), rotation=(0, 0, 90)),
            mesh("WheelFrontRight", "Cylinder", iron, (0.5, 0.18, 0.5), (0.36, 0.05, 0.36), rotation=(0, 0, 90)),
            mesh("WheelBackLeft", "Cylinder", iron, (-0.5, 0.18, -0.5), (0.36, 0.05, 0.36), rotation=(0, 0, 90)),
            mesh("WheelBackRight", "Cylinder", iron, (0.5, 0.18, -0.5), (0.36, 0.05, 0.36), rotation=(0, 0, 90))])
    write(PROPS + "/Cart", {"object": root})


def flung_crate():
    """A wooden crate resting on a shelf: used, it is thrown off along its anchor with a thud."""
    wood = material(PROPS + "/Materials/CrateWood", "#9a6b3c")
    root = node("Crate", id="crate", components=[
        {"type": "Classes.Impl.Gameplay.PhysicalizeUsable", "fields": {
            "ForceAnchor": {"ref": "crate/Anchor", "type": "Transform"}, "Force": 5, "ForceMode": "VelocityChange"}},
        {"type": "Engine.Rigidbody", "fields": {"mass": 3, "isKinematic": True}},
        {"type": "Engine.BoxCollider", "fields": {"center": [0, 0.3, 0], "size": [0.6, 0.6, 0.6]}},
        {"type": "Engine.AudioSource", "fields": {"Clip": {"asset": "Sounds/Door_Kick"}, "PlayOnAwake": False,
                                                 "Volume": 0.6}},
        {"type": "Engine.FeedbackPlayer", "fields": {"Audio": {"ref": "crate", "type": "AudioSource"}}}],
        children=[mesh("Box", "Cube", wood, (0, 0.3, 0), (0.6, 0.6, 0.6)),
                  node("Anchor", (0, 0.45, 0))])
    write(PROPS + "/Crate", {"object": root})


def set_pieces(effects_fx):
    explosion_effect(effects_fx)
    explosive_barrel()
    loose_object()
    glass_pane()
    rocket(effects_fx)
    mine_cart()
    flung_crate()


def main():
    mats = soldier_materials()
    soldier_prefab(mats)
    soldier_avatar()
    clips = soldier_clips()
    soldier_controllers(clips)
    executions(clips)
    wmats = weapon_materials()
    common = weapon_clips()
    effects = weapon_effects(wmats)
    bullet_impacts(effects)
    for kind in WEAPON_KINDS:
        weapon_prefab(kind, wmats, effects)
        weapon_controller(kind, common)
        weapon_icon(kind)
    kick_leg()
    set_pieces(effects["fx"])
    weapon_pickup_prefab(wmats)
    print(f"wrote {len(written)} files under {os.path.normpath(ROOT)}")


if __name__ == "__main__":
    main()
