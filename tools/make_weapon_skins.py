#!/usr/bin/env python3
"""Writes the weapon skins under content/Resources/Skins:

  Skins/Weapons/<Type>/<Name>   one skin asset per skin of each weapon (the list is
                                WEAPON_SKIN_NAMES in gen_anim_content.py, default look first)
  Skins/Materials/              the materials of plain skins and of the replacement models
  Skins/Lights/                 the weapon lights of skins that bring their own
  Skins/Custom/...              the replacement models, each at the resource path its reskin
                                behaviour mounts from, built in the space of the weapon part it is
                                mounted under (the models of gen_anim_content.py)

Low-poly and each recognisably different: voxel guns made of grid-aligned blocks in two
alternating shades, a toy-like zapper and launcher, a sci-fi blaster, a cartoon shark pistol,
a power-tool nail gun and a triple-barrelled derringer.

Run from anywhere: python3 tools/make_weapon_skins.py. Only the standard library is used.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_anim_content as g  # noqa: E402  (shares its writers and the weapons' part names)

SKINS = "Skins"
MATS = SKINS + "/Materials/"


def materials():
    m = lambda name, color, emission=None: g.material(MATS + name, color, emission)
    return {
        "gold": m("Gold", "#e8b830", emission=[0.25, 0.17, 0.02, 1]),
        "candy": m("Candy", "#ff6fb5"),
        "candy_blue": m("CandyBlue", "#49c6ff"),
        "vox_grey_a": m("VoxelGreyA", "#5b6068"), "vox_grey_b": m("VoxelGreyB", "#6d737c"),
        "vox_wood_a": m("VoxelWoodA", "#8a5a2b"), "vox_wood_b": m("VoxelWoodB", "#9c6a36"),
        "vox_green_a": m("VoxelGreenA", "#3f8f3a"), "vox_green_b": m("VoxelGreenB", "#52a64a"),
        "vox_blue_a": m("VoxelBlueA", "#3a62b8"), "vox_blue_b": m("VoxelBlueB", "#4d78d0"),
        "vox_red": m("VoxelRed", "#d23a2a", emission=[0.3, 0.05, 0.03, 1]),
        "toy_grey": m("ToyGrey", "#a9acb2"), "toy_dark": m("ToyDark", "#3a3d44"),
        "toy_orange": m("ToyOrange", "#ff8a1e"), "toy_yellow": m("ToyYellow", "#ffd21e"),
        "toy_green": m("ToyGreen", "#4fd45a"), "toy_red": m("ToyRed", "#ff3b3b"),
        "white": m("BlasterWhite", "#eef1f4"), "glow_blue": m("BlasterGlow", "#5ad2ff", emission=[0.2, 0.7, 1.0, 1]),
        "brass": m("Brass", "#c59a45"), "ivory": m("Ivory", "#efe6cf"),
        "shark": m("SharkPink", "#ff4fa3"), "shark_belly": m("SharkBelly", "#ffd3e8"),
        "black": m("Black", "#111215"), "teeth": m("Teeth", "#ffffff"),
        "tool_yellow": m("ToolYellow", "#f3c016"), "tool_black": m("ToolBlack", "#25262a"),
        "nail": m("NailSteel", "#b9bec6"),
    }


# ---- voxels -----------------------------------------------------------------------------------


def voxels(name, boxes, unit, shades, to_model=lambda p: p, swap_yz=False):
    """A node of grid-aligned cubes: each box (x0, x1, y0, y1, z0, z1, shade pair) in voxel
    units is cut into unit steps along its longest side, alternating the two shades."""
    children = []
    for x0, x1, y0, y1, z0, z1, pair in boxes:
        spans = [(x0, x1), (y0, y1), (z0, z1)]
        axis = max(range(3), key=lambda a: spans[a][1] - spans[a][0])
        lo, hi = spans[axis]
        for k, start in enumerate(range(lo, hi)):
            cut = list(spans)
            cut[axis] = (start, start + 1)
            centre = [(a + b) / 2 * unit for a, b in cut]
            size = [(b - a) * unit for a, b in cut]
            if swap_yz:  # the model is mounted turned 90 degrees about x
                size = [size[0], size[2], size[1]]
            children.append(g.mesh(f"Voxel{len(children)}", "Cube", shades[pair][k % len(shades[pair])],
                                   to_model(centre), size))
    return g.node(name, children=children)


def shotgun_mount_space(p):
    """A point of the shotgun's model into the voxel shotgun's own space: the model is mounted
    at (0, -0.067, 0.0775) turned 90 degrees about x, so its y runs along the barrel and its z
    points down."""
    x, y, z = p[0], p[1] + 0.067, p[2] - 0.0775
    return (x, z, -y)


def voxel_shotgun(m):
    u = 0.02
    shades = {"metal": [m["vox_grey_a"], m["vox_grey_b"]], "wood": [m["vox_wood_a"], m["vox_wood_b"]]}
    body = voxels("Body", [
        (-1, 1, 0, 2, 1, 20, "metal"),       # barrel
        (-1, 1, -2, 1, -5, 2, "metal"),      # receiver
        (-1, 1, -4, -2, -4, -3, "metal"),    # trigger
        (-1, 1, -3, 1, -13, -5, "wood"),     # stock
    ], u, shades, shotgun_mount_space, swap_yz=True)
    pump = voxels("voxgun_part", [(-2, 2, -3, -1, 7, 13, "wood")], u, shades, shotgun_mount_space, swap_yz=True)
    g.write(SKINS + "/Custom/Voxel_shotgun/VoxelShotgun", {"object": g.node("VoxelShotgun", children=[body, pump])})


def triple_shotgun(m):
    barrels = [g.mesh(f"Barrel{i}", "Cylinder", m["black"], (dx, dy, 0.2), (0.028, 0.2, 0.028), rotation=(90, 0, 0))
               for i, (dx, dy) in enumerate([(-0.02, 0.035), (0.02, 0.035), (0.0, 0.0)])]
    frame = [
        g.mesh("Frame", "Cube", m["brass"], (0, 0.01, 0.0), (0.075, 0.07, 0.14)),
        g.mesh("Hammer", "Cube", m["brass"], (0, 0.05, -0.06), (0.015, 0.03, 0.02), rotation=(-25, 0, 0)),
        g.mesh("Grip", "Cube", m["ivory"], (0, -0.05, -0.12), (0.045, 0.11, 0.06), rotation=(-30, 0, 0)),
        g.mesh("Band", "Cube", m["brass"], (0, 0.018, 0.38), (0.07, 0.07, 0.02)),
    ]
    # The brass fore-end racks with the pump.
    kbz = g.node("KBZ", g.SHOTGUN_PUMP, children=[
        g.mesh("ForeEnd", "Cube", m["brass"], (0, -0.01, 0), (0.08, 0.035, 0.1))])
    g.write(SKINS + "/Custom/Triple_derringer/TripleShotgun",
            {"object": g.node("TripleShotgun", children=barrels + frame + [kbz])})


def nes_gun(m):
    parts = [
        g.mesh("Body", "Cube", m["toy_grey"], (0, 0.03, 0.04), (0.055, 0.065, 0.2)),
        g.mesh("Barrel", "Cylinder", m["toy_grey"], (0, 0.035, 0.19), (0.04, 0.06, 0.04), rotation=(90, 0, 0)),
        g.mesh("Tip", "Cylinder", m["toy_orange"], (0, 0.035, 0.255), (0.046, 0.012, 0.046), rotation=(90, 0, 0)),
        g.mesh("Stripe", "Cube", m["toy_dark"], (0, 0.064, 0.04), (0.057, 0.006, 0.2)),
        g.mesh("Grip", "Cube", m["toy_dark"], (0, -0.05, -0.03), (0.045, 0.12, 0.055), rotation=(-18, 0, 0)),
        g.mesh("Trigger", "Cube", m["toy_orange"], (0, -0.02, 0.02), (0.012, 0.035, 0.015)),
    ]
    g.write(SKINS + "/Custom/nes_gun/NesGun", {"object": g.node("NesGun", children=parts)})


def blaster(m):
    parts = [
        g.mesh("Body", "Capsule", m["white"], (0, 0.035, 0.05), (0.06, 0.13, 0.07), rotation=(90, 0, 0)),
        g.mesh("Emitter", "Sphere", m["glow_blue"], (0, 0.035, 0.2), (0.045, 0.045, 0.045)),
    ] + [g.mesh(f"Coil{i}", "Cylinder", m["glow_blue"], (0, 0.035, 0.0 + 0.05 * i), (0.07, 0.008, 0.075),
                rotation=(90, 0, 0)) for i in range(3)] + [
        g.mesh("Fin", "Cube", m["white"], (0, 0.085, -0.01), (0.01, 0.04, 0.09)),
        g.mesh("Grip", "Cube", m["white"], (0, -0.05, -0.03), (0.04, 0.11, 0.05), rotation=(-15, 0, 0)),
    ]
    g.write(SKINS + "/Custom/blaster/Blaster1", {"object": g.node("Blaster1", children=parts)})


def jinx_pistol(m):
    teeth = [g.mesh(f"Tooth{i}", "Cube", m["teeth"], (-0.025 + 0.0125 * i, 0.012, 0.2), (0.008, 0.014, 0.008),
                    rotation=(0, 0, 45)) for i in range(5)]
    parts = [
        g.mesh("Body", "Sphere", m["shark"], (0, 0.035, 0.07), (0.09, 0.08, 0.26)),
        g.mesh("Belly", "Sphere", m["shark_belly"], (0, 0.018, 0.08), (0.07, 0.05, 0.22)),
        g.mesh("Mouth", "Cube", m["black"], (0, 0.02, 0.19), (0.06, 0.02, 0.02)),
        g.mesh("EyeLeft", "Sphere", m["black"], (-0.04, 0.06, 0.14), (0.018, 0.018, 0.018)),
        g.mesh("EyeRight", "Sphere", m["black"], (0.04, 0.06, 0.14), (0.018, 0.018, 0.018)),
        g.mesh("Fin", "Cube", m["shark"], (0, 0.09, 0.04), (0.01, 0.05, 0.06), rotation=(-30, 0, 0)),
        g.mesh("Tail", "Cube", m["shark"], (0, 0.05, -0.08), (0.01, 0.07, 0.04), rotation=(20, 0, 0)),
        g.mesh("Grip", "Cube", m["black"], (0, -0.05, -0.02), (0.04, 0.11, 0.05), rotation=(-15, 0, 0)),
    ] + teeth
    g.write(SKINS + "/Custom/jinx_pistole/JinxPistol", {"object": g.node("JinxPistol", children=parts)})


def nail_gun(m):
    parts = [
        g.mesh("Body", "Cube", m["tool_yellow"], (0, 0.04, 0.03), (0.06, 0.08, 0.19)),
        g.mesh("Nose", "Cube", m["tool_black"], (0, 0.01, 0.15), (0.035, 0.05, 0.06)),
        g.mesh("Magazine", "Cube", m["nail"], (0, -0.025, 0.08), (0.015, 0.02, 0.16), rotation=(-10, 0, 0)),
        g.mesh("Cap", "Cylinder", m["tool_black"], (0, 0.04, -0.075), (0.07, 0.015, 0.07), rotation=(90, 0, 0)),
        g.mesh("Grip", "Cube", m["tool_black"], (0, -0.05, -0.03), (0.045, 0.12, 0.05), rotation=(-15, 0, 0)),
        g.mesh("Battery", "Cube", m["tool_yellow"], (0, -0.115, -0.045), (0.055, 0.03, 0.08)),
    ]
    g.write(SKINS + "/Custom/nail_gun/NailGun", {"object": g.node("NailGun", children=parts)})


def voxel_pistol(m):
    shades = {"body": [m["vox_blue_a"], m["vox_blue_b"]], "grip": [m["vox_grey_a"], m["vox_grey_b"]],
              "tip": [m["vox_red"]]}
    model = voxels("VoxelPistol", [
        (-1, 1, 0, 2, -2, 8, "body"),
        (-1, 1, 2, 3, -1, 3, "body"),
        (-1, 1, 0, 2, 8, 9, "tip"),
        (-1, 1, -5, 0, -3, -1, "grip"),
    ], 0.025, shades)
    g.write(SKINS + "/Custom/voxel_pistol/VoxelPistol", {"object": model})


def voxel_rifle(m):
    shades = {"body": [m["vox_green_a"], m["vox_green_b"]], "metal": [m["vox_grey_a"], m["vox_grey_b"]],
              "tip": [m["vox_red"]]}
    model = voxels("VoxelRifle", [
        (-1, 1, -1, 2, -6, 6, "body"),      # receiver
        (-1, 1, 0, 1, 6, 16, "metal"),      # barrel
        (-1, 1, -6, -1, 0, 2, "metal"),     # magazine
        (-1, 1, -3, 1, -11, -6, "body"),    # stock
        (-1, 1, 2, 3, -2, 2, "metal"),      # sight
        (-1, 1, 2, 3, 2, 3, "tip"),
    ], 0.025, shades)
    g.write(SKINS + "/Custom/voxel_rifle/VoxelRifle", {"object": model})


VOXEL_CROSSBOW = SKINS + "/Custom/voxel_crossbow/"


def voxel_crossbow(m):
    shades = {"wood": [m["vox_wood_a"], m["vox_wood_b"]], "metal": [m["vox_grey_a"], m["vox_grey_b"]],
              "tip": [m["vox_red"]]}
    stock = voxels("Stock", [(-1, 1, -2, 1, -9, 9, "wood")], 0.02, shades)
    limbs = voxels("Limbs", [(-13, -1, 0, 1, 9, 11, "metal"), (1, 13, 0, 1, 9, 11, "metal")], 0.02, shades)
    bolt = g.node("Bolt", (0, 0.035, 0.15), children=[
        voxels("Shaft", [(0, 1, 0, 1, -5, 5, "wood"), (0, 1, 0, 1, 5, 7, "tip")], 0.02, shades, lambda p: (
            p[0] - 0.01, p[1] - 0.01, p[2]))])
    # The bolt leaves with the shot and is loaded again, as on the crossbow itself.
    fire = g.clip(VOXEL_CROSSBOW + "Fire", "Fire", 0.35, False, {"Bolt": {
        "Scale": g.keys((0, 1, 1, 1), (0.02, 0, 0, 0), (0.25, 0, 0, 0), (0.35, 1, 1, 1))}})
    idle = g.clip(VOXEL_CROSSBOW + "Idle", "Idle", 1.0, True, {"Bolt": {"Scale": g.keys((0, 1, 1, 1), (1, 1, 1, 1))}})
    g.controller(VOXEL_CROSSBOW + "Controller", [], [{"Name": "Base", "DefaultState": "Idle", "States": [
        g.state("Idle", idle), g.state("Fire", fire, [g.transition("Idle", exit_time=1.0, duration=0.05)])]}])
    root = g.node("VoxelCrossbow", components=[
        {"type": "Engine.Animator", "fields": {"Controller": VOXEL_CROSSBOW + "Controller"}}],
        children=[stock, limbs, bolt])
    g.write(VOXEL_CROSSBOW + "VoxelCrossbow", {"object": root})


def toy_launcher(m):
    parts = [
        g.mesh("Tube", "Cylinder", m["toy_green"], (0, 0.02, 0.12), (0.11, 0.16, 0.11), rotation=(90, 0, 0)),
        g.mesh("Ring", "Cylinder", m["toy_yellow"], (0, 0.02, 0.28), (0.13, 0.02, 0.13), rotation=(90, 0, 0)),
        g.mesh("Ball", "Sphere", m["toy_red"], (0, 0.02, 0.3), (0.08, 0.08, 0.08)),
        g.mesh("Handle", "Cube", m["toy_yellow"], (0, -0.06, -0.02), (0.045, 0.12, 0.05), rotation=(-15, 0, 0)),
        g.mesh("Back", "Sphere", m["toy_red"], (0, 0.02, -0.06), (0.1, 0.1, 0.1)),
    ]
    g.write(SKINS + "/Custom/toy_launcher/ToyLauncher", {"object": g.node("ToyLauncher", children=parts)})


# ---- skin assets ------------------------------------------------------------------------------

LIGHTS = SKINS + "/Lights/"


def lights():
    """A warm, stronger light for the gold skins."""
    g.write(LIGHTS + "Gold", {"object": g.node("GoldLight", rotation=(35, -20, 0), components=[
        {"type": "Engine.Light", "fields": {"Color": "#ffe2a8", "Intensity": 1.25}}])})
    return {"gold": LIGHTS + "Gold"}


def skin(kind, name, behaviour="Default", material=None, light=None, template=None, bone=None, default=False):
    fields = {"IsDefault": default, "ReskinBehaviour": behaviour}
    if material:
        fields["Material"] = {"asset": material}
    if light:
        fields["CustomLightTemplate"] = {"asset": light}
    if template:
        fields["ReskinTemplate"] = {"asset": template}
        fields["ReskinParentBone"] = bone
    path = f"{SKINS}/Weapons/{kind}/{name}"
    assert path in g.WEAPON_SKINS[kind], path
    g.write(path, g.asset("WeaponSkinData", fields))


def skins(m, light):
    for kind, names in g.WEAPON_SKIN_NAMES.items():
        skin(kind, names[0], default=True)  # the weapon's own look
        skin(kind, names[1], material=m["gold"], light=light["gold"])
    skin("Shotgun", "ShotgunVoxel", "VoxelShotgun")
    skin("Shotgun", "ShotgunTriple", "TripleShotgun")
    skin("AssaultRifle03", "RifleCandy", material=m["candy"])
    skin("AssaultRifle03", "RifleVoxel", "VoxelRifle")
    skin("Crossbow", "CrossbowVoxel", "VoxelCrossbow")
    for name, behaviour in [("PistolNes", "NesGun"), ("PistolBlaster", "Blaster"), ("PistolJinx", "JinxPisol"),
                            ("PistolNail", "NailGun"), ("PistolVoxel", "VoxelPistol")]:
        skin("FirePistol", name, behaviour)
    skin("GrenadeGun", "GrenadeGunToy", "CustomModel", template=SKINS + "/Custom/toy_launcher/ToyLauncher",
         bone=g.GRENADE_GUN_BODY)


def main():
    m = materials()
    for model in (voxel_shotgun, triple_shotgun, nes_gun, blaster, jinx_pistol, nail_gun, voxel_pistol, voxel_rifle,
                  voxel_crossbow, toy_launcher):
        model(m)
    skins(m, lights())
    print(f"wrote {len(g.written)} files under {os.path.normpath(os.path.join(g.ROOT, SKINS))}")


if __name__ == "__main__":
    main()
