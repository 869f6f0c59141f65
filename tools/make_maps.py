#!/usr/bin/env python3
"""Writes the map templates content/Resources/BuildMaps/*.json, the player prefab and
MapProvider.json.

Each map is a row of rooms along +z joined by doors: floor, walls with door gaps, ceiling, the
room's props (partitions and crates that hide enemies until their slow-motion phase), its
enemies (the prefabs of make_enemies.py), the player at the start and the final door at the end.
Guids are derived from the map and object names, so rebuilding keeps them stable.

  --placeholder-enemies  capsules instead of the enemy prefabs
  --available-only       per-instance enemy fields only where the code reads them (as make_enemies.py)
Uses only the standard library."""
import json
import math
import pathlib
import sys
import uuid

RESOURCES = pathlib.Path(__file__).resolve().parent.parent / "content" / "Resources"
ROOM_LENGTH = 12.0
ROOM_WIDTH = 8.0
WALL_HEIGHT = 3.2
DOOR_WIDTH = 1.6
DOOR_HEIGHT = 2.1
# Room above the leaf: closer, the swinging leaf rubs on the lintel and is stopped by it.
LINTEL_GAP = 0.12
# The game's physics layers (src/gameplay/GameLayers.h): the ground probe finds rooms on these.
LAYER_PLAYER = 8
LAYER_BUILDINGS = 9
LAYER_DOOR = 10
LAYER_ENEMY = 11
LAYER_COLLECTABLE = 14
GOLD = (1.0, 0.78, 0.2)
# A coin floats this far before an enemy's head, toward where the player stands in its phase, and
# a little above it, so that a shot at the head passes through it (and a tap on the coin goes on
# to the enemy).
COIN_BEFORE_HEAD = 0.9
COIN_HEIGHT = 1.95
COIN_RADIUS = 0.3

PREFABS = {"gunman": "Enemies/Gunman", "executed": "Enemies/Gunman", "armoured": "Enemies/ArmouredGunman", "bomber": "Enemies/Bomber",
           "hostage": "Enemies/Hostage"}
PLACEHOLDER_COLOURS = {"gunman": (0.75, 0.15, 0.12), "executed": (0.75, 0.15, 0.12), "armoured": (0.4, 0.42, 0.46), "bomber": (0.8, 0.45, 0.1),
                       "hostage": (0.9, 0.9, 0.85)}
WOOD = (0.55, 0.4, 0.22)
STEEL = (0.42, 0.45, 0.5)
DARK = (0.25, 0.24, 0.23)


def prop(name, centre, size, colour=WOOD):
    """A box in room coordinates: x across, y up from the floor, z from the room's start."""
    return (name, centre, size, colour)


def person(name, kind, at, face, idle=None, behind_door=False):
    """A character in room coordinates, turned to look at `face` (x, z), resting in `idle`;
    `behind_door`: it stands in the swing of the room's entrance door, which kills it."""
    return {"name": name, "kind": kind, "at": at, "face": face, "idle": idle, "behind_door": behind_door}


def room(props, people, pieces=()):
    return {"props": props, "people": people, "pieces": list(pieces)}


# Set pieces (the prefabs of tools/gen_anim_content.py), in room coordinates like the props.
def barrel(name, at, base=0.0):
    """A red barrel standing at (x, z), on something `base` high."""
    return {"name": name, "kind": "barrel", "at": at, "base": base}


def loose(name, at, force, hits=()):
    """A bin at (x, z) that a shot flings with `force`; `hits`: (enemy, delay) knocked down for sure."""
    return {"name": name, "kind": "loose", "at": at, "force": force, "hits": list(hits)}


def execution(name, enemy, kind):
    """An execution entry: the run uses it to execute `enemy` (a person of kind "executed") with
    the execution data Executions/`kind`."""
    return {"name": name, "kind": "execution", "at": (0.0, 0.0), "enemy": enemy, "data": f"Executions/{kind}"}


def rocket(name, at):
    """A rocket standing at (x, z) that lifts off when the run uses it."""
    return {"name": name, "kind": "rocket", "at": at}


def cart(name, path):
    """A cart at the first of the points `path` ((x, z)) that rolls along them when the run uses it."""
    return {"name": name, "kind": "cart", "at": path[0], "path": list(path)}


def crate(name, at, height, towards):
    """A crate resting `height` up at (x, z) that the run throws off towards the point `towards` (x, z)."""
    return {"name": name, "kind": "crate", "at": at, "base": height, "towards": towards}


def cutscene(name, markers, on_success=(), on_fail=()):
    """A scripted moment the run uses: a quick-time event at each of `markers` ((time, target range,
    target angle, arrow speed)); its verdict uses the map objects named in `on_success` or `on_fail`."""
    return {"name": name, "kind": "cutscene", "at": (0.0, 0.0), "markers": list(markers),
            "success": list(on_success), "fail": list(on_fail)}


def pickup(name, at, weapon, base=0.0):
    """A weapon of type `weapon` lying at (x, z), on something `base` high, that the run picks up
    when it passes (make_run.py's `pick_up`)."""
    return {"name": name, "kind": "pickup", "at": at, "base": base, "weapon": weapon}


def branch(name, at, look_at, run, width=3.0):
    """A fork at (x, z): a volume across the route that, entered in play, pauses the run and
    offers the run Runs/`run` (make_run.py's SUB_RUNS) instead; the character stands at (x, z)
    meanwhile, looking at `look_at` (x, y, z)."""
    return {"name": name, "kind": "branch", "at": at, "look_at": look_at, "run": run, "width": width}


def way_marker(name, at, colour):
    """A glowing stripe along the floor at (x, z), hidden until an end question shows it beside
    the answer that names it (make_run.py's QUESTIONS)."""
    return {"name": name, "kind": "marker", "at": at, "colour": colour}


def glass(name, z, width=2.0, x=0.0):
    """A pane across the room at `z`, centred on `x`, that the player walks through."""
    return {"name": name, "kind": "glass", "at": (x, z), "width": width}


# The rooms of every map. The first room's enemies wait in the open a few steps ahead (its
# phase begins as the walk starts); the others wait behind the doors, and a wall across part of a
# room hides a second group until the player walks round its open end.
LEVELS = {
    "map01": ("Warehouse", (0.62, 0.58, 0.52), (0.35, 0.33, 0.3), False, [
        room([prop("Crate", (-3.1, 0.5, 6.2), (1.0, 1.0, 1.0)),
              prop("Crate2", (-3.1, 1.4, 6.2), (0.8, 0.8, 0.8)),
              prop("Shelf", (3.5, 1.2, 9.5), (0.8, 2.4, 3.0), DARK)],
             [person("Room1Enemy1", "gunman", (-1.9, 8.4), (0.0, 1.5)),
              person("Room1Enemy2", "gunman", (1.4, 9.6), (0.0, 1.5))]),
        room([prop("Crate", (-2.9, 0.5, 4.0), (1.0, 1.0, 1.0)),
              prop("Crate2", (-2.9, 1.5, 4.0), (0.9, 1.0, 0.9)),
              prop("Pallet", (2.9, 0.4, 5.0), (1.6, 0.8, 1.2))],
             [person("Room2Enemy1", "gunman", (-1.9, 7.2), (0.0, 0.0)),
              person("Room2Enemy2", "gunman", (1.6, 9.6), (0.0, 0.0)),
              person("Room2Guard", "gunman", (-0.55, 1.35), (-0.55, -3.0), behind_door=True),
              person("Room1Executed", "executed", (2.2, 5.4), (0.9, 3.8))],
             [execution("Room1Execution", "Room1Executed", "Execution2"),
              glass("Room2Glass", 6.0), loose("Room2Bin", (-1.2, 7.0), (0, 3, 6), [("Room2Enemy1", 0.35)])]),
        # The crouching gunman hides behind a barrel: the shot at him sets it off, and the blast
        # takes the other one.
        room([prop("Crate", (-3.0, 0.5, 5.5), (1.0, 1.0, 1.0)),
              prop("Barrels", (3.1, 0.6, 3.5), (0.9, 1.2, 0.9), STEEL)],
             [person("Room3Enemy1", "gunman", (-1.3, 7.8), (0.0, 0.0)),
              person("Room3Enemy2", "gunman", (1.9, 9.0), (0.0, 0.0), "Crouch")],
             [barrel("Room3Barrel", (1.75, 8.3))]),
    ]),
    "map02": ("Office", (0.78, 0.8, 0.84), (0.42, 0.36, 0.3), False, [
        room([prop("Desk", (-2.6, 0.4, 7.0), (1.8, 0.8, 0.9)),
              prop("Desk2", (2.6, 0.4, 5.0), (1.8, 0.8, 0.9))],
             [person("Room1Enemy1", "gunman", (-2.0, 8.6), (0.0, 1.5)),
              person("Room1Enemy2", "gunman", (1.0, 10.0), (0.0, 1.5)),
              person("Room1Executed", "executed", (-1.2, 8.0), (-0.5, 5.6))],
             [execution("Room1Execution", "Room1Executed", "Stab"), glass("Room1Glass", 6.5), loose("Room1Bin", (-2.6, 7.8), (0.5, 3, 5), [("Room1Enemy1", 0.3)])]),
        # a grenade gun waits on the side table on the way to the next door
        room([prop("Desk", (-2.6, 0.4, 4.0), (1.8, 0.8, 0.9)),
              prop("Cabinet", (3.5, 1.0, 6.5), (0.8, 2.0, 1.6), (0.6, 0.6, 0.62)),
              prop("SideTable", (-1.3, 0.4, 8.9), (0.9, 0.8, 0.7))],
             [person("Room2Enemy1", "gunman", (-1.9, 7.6), (0.0, 0.0)),
              person("Room2Enemy2", "bomber", (1.0, 10.6), (0.0, 0.0))],
             [pickup("Room2GrenadeGun", (-1.3, 8.9), "GrenadeGun", base=0.8)]),
        room([prop("Copier", (-3.2, 0.6, 3.0), (1.0, 1.2, 0.9), (0.8, 0.8, 0.78)),
              prop("Desk", (2.8, 0.4, 4.5), (1.8, 0.8, 0.9))],
             [person("Room3Enemy1", "armoured", (-1.0, 8.6), (0.0, 0.0)),
              person("Room3Enemy2", "gunman", (2.0, 9.6), (0.0, 0.0))],
             [barrel("Room3Barrel", (0.6, 9.4))]),
        room([prop("Sofa", (-3.2, 0.45, 6.0), (1.0, 0.9, 2.4), (0.35, 0.25, 0.45)),
              prop("Plant", (3.4, 0.7, 3.0), (0.6, 1.4, 0.6), (0.2, 0.45, 0.2))],
             [person("Room4Enemy1", "gunman", (-1.8, 8.6), (0.0, 0.0)),
              person("Room4Enemy2", "armoured", (0.6, 10.2), (0.0, 0.0)),
              person("Room4Enemy3", "gunman", (2.3, 8.0), (0.0, 0.0))]),
    ]),
    "map03": ("Parking", (0.5, 0.52, 0.55), (0.3, 0.3, 0.32), True, [
        room([prop("Van", (-2.9, 1.1, 6.0), (1.8, 2.2, 4.0), (0.75, 0.75, 0.8)),
              prop("Pillar", (3.0, 1.6, 4.5), (0.6, 3.2, 0.6), (0.55, 0.55, 0.58))],
             [person("Room1Enemy1", "gunman", (-1.4, 9.0), (0.0, 1.5)),
              person("Room1Enemy2", "gunman", (1.6, 10.2), (0.0, 1.5))],
             [barrel("Room1Barrel", (2.5, 9.6)), loose("Room1Bin", (-2.2, 8.4), (2, 3, 4), [("Room1Enemy1", 0.3)])]),
        # a wall across the middle with its open end on the right: the second group waits behind it
        room([prop("Partition", (-1.0, 1.6, 6.4), (6.0, 3.2, 0.3), (0.5, 0.52, 0.55)),
              prop("Car", (-3.0, 0.7, 3.0), (1.4, 1.4, 2.4), (0.6, 0.15, 0.12))],
             [person("Room2Enemy1", "gunman", (-0.9, 4.4), (0.0, 0.0)),
              person("Room2Enemy2", "gunman", (1.7, 4.8), (0.0, 0.0), "Crouch"),
              person("Room2Enemy3", "bomber", (0.9, 11.0), (2.8, 6.8)),
              person("Room2Enemy4", "gunman", (1.6, 8.6), (2.8, 6.8))]),
        room([prop("Pillar", (-3.2, 1.6, 4.0), (0.6, 3.2, 0.6), (0.55, 0.55, 0.58)),
              prop("Barrier", (2.6, 0.5, 5.0), (2.0, 1.0, 0.3), (0.85, 0.7, 0.1))],
             [person("Room3Enemy1", "armoured", (-0.6, 9.0), (0.0, 0.0)),
              person("Room3Enemy2", "gunman", (-2.2, 8.4), (0.0, 0.0)),
              person("Room3Enemy3", "gunman", (2.1, 9.8), (0.0, 0.0))],
             [glass("Room3Glass", 5.5, width=2.4), crate("Room3Crate", (2.6, 5.0), 1.0, (2.6, 9.0))]),
    ]),
    # a fork on the way to the first door: the other run takes the next room from its right
    "map04": ("Rooftop", (0.7, 0.45, 0.35), (0.4, 0.4, 0.42), True, [
        room([prop("Vent", (-3.0, 0.8, 6.0), (1.6, 1.6, 1.6), STEEL),
              prop("Tank", (3.1, 0.8, 9.4), (1.2, 1.6, 1.2), STEEL)],
             [person("Room1Enemy1", "gunman", (-1.6, 8.8), (0.0, 1.5)),
              person("Room1Enemy2", "gunman", (1.2, 10.0), (0.0, 1.5))],
             [branch("Room1Fork", (0.1, 6.0), (2.4, 1.2, 9.0), "map04/Flank")]),
        room([prop("Crate", (-3.0, 0.5, 4.5), (1.0, 1.0, 1.0))],
             [person("Room2Enemy1", "gunman", (1.2, 8.7), (0.0, 0.0)),
              person("Room2Enemy2", "gunman", (-2.0, 9.4), (0.0, 0.0))],
             # out on the roof beyond the final door, lifting off as the door is kicked open
             [rocket("RoofRocket", (1.6, 19.0))]),
    ]),
    "map05": ("Cellar", (0.45, 0.4, 0.36), (0.25, 0.22, 0.2), True, [
        room([prop("Racks", (-3.4, 1.2, 6.0), (0.8, 2.4, 3.0), DARK),
              prop("Barrel", (3.0, 0.6, 6.0), (0.8, 1.2, 0.8), STEEL)],
             [person("Room1Hostage1", "hostage", (-0.7, 9.2), (0.0, 1.5)),
              person("Room1Enemy1", "gunman", (-1.5, 9.8), (0.0, 1.5)),
              person("Room1Enemy2", "gunman", (1.6, 10.4), (0.0, 1.5))]),
        room([prop("Crate", (3.0, 0.5, 4.0), (1.0, 1.0, 1.0))],
             [person("Room2Enemy1", "bomber", (-1.0, 10.8), (0.0, 0.0)),
              person("Room2Enemy2", "armoured", (1.6, 8.6), (0.0, 0.0))],
             # an ore cart rolls down the left wall as the door opens; the quick-time event on the
             # threshold, timed well, knocks the crate off the stack at the armoured guard
             [cart("Room2Cart", [(-3.3, 1.5), (-3.3, 5.5), (-3.0, 8.5), (-3.3, 11.2)]),
              crate("Room2Crate", (3.0, 4.0), 1.0, (1.6, 8.6)),
              cutscene("Room2Ambush", [(0.0, 0.2, 0.5, 66)], on_success=["Room2Crate"]),
              # the two ways to the last door that the end question offers
              way_marker("Room2WayLeft", (-2.0, 8.8), (1.0, 0.78, 0.2, 0.85)),
              way_marker("Room2WayRight", (2.0, 8.8), (0.35, 0.85, 1.0, 0.85))]),
    ]),
}
# The presentation of each map: its music (tools/make_music.py), its sky preset (none: the
# environment's default, the outdoor day), whether it starts outside, and what it does on a second
# entry (repeatable maps are mirrored and lose their ceiling every second time); a level lit
# indoors names the preset its final door opens onto.
PRESENTATION = {
    "map01": {"music": "Drive", "preset": "Indoor", "outside_preset": "Outdoor"},
    "map02": {"music": "Pressure", "preset": None, "impact": "ImpactConcrete"},
    "map03": {"music": "Nightfall", "preset": "Night"},
    "map04": {"music": "Drive", "preset": None, "start_outside": True, "repeat_looks": True},
    "map05": {"music": "Nightfall", "preset": "Night", "repeat_looks": True},
}
# Sky colours, fog and ambient light of the presets under Environment/.
ENV_PRESETS = {
    "Indoor": {"SkyTop": [0.55, 0.6, 0.68, 1], "SkyMid": [0.78, 0.78, 0.76, 1], "SkyBottom": [0.36, 0.34, 0.3, 1],
               "FogColor": [0.5, 0.47, 0.42, 1], "AmbientColor": [0.42, 0.38, 0.34, 1]},
    "Outdoor": {"SkyTop": [0.2, 0.42, 0.85, 1], "SkyMid": [0.78, 0.86, 0.95, 1], "SkyBottom": [0.32, 0.36, 0.28, 1],
                "FogColor": [0.68, 0.75, 0.85, 1], "AmbientColor": [0.38, 0.4, 0.46, 1]},
    "Night": {"SkyTop": [0.02, 0.03, 0.09, 1], "SkyMid": [0.1, 0.12, 0.24, 1], "SkyBottom": [0.03, 0.03, 0.05, 1],
              "FogColor": [0.06, 0.07, 0.14, 1], "AmbientColor": [0.16, 0.18, 0.3, 1]},
}
# The volumes that put the recording character into special states or throw it (they act only
# while recording; the run keeps what they did): (name, kind, centre (x, y, z) in world
# coordinates, size, trigger fields).
SLIDE_START, SLIDE_END = 15.2, 18.8
JUMP_Z, JUMP_LENGTH, JUMP_HEIGHT = 27.6, 2.2, 0.45
TRIGGERS = {
    "map01": [
        ("SlideZone", (0.0, 1.0, (SLIDE_START + SLIDE_END) / 2), (3.0, 2.0, SLIDE_END - SLIDE_START),
         {"TriggerType": "PlayerSpecialState", "StateType": "Slide"}),
        ("JumpPad", (0.0, 0.5, JUMP_Z), (2.4, 1.0, 0.5),
         {"TriggerType": "PlayerJump", "JumpImpulse": 3.0, "JumpImpulseUp": 4.2}),
    ],
}
TRIGGER_MATERIAL = "BuildMaps/TriggerVolume"
MAIN_MAPS = ["map01", "map02", "map03"]
REPEATABLE_MAPS = ["map04", "map05"]
PLAYER_START = (0.0, 0.0, 1.5)


def guid(map_name, object_name):
    return str(uuid.uuid5(uuid.NAMESPACE_URL, f"railshot/{map_name}/{object_name}"))


def room_z(index):
    return index * ROOM_LENGTH


def world(index, x, z):
    """Room coordinates (x, z) of room `index` in the map."""
    return (x, room_z(index) + z)


# The surface textures of tools/make_textures.py, tinted by each box's colour.
SURFACE_OF_COLOUR = {WOOD: "Wood", STEEL: "Metal", DARK: "Metal"}


def surface(name):
    return {"asset": f"Materials/{name}"}


def box(name, pos, scale, colour, layer=LAYER_BUILDINGS, primitive="Cube", mesh=None, material=None, shadow=True):
    """A box, textured with `material` (a surface name, by default the colour's); with `mesh`,
    drawn with that unit-cube mesh file of Meshes/ (named so that the ceiling remover knows it).
    Without `shadow` the sun shines through it (ceilings: the light falls into the rooms)."""
    shape = {"Mesh": f"Resources/Meshes/{mesh}.obj"} if mesh else {"Primitive": primitive}
    fields = shape | {"Color": list(colour) + [1], "Material": surface(material or SURFACE_OF_COLOUR.get(colour, "Concrete"))}
    if not shadow:
        fields["CastShadows"] = False
    return {"name": name, "position": list(pos), "scale": list(scale), "layer": layer,
            "components": [{"type": "MeshRenderer", "fields": fields}, {"type": "BoxCollider"}]}


# Unit cubes under names that say what they are: the ceiling and what hangs from it.
NAMED_MESHES = ["SM_Bld_Ceiling_01", "SM_Prop_Light_Generic_01"]


def unit_cube_obj():
    corners = [(x, y, z) for x in (-0.5, 0.5) for y in (-0.5, 0.5) for z in (-0.5, 0.5)]
    lines = ["# a unit cube centred on its origin"] + [f"v {x} {y} {z}" for x, y, z in corners]
    lines += ["vn 1 0 0", "vn -1 0 0", "vn 0 1 0", "vn 0 -1 0", "vn 0 0 1", "vn 0 0 -1"]
    # corner index = 4x + 2y + z + 1, each face counter-clockwise seen from outside
    faces = [((5, 7, 8, 6), 1), ((1, 2, 4, 3), 2), ((3, 4, 8, 7), 3), ((1, 5, 6, 2), 4),
             ((2, 6, 8, 4), 5), ((1, 3, 7, 5), 6)]
    lines += ["f " + " ".join(f"{v}//{n}" for v in quad) for quad, n in faces]
    return "\n".join(lines) + "\n"


def ceiling_lights(index):
    """Two lamp panels under the ceiling, lit from within; they go with the ceiling."""
    zc = room_z(index) + ROOM_LENGTH / 2
    lamps = []
    for k, dz in enumerate((-3.0, 3.0)):
        lamp = box(f"CeilingLight{k + 1}", (0, WALL_HEIGHT - 0.05, zc + dz), (1.2, 0.06, 0.5), (1.0, 0.96, 0.85),
                   mesh="SM_Prop_Light_Generic_01")
        lamp["components"] = lamp["components"][:1]
        lamp["components"][0]["fields"]["Material"] = {"asset": "Environment/LampPanel"}
        lamps.append(lamp)
    return lamps


def shell(index, wall, floor):
    """Floor, ceiling, side walls and the far wall with the door gap (and the back wall of the first room)."""
    z0 = room_z(index)
    zc = z0 + ROOM_LENGTH / 2
    half = ROOM_WIDTH / 2
    side = (ROOM_WIDTH - DOOR_WIDTH) / 2
    parts = [
        box("Floor", (0, -0.05, zc), (ROOM_WIDTH, 0.1, ROOM_LENGTH), floor, material="Concrete", shadow=False),
        box("Ceiling", (0, WALL_HEIGHT + 0.05, zc), (ROOM_WIDTH, 0.1, ROOM_LENGTH), wall, mesh="SM_Bld_Ceiling_01",
            material="Plaster", shadow=False),
        box("WallLeft", (-half - 0.1, WALL_HEIGHT / 2, zc), (0.2, WALL_HEIGHT, ROOM_LENGTH), wall, material="Plaster"),
        box("WallRight", (half + 0.1, WALL_HEIGHT / 2, zc), (0.2, WALL_HEIGHT, ROOM_LENGTH), wall, material="Plaster"),
        box("WallFarLeft", (-(DOOR_WIDTH + side) / 2, WALL_HEIGHT / 2, z0 + ROOM_LENGTH), (side, WALL_HEIGHT, 0.2), wall,
            material="Plaster"),
        box("WallFarRight", ((DOOR_WIDTH + side) / 2, WALL_HEIGHT / 2, z0 + ROOM_LENGTH), (side, WALL_HEIGHT, 0.2), wall,
            material="Plaster"),
        # the lintel over the door, clear of the leaf's swing
        box("WallFarTop", (0, (DOOR_HEIGHT + LINTEL_GAP + WALL_HEIGHT) / 2, z0 + ROOM_LENGTH),
            (DOOR_WIDTH, WALL_HEIGHT - DOOR_HEIGHT - LINTEL_GAP, 0.2), wall, material="Plaster"),
    ]
    parts += ceiling_lights(index)
    if index == 0:
        parts.append(box("WallBack", (0, WALL_HEIGHT / 2, z0), (ROOM_WIDTH, WALL_HEIGHT, 0.2), wall, material="Plaster"))
    return parts


def props(index, room_props):
    z0 = room_z(index)
    return [box(name, (c[0], c[1], z0 + c[2]), size, colour) for name, c, size, colour in room_props]


def speakers(index):
    """A pair of loudspeakers high on the side walls of a room, pulsing with the music."""
    z = room_z(index) + 3.0
    out = []
    for side, x in (("Left", -ROOM_WIDTH / 2 + 0.25), ("Right", ROOM_WIDTH / 2 - 0.25)):
        speaker = box(f"Speaker{side}", (x, WALL_HEIGHT - 0.6, z), (0.4, 0.6, 0.4), (0.12, 0.12, 0.14), material="Fabric")
        speaker["components"].append({"type": "ScaleToBeat", "fields": {"SmoothTime": 0.06, "ValueMlp": 0.6}})
        out.append(speaker)
    return out


def yaw_towards(at, face):
    return math.degrees(math.atan2(face[0] - at[0], face[1] - at[1]))


class EnemyFields:
    """The per-instance Enemy fields a map may give; all of them unless only those the code reads."""

    def __init__(self, available_only):
        self.known = None
        if available_only:
            from make_enemies import known_names
            self.known = known_names()[0]

    def __call__(self, fields):
        return fields if self.known is None else {k: v for k, v in fields.items() if k in self.known}


def character(map_name, index, p, placeholder, enemy_fields):
    x, z = world(index, *p["at"])
    face = world(index, *p["face"])
    fields = {"guid": guid(map_name, p["name"])} | (EXECUTED_FIELDS if p["kind"] == "executed" else {})
    if p["idle"]:
        fields["IdleState"] = p["idle"]
    entry = {"name": p["name"], "id": p["name"], "position": [x, 0, z],
             "rotation": [0, round(yaw_towards((x, z), face), 1), 0]}
    if placeholder:
        entry |= {"layer": LAYER_ENEMY,
                  "components": [{"type": "Enemy", "fields": enemy_fields(
                      fields | ({"IsHostage": True} if p["kind"] == "hostage" else {}))},
                                 {"type": "CapsuleCollider", "fields": {"center": [0, 0.9, 0]}}],
                  "children": [{"name": "Body", "position": [0, 0.9, 0], "scale": [0.6, 0.9, 0.6],
                                "components": [{"type": "MeshRenderer", "fields": {
                                    "Primitive": "Capsule", "Color": list(PLACEHOLDER_COLOURS[p["kind"]]) + [1]}}]}]}
        return entry
    return {"prefab": PREFABS[p["kind"]]} | entry | {"components": [{"type": "Enemy", "fields": enemy_fields(fields)}]}


SET_PIECE_PREFABS = {"barrel": "Props/ExplosiveBarrel", "loose": "Props/Bin", "glass": "Props/GlassPane",
                     "rocket": "Props/Rocket", "cart": "Props/Cart", "crate": "Props/Crate",
                     "pickup": "Props/WeaponPickup"}
SET_PIECE_TYPES = {"barrel": "ExplosiveBarrel", "loose": "InteractiveObject", "glass": "Glass",
                   "execution": "ExecutionEntry", "rocket": "Rocket", "cart": "Vehicle", "crate": "PhysicalizeUsable",
                   "pickup": "WeaponPickup"}
# An executed enemy waits for the execution: it never starts an action nor hides between phases.
EXECUTED_FIELDS = {"ActionTrigger": "TriggeredCollider", "SlowMoCulling": False}
GLASS_HEIGHT = 2.4


def set_piece(map_name, index, piece):
    x, z = world(index, *piece["at"])
    fields = {"guid": guid(map_name, piece["name"])}
    if piece["kind"] == "cutscene":
        calls = lambda names: [{"Target": {"ref": n}, "Method": "Use"} for n in names]
        return {"name": piece["name"], "id": piece["name"], "position": [x, 0, z], "components": [
            {"type": "Cutscene", "fields": fields | {
                "Markers": [{"Time": t, "Setup": {"TargetRange": r, "TargetAngle": a, "ArrowSpeed": v}}
                            for t, r, a, v in piece["markers"]],
                "OnQTESuccess": calls(piece["success"]), "OnQTEFail": calls(piece["fail"])}}]}
    if piece["kind"] == "branch":
        return branch_entry(map_name, index, piece)
    if piece["kind"] == "marker":
        return {"name": piece["name"], "id": piece["name"], "position": [x, 0.0, z], "active": False,
                "components": [{"type": "MapObject", "fields": fields}],
                "children": [{"name": "Stripe", "position": [0, 0.02, 0], "scale": [0.5, 0.02, 3.0], "components": [
                    {"type": "MeshRenderer", "fields": {"Primitive": "Cube", "Material": TRIGGER_MATERIAL,
                                                        "Color": list(piece["colour"])}}]}]}
    if piece["kind"] == "execution":
        return {"name": piece["name"], "id": piece["name"], "position": [x, 0, z], "components": [
            {"type": "ExecutionEntry", "fields": fields | {
                "Enemy": {"ref": piece["enemy"], "type": "Enemy"}, "ExecutionData": piece["data"],
                "ShouldShowTapIndicator": True, "ShowWeaponOnFinish": True}}]}
    entry = {"prefab": SET_PIECE_PREFABS[piece["kind"]], "name": piece["name"], "id": piece["name"],
             "position": [x, piece.get("base", 0.0), z]}
    if piece["kind"] == "loose":
        fields |= {"StartForce": list(piece["force"]),
                   "ScriptedHits": [{"Target": {"ref": enemy, "type": "Enemy"}, "Delay": delay}
                                    for enemy, delay in piece["hits"]]}
    if piece["kind"] == "pickup":
        fields["Weapon"] = piece["weapon"]
    if piece["kind"] == "glass":
        entry["position"][1] = GLASS_HEIGHT / 2
        entry["scale"] = [piece["width"], GLASS_HEIGHT, 0.04]
    components = [{"type": SET_PIECE_TYPES[piece["kind"]], "fields": fields}]
    if piece["kind"] == "cart":
        points = [list(world(index, *p)) for p in piece["path"]]
        components.append({"type": "SplineFollower", "fields": {"Points": [[px, 0.0, pz] for px, pz in points]}})
    if piece["kind"] == "crate":
        tx, tz = world(index, *piece["towards"])
        entry["rotation"] = [0, round(yaw_towards((x, z), (tx, tz)), 1), 0]
    return entry | {"components": components}


BRANCH_DEPTH = 0.6


def branch_entry(map_name, index, piece):
    """The fork's volume (a trigger that offers the branch), its start and its look target."""
    x, z = world(index, *piece["at"])
    lx, ly, lz = piece["look_at"]
    lz += room_z(index)
    name = piece["name"]
    size = [piece["width"], 2.0, BRANCH_DEPTH]
    entry = trigger(map_name, name, (x, 1.0, z), size, {"TriggerType": "ShowBranch"})
    entry["components"].append({"type": "Branch", "fields": {
        "BranchAsset": {"asset": "Runs/" + piece["run"]},
        "StartPosition": {"ref": f"{name}/Start", "type": "Transform"},
        "LookTarget": {"ref": f"{name}/Look", "type": "Transform"}}})
    entry["children"] += [{"name": "Start", "position": [0, -1.0, 0]},
                          {"name": "Look", "position": [round(lx - x, 3), round(ly - 1.0, 3), round(lz - z, 3)]}]
    return entry


def door(map_name, index):
    z0 = room_z(index)
    name = f"Door{index + 1}"
    # The leaf turns about a hinge at the left post when the door is kicked open.
    return {"name": name, "id": name, "position": [0, 0, z0 + ROOM_LENGTH], "layer": LAYER_DOOR,
            "components": [{"type": "Door", "fields": {"guid": guid(map_name, name)} | door_sound(name)[0]},
                           door_sound(name)[1]],
            "children": [{"name": "Hinge", "position": [-DOOR_WIDTH / 2, 0, 0], "layer": LAYER_DOOR, "children": [
                box("Leaf", (DOOR_WIDTH / 2, DOOR_HEIGHT / 2, 0), (DOOR_WIDTH, DOOR_HEIGHT, 0.12), (0.4, 0.26, 0.14),
                    LAYER_DOOR, material="Wood")]}]}


# The grass field outside a final door lies this far below the threshold.
GRASS_DROP = 0.03


def final_door(d, looks):
    """The level's last door: it leads outside, the grass is laid at its anchor, and a level that
    is lit indoors switches to the outdoor sky as it opens."""
    fields = d["components"][0]["fields"]
    anchor = f"{d['id']}GrassAnchor"
    fields |= {"IsFinalDoor": True, "CustomAnchor": {"ref": anchor, "type": "Transform"}}
    d["children"].append({"name": "GrassAnchor", "id": anchor, "position": [0, -GRASS_DROP, 0]})
    if looks.get("outside_preset"):
        fields |= {"ChangeEnvPresetOnKick": True, "KickNewPreset": {"asset": "Environment/" + looks["outside_preset"]}}


def door_sound(door_id):
    """The kick's wooden thud and rattle (tools/make_sounds.py): the Door's field and the source."""
    return ({"PushAudioSource": {"ref": door_id, "type": "AudioSource"}},
            {"type": "AudioSource", "fields": {"Clip": {"asset": "Sounds/Door_Kick"}, "PlayOnAwake": False,
                                               "Volume": 0.9}})


def trigger(map_name, name, centre, size, fields):
    """A trigger volume with its visualisation (shown only while recording)."""
    colour = (1.0, 0.85, 0.1) if fields["TriggerType"] == "PlayerJump" else (0.2, 0.8, 1.0)
    return {"name": name, "id": name, "position": list(centre), "components": [
        {"type": "BoxCollider", "fields": {"isTrigger": True, "size": list(size)}},
        {"type": "PlayerTrigger", "fields": {"guid": guid(map_name, name)} | fields}],
        "children": [{"name": "Visual", "scale": list(size), "components": [
            {"type": "MeshRenderer", "fields": {"Primitive": "Cube", "Material": TRIGGER_MATERIAL,
                                                "Color": list(colour) + [0.35]}}]}]}


def death_bullet_feedbacks():
    """The blow of the killing bullet: a feedback player with its sound, under the player."""
    return {"name": "DeathBulletFeedbacks", "components": [
        {"type": "AudioSource", "fields": {"Clip": {"asset": "Sounds/Player_Hit"}, "PlayOnAwake": False}},
        {"type": "FeedbackPlayer", "fields": {"Audio": {"ref": "player/DeathBulletFeedbacks", "type": "AudioSource"}}}]}


def bobbing(speed, amount):
    return {"axisBob": "XY", "speed": speed, "amount": list(amount),
            "cameraRoll": {"isCameraRolling": False, "rollSpeed": 4.7, "rollAngle": 0.25}}


def smoothing(position, rotation, speed):
    return {"PositionSmooth": position, "RotationSmooth": rotation, "SpeedMlpSmooth": speed}


def special_states():
    """The recording character's moves entered through map triggers: a slide (low, rolled, fast
    and held in the direction of entry) and wall runs to either side (steered, without gravity)."""
    slide = {"Type": "Slide", "CanControl": False, "CameraPositionOffset": [0, -0.75, 0], "CameraDutch": 5,
             "SpeedMlp": 1.7, "HasCustomBobbing": True, "CustomBobbing": bobbing(3.0, (0.01, 0.01)),
             "InSmoothing": smoothing(0.15, 0.2, 0.1), "OutSmoothing": smoothing(0.3, 0.3, 0.4)}
    def wall_run(side, roll):
        return {"Type": side, "CanControl": True, "CameraPositionOffset": [0.15 if roll < 0 else -0.15, 0.1, 0],
                "CameraDutch": roll, "SpeedMlp": 1.3, "NoGravity": True, "HasCustomBobbing": True,
                "CustomBobbing": bobbing(9.0, (0.02, 0.05)),
                "InSmoothing": smoothing(0.2, 0.25, 0.2), "OutSmoothing": smoothing(0.25, 0.3, 0.3)}
    return [slide, wall_run("WallRunLeft", -14), wall_run("WallRunRight", 14)]


def realtime_controller(ref):
    """The authoring tool's live control (speeds are per second of frame time, see the recorder)."""
    return {"MouseSensitivity": 120, "WalkSpeed": 200, "RunSpeed": 300, "JumpSpeed": 5.5,
            "StandBobbing": bobbing(0.0, (0.0, 0.0)), "WalkBobbing": bobbing(7.0, (0.035, 0.03)),
            "RunBobbing": bobbing(9.0, (0.05, 0.045)),
            "DefaultNoise": {"FrequencyGain": 1.0, "AmplitudeGain": 0.0, "ConstantNoise": False},
            "MaxDutch": 2.0, "DutchSmooth": 0.25, "SpecialStates": special_states(),
            "RecUIRoot": {"ref": "player/RecUI"}, "RecUILabel": ref("RecUI/Label", "Text"),
            "RecUIStats": ref("RecUI/Stats", "Text"), "RecUIEvents": ref("RecUI/Events", "Text")}


def recording_overlay():
    """What the author sees while recording: a red label, the take's figures and its events."""
    def rect(anchor, pos, size, pivot):
        return {"type": "RectTransform", "fields": {"AnchorMin": list(anchor), "AnchorMax": list(anchor),
                                                     "AnchoredPosition": list(pos), "SizeDelta": list(size),
                                                     "Pivot": list(pivot)}}
    def text(content, size, colour, align="UpperLeft"):
        return {"type": "Text", "fields": {"Content": content, "FontSize": size, "Alignment": align,
                                           "Color": list(colour) + [1]}}
    return {"name": "RecUI", "active": False, "components": [{"type": "Canvas", "fields": {"SortOrder": 90}}],
            "children": [
                {"name": "Label", "components": [rect((0, 1), (24, -20), (200, 40), (0, 1)),
                                                 text("REC", 30, (0.95, 0.15, 0.12))]},
                {"name": "Stats", "components": [rect((0, 1), (110, -24), (900, 36), (0, 1)),
                                                 text("{0} s   frames {1}   take {2}   state {3}", 22, (1, 1, 1))]},
                {"name": "Events", "components": [rect((0, 1), (24, -70), (420, 600), (0, 1)),
                                                  text("{0}  {1} s", 18, (0.9, 0.9, 0.75))]}]}


def player_prefab():
    """The player character: motor and capsule, the camera pivot with the head bobber, the
    virtual camera, the weapon anchor holding a shotgun and the kick leg, the trigger volume,
    both controllers, the real camera driven by the camera brain, and slow motion. The body and
    its trigger sit on the Player layer, which the player's own shots pass through."""
    ref = lambda path, kind: {"ref": "player/" + path, "type": kind}
    return {"object": {
        "name": "Player", "id": "player", "layer": LAYER_PLAYER,
        "components": [
            {"type": "Player", "fields": {
                "CameraPivot": ref("CameraPivot", "Transform"),
                "CameraBobber": ref("CameraPivot/Bobber", "CameraBobber"),
                "VirtualCamera": ref("CameraPivot/Bobber/VirtualCamera", "VirtualCamera"),
                "WeaponAnchor": ref("CameraPivot/Bobber/WeaponAnchor", "Transform"),
                "ControllerType": "Playback",
                "DeathBulletFeedbacks": ref("DeathBulletFeedbacks", "FeedbackPlayer"),
                "ExecutionCharacterTemplate": {"asset": "Characters/ToySoldier/ExecutionCharacter"},
                "ExecutionInBlink": {"InTime": 0.12, "OutTime": 0.25}, "ExecutionOutBlink": {"InTime": 0.15, "OutTime": 0.25}}},
            {"type": "KinematicCharacterMotor"},
            {"type": "CapsuleCollider", "fields": {"center": [0, 0.9, 0], "radius": 0.3, "height": 1.8}},
            {"type": "PlayerPlaybackController", "fields": {
                "Trigger": ref("Trigger", "CapsuleCollider"), "PositionSmooth": 0.12, "RotationSmooth": 0.15,
                "CameraRotationSmooth": 0.18, "CameraDutchSmooth": 0.2, "CameraOffsetSmooth": 0.2}},
            {"type": "PlayerRealtimeController", "enabled": False, "fields": realtime_controller(ref)}],
        "children": [
            {"name": "CameraPivot", "position": [0, 1.6, 0], "children": [
                {"name": "Bobber", "components": [{"type": "CameraBobber"}], "children": [
                    {"name": "VirtualCamera", "components": [
                        {"type": "VirtualCamera", "fields": {"FieldOfView": 60, "NearClipPlane": 0.05,
                                                             "FarClipPlane": 200}},
                        {"type": "CameraShaker"},
                        {"type": "HorizontalFOV", "fields": {
                            "VirtualCamera": ref("CameraPivot/Bobber/VirtualCamera", "VirtualCamera"),
                            "FOV": 60, "MVFOV": 90}}]},
                    {"name": "WeaponAnchor", "children": [
                        {"prefab": "Weapons/Shotgun/Shotgun", "name": "Weapon", "components": [
                            {"type": "Weapon", "fields": {"Type": "Shotgun"}}]}]},
                    {"prefab": "Player/KickLeg/KickLeg", "name": "KickLeg", "components": [
                        {"type": "PlayerKick", "fields": {"Radius": 1.6, "Leg": {"ref": "player/CameraPivot/Bobber/KickLeg/Leg"}}}],
                     "overrides": [{"path": "Leg", "active": False}]}]}]},
            # A kinematic body carries the volume, so that it meets the map's trigger volumes.
            {"name": "Trigger", "layer": LAYER_PLAYER, "components": [
                {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}},
                {"type": "CapsuleCollider", "fields": {"isTrigger": True, "center": [0, 0.9, 0], "radius": 0.35,
                                                       "height": 1.8}}]},
            {"name": "MainCamera", "tag": "MainCamera", "components": [
                {"type": "Camera", "fields": {"FieldOfView": 60, "NearClipPlane": 0.05, "FarClipPlane": 200}},
                {"type": "CameraBrain"}, {"type": "Mirrorable"},
                # the slow-motion grade: cooler, paler and harder
                {"type": "PostProcess", "fields": {"AntiAliasing": True, "GradingSaturation": 0.45,
                                                   "GradingContrast": 1.15, "GradingTint": [0.82, 0.95, 1.2, 1]}}]},
            {"name": "Slowmotion", "components": [{"type": "Slowmotion", "fields": {
                "PostFX": ref("MainCamera", "PostProcess"), "InLut": {"Ease": "OutQuad", "Time": 0.25},
                "OutLut": {"Ease": "InQuad", "Time": 0.35}, "InLutAmount": 1.0}}]},
            death_bullet_feedbacks(),
            recording_overlay()]}}


def phase_eye(index):
    """About where the camera stands while the phase of room `index` runs."""
    return (0.0, PLAYER_START[2] + 1.0) if index == 0 else (0.0, room_z(index) + 0.5)


def coin_target(people):
    """The person a room's coin hangs in front of: its first armed enemy in the open."""
    return next((p for p in people if p["kind"] != "hostage" and not p["behind_door"]), None)


def coin(map_name, index, person):
    """A coin before `person`'s head on the line to the player: a thin gold disc that turns to
    the camera, with the two halves it breaks into when shot."""
    x, z = world(index, *person["at"])
    ex, ez = phase_eye(index)
    dx, dz = ex - x, ez - z
    length = math.hypot(dx, dz)
    cx, cz = x + dx / length * COIN_BEFORE_HEAD, z + dz / length * COIN_BEFORE_HEAD
    name = f"Coin{index + 1}"

    def half(side, offset):
        return {"name": side, "active": False, "layer": LAYER_COLLECTABLE, "position": [offset, 0, 0],
                "scale": [0.22, 0.45, 0.05],
                "components": [{"type": "MeshRenderer", "fields": {"Primitive": "Cube", "Color": list(GOLD) + [1]}},
                               {"type": "BoxCollider"}, {"type": "Rigidbody", "fields": {"mass": 0.1}}]}

    return {"name": name, "id": name, "position": [round(cx, 3), COIN_HEIGHT, round(cz, 3)],
            "layer": LAYER_COLLECTABLE,
            "components": [{"type": "Collectable", "fields": {
                "guid": guid(map_name, name), "FadeTween": {"Ease": "OutQuad", "Time": 0.15},
                "LeftPiece": {"ref": f"{name}/Left", "type": "Rigidbody"},
                "RightPiece": {"ref": f"{name}/Right", "type": "Rigidbody"}, "PieceForce": 3.0, "PieceRadius": 1.0}},
                           {"type": "SphereCollider", "fields": {"radius": COIN_RADIUS}},
                           {"type": "Outline", "fields": {"OutlineColor": [1, 0.95, 0.6, 1], "OutlineWidth": 3,
                                                          "GlowColor": [1, 1, 1, 0]}}],
            "children": [{"name": "Face", "rotation": [90, 0, 0], "scale": [0.45, 0.03, 0.45],
                          "components": [{"type": "MeshRenderer", "fields": {"Primitive": "Cylinder",
                                                                             "Color": list(GOLD) + [1]}}]},
                         half("Left", -0.115), half("Right", 0.115)]}


def player_instance(map_name):
    return {"prefab": "Player/Player", "name": "Player", "id": "player", "position": list(PLAYER_START),
            "components": [{"type": "PlayerPlaybackController", "fields": {"RecordAssetPath": f"Runs/{map_name}"}}]}


def map_template(name, placeholder, enemy_fields):
    label, wall, floor, fog, rooms = LEVELS[name]
    looks = PRESENTATION[name]
    night = looks["preset"] == "Night"
    children = [
        {"name": "Sun", "rotation": [50, 30, 0], "components": [{"type": "Light", "fields": {
            "Intensity": 0.45 if night else 1.0}}]},
        player_instance(name),
    ]
    listed = []
    for i, r in enumerate(rooms):
        people = [character(name, i, p, placeholder, enemy_fields) for p in r["people"]]
        pieces = [set_piece(name, i, piece) for piece in r["pieces"]]
        d = door(name, i)
        if i == len(rooms) - 1:
            final_door(d, looks)
        target = coin_target(r["people"])
        coins = [coin(name, i, target)] if target else []
        # The room's far door belongs to it: the final door makes its room the final room.
        children += [{"name": f"Room{i + 1}", "components": [{"type": "Room"}],
                      "children": shell(i, wall, floor) + props(i, r["props"]) + speakers(i) + people + pieces + coins + [d]}]
        listed += [{"ref": p["id"]} for p in people + pieces + coins] + [{"ref": d["id"]}]
    fields = {"Label": label, "TimeScale": 1.0, "Fog": fog, "Music": {"asset": "Music/" + looks["music"]},
              "StartOutside": looks.get("start_outside", False),
              "MirrorEvery2ndEntry": looks.get("repeat_looks", False),
              "RemoveCeilingEvery2ndEntry": looks.get("repeat_looks", False),
              "mapObjectsWithAssignedIds": listed}
    for name_, centre, size, trigger_fields in TRIGGERS.get(name, []):
        children.append(trigger(name, name_, centre, size, trigger_fields))
        listed.append({"ref": name_})
    if looks["preset"]:
        fields["CustomEnvPreset"] = {"asset": "Environment/" + looks["preset"]}
    if "impact" in looks:
        fields["CustomDefaultBulletImpactFX"] = {"asset": "Weapons/Common/Effects/" + looks["impact"]}
    return {"object": {"components": [{"type": "Map", "fields": fields}], "children": children}}


def write(path, document):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(document, indent=1) + "\n")


if __name__ == "__main__":
    placeholder = "--placeholder-enemies" in sys.argv
    enemy_fields = EnemyFields("--available-only" in sys.argv)
    for map_name in LEVELS:
        write(RESOURCES / "BuildMaps" / f"{map_name}.json", map_template(map_name, placeholder, enemy_fields))
    write(RESOURCES / "Player" / "Player.json", player_prefab())
    write(RESOURCES / "BuildMaps" / "MapBounds.json", {"object": {"name": "MapBounds"}})
    for preset, colours in ENV_PRESETS.items():
        write(RESOURCES / "Environment" / f"{preset}.json",
              {"asset": "Classes.Impl.Presentation.EnvPreset", "fields": colours})
    for mesh in NAMED_MESHES:
        (RESOURCES / "Meshes").mkdir(parents=True, exist_ok=True)
        (RESOURCES / "Meshes" / f"{mesh}.obj").write_text(unit_cube_obj())
    write(RESOURCES / "Environment" / "LampPanel.json", {"asset": "Engine.Material", "fields": {
        "Color": [1.0, 0.97, 0.88, 1], "Emission": [0.9, 0.86, 0.75, 1], "Lit": False}})
    write(RESOURCES / "Environment" / "Grass.json", {"asset": "Engine.Material", "fields": {
        "Color": [0.36, 0.62, 0.26, 1], "Texture": "Resources/Textures/Grass.png", "WorldMapped": True, "TextureSize": 1.5}})
    write(RESOURCES / (TRIGGER_MATERIAL + ".json"), {"asset": "Engine.Material", "fields": {
        "Color": "#ffffff", "Lit": False, "Transparent": True}})
    write(RESOURCES / "MapProvider.json", {"asset": "MapProvider", "fields": {
        "mapTemplateNames": MAIN_MAPS, "mapRepetableTemplateNames": REPEATABLE_MAPS}})
