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
CORRIDOR_WIDTH = 3.2
STAIRS_LENGTH = 9.0
STAIRS_LANDING = 2.0  # the flat floor at either end of a flight
STEP_HEIGHT = 0.2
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


def person(name, kind, at, face, idle=None, behind_door=False, group=1):
    """A character in room coordinates, turned to look at `face` (x, z), resting in `idle`;
    `behind_door`: it stands in the swing of the room's entrance door, which kills it. `group`:
    the room's slow-motion phase it belongs to, counted from 1 (later groups wait out of sight
    until the walk comes round to them)."""
    return {"name": name, "kind": kind, "at": at, "face": face, "idle": idle, "behind_door": behind_door,
            "group": group}


def room(props, people, pieces=(), length=ROOM_LENGTH, width=ROOM_WIDTH, outside=False, route=None):
    """A room `length` deep and `width` wide; `outside`: a yard under the open sky. `route`: how
    the run crosses it when its enemies do not all wait in one group (see make_run.py)."""
    return {"props": props, "people": people, "pieces": list(pieces), "length": length, "width": width,
            "rise": 0.0, "outside": outside, "route": route or {}}


def corridor(length, props=(), people=(), pieces=(), width=CORRIDOR_WIDTH, route=None):
    """A long narrow passage between rooms."""
    return room(list(props), list(people), pieces, length=length, width=width, route=route)


def yard(props, people, pieces=(), length=ROOM_LENGTH, width=ROOM_WIDTH + 4.0, route=None):
    """An open yard between walls, without a ceiling."""
    return room(props, people, pieces, length=length, width=width, outside=True, route=route)


def stairs(rise, length=STAIRS_LENGTH, width=CORRIDOR_WIDTH, pieces=()):
    """A flight of steps that climbs `rise` (drops, when negative) between two landings; the
    rooms after it stand at its top."""
    return room([], [], pieces, length=length, width=width) | {"rise": rise}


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


# `use` of a set piece that the run uses: (moment, seconds): "entry" is the kick of the door into
# the room, "exit" the kick of its far door; the use comes that many seconds after the kick.
def rocket(name, at, use=None):
    """A rocket standing at (x, z) that lifts off when the run uses it."""
    return {"name": name, "kind": "rocket", "at": at, "use": use}


def cart(name, path, use=None):
    """A cart at the first of the points `path` ((x, z)) that rolls along them when the run uses it."""
    return {"name": name, "kind": "cart", "at": path[0], "path": list(path), "use": use}


def crate(name, at, height, towards, use=None):
    """A crate resting `height` up at (x, z) that the run throws off towards the point `towards` (x, z)."""
    return {"name": name, "kind": "crate", "at": at, "base": height, "towards": towards, "use": use}


def cutscene(name, markers, on_success=(), on_fail=(), use=None):
    """A scripted moment the run uses: a quick-time event at each of `markers` ((time, target range,
    target angle, arrow speed)); its verdict uses the map objects named in `on_success` or `on_fail`."""
    return {"name": name, "kind": "cutscene", "at": (0.0, 0.0), "markers": list(markers),
            "success": list(on_success), "fail": list(on_fail), "use": use}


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


def heaven_gates(name, gate_z):
    """The staged gates of the finale: at each use they close behind the player, the floor gives
    way and the sky turns, the fall lands, and the closing title types itself out."""
    return {"name": name, "kind": "heavenhell", "at": (0.0, 0.0), "gate_z": gate_z}


def decor_pot(name, at, finish):
    """A small pot that grows, turns to the player and flies into the view; then `finish` is used."""
    return {"name": name, "kind": "decorpot", "at": at, "finish": finish}


def closing_scene(name, at, to_disable):
    """The game's closing scene: the camera at room point `at` watches the planet above blow up;
    the map objects `to_disable` go as it starts."""
    return {"name": name, "kind": "final", "at": at, "to_disable": list(to_disable)}


FINALE_DROP = 4.0  # how far the floor gives way
FINALE_PIT_END = 14.0  # where the floor that gives way ends (room z)


def finale_yard():
    """The finale: a walled garden whose floor gives way behind closing gates; the fall lands in
    a pit with the pot, the closing scene and the final door."""
    look_ahead = (0.0, 1.6, 14.0)
    beats = [("walk", 2.8, (0.0, 0.0, 8.0), look_ahead), ("use", "HeavenGates"), ("hold", 1.6, (0.0, 1.4, 2.0)),
             ("walk", 1.4, (0.0, 0.0, 11.0), look_ahead), ("use", "HeavenGates"),
             ("walk", 0.7, (0.0, -FINALE_DROP, 12.4), (0.0, -2.6, 19.0)), ("use", "HeavenGates"),
             ("hold", 1.2, (0.0, -2.6, 19.0)), ("use", "HeavenGates"), ("hold", 2.4, (1.5, -3.2, 18.5)),
             ("use", "FinalePot"), ("hold", 1.0, (1.5, -3.0, 18.5)), ("use", "FinalePot"),
             ("hold", 1.0, (1.5, -3.0, 18.5)), ("use", "FinalePot"), ("hold", 3.5, (1.5, -3.0, 18.5))]
    return room([], [], [heaven_gates("HeavenGates", 6.0), decor_pot("FinalePot", (1.5, 18.5), "FinaleScene"),
                         closing_scene("FinaleScene", (0.0, 17.0), ["FinalePot/BlackUI", "FinalePot/BigPot",
                                                                    "HeavenGates/FinishUI"])],
                length=22.0, width=10.0, outside=True, route={"beats": beats}) | {"rise": -FINALE_DROP,
                                                                                   "pit": FINALE_PIT_END}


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
             # out on the roof beyond the door, lifting off as the door is kicked open
             [rocket("RoofRocket", (1.6, 19.0))]),
        yard([prop("Vent", (-4.4, 0.8, 9.0), (1.6, 1.6, 1.6), STEEL)],
             [person("Room3Enemy1", "gunman", (-1.8, 9.4), (0.0, 0.0)),
              person("Room3Enemy2", "bomber", (1.4, 10.6), (0.0, 0.0))]),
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
    # ---- the campaign after the first five: corridors, flights, yards, bigger rooms ----
    "map06": ("Depot", (0.6, 0.56, 0.5), (0.33, 0.31, 0.28), False, [
        room([prop("Crate", (-3.0, 0.5, 6.0), (1.0, 1.0, 1.0)),
              prop("Shelf", (3.5, 1.2, 9.0), (0.8, 2.4, 3.0), DARK)],
             [person("Room1Enemy1", "gunman", (-1.6, 8.6), (0.0, 1.5)),
              person("Room1Enemy2", "gunman", (1.5, 9.8), (0.0, 1.5))]),
        corridor(16.0, [prop("Pipe", (-1.3, 2.6, 8.0), (0.3, 0.3, 14.0), STEEL)],
                 [person("Room2Enemy1", "gunman", (-0.6, 10.5), (0.0, 0.0)),
                  person("Room2Enemy2", "armoured", (0.7, 12.5), (0.0, 0.0))],
                 [glass("Room2Glass", 6.0, width=2.2), pickup("Room2Crossbow", (-0.9, 14.0), "Crossbow", base=0.8)]),
        stairs(1.6),
        room([prop("Pallet", (-2.9, 0.4, 5.0), (1.6, 0.8, 1.2)),
              prop("Crate", (3.0, 0.5, 4.0), (1.0, 1.0, 1.0))],
             [person("Room4Enemy1", "gunman", (-2.0, 7.6), (0.0, 0.0)),
              person("Room4Enemy2", "bomber", (1.0, 10.4), (0.0, 0.0)),
              person("Room4Enemy3", "gunman", (2.2, 8.2), (0.0, 0.0))],
             [barrel("Room4Barrel", (0.4, 9.8))], length=14.0),
    ]),
    "map07": ("Courtyard", (0.66, 0.6, 0.52), (0.4, 0.38, 0.33), False, [
        yard([prop("Van", (-4.2, 1.1, 6.0), (1.8, 2.2, 4.0), (0.7, 0.72, 0.78)),
              prop("Fountain", (3.6, 0.5, 7.5), (2.0, 1.0, 2.0), (0.6, 0.6, 0.62))],
             [person("Room1Hostage1", "hostage", (0.8, 9.4), (0.0, 1.5)),
              person("Room1Enemy1", "gunman", (1.7, 10.0), (0.0, 1.5)),
              person("Room1Enemy2", "gunman", (-1.8, 9.0), (0.0, 1.5))]),
        corridor(14.0, [], [person("Room2Enemy1", "gunman", (-0.7, 9.0), (0.0, 0.0)),
                            person("Room2Enemy2", "gunman", (0.8, 11.0), (0.0, 0.0))],
                 [loose("Room2Bin", (-1.0, 8.4), (1, 3, 4), [("Room2Enemy1", 0.3)])]),
        # the wall across the yard leaves its right end open: the second group waits behind it
        yard([prop("Partition", (-1.0, 1.6, 6.4), (6.0, 3.2, 0.3), (0.6, 0.56, 0.5))],
             [person("Room3Enemy1", "gunman", (-0.9, 4.4), (0.0, 0.0)),
              person("Room3Enemy2", "gunman", (1.7, 4.8), (0.0, 0.0), "Crouch"),
              person("Room3Hostage1", "hostage", (0.2, 10.6), (2.8, 6.8), group=2),
              person("Room3Enemy3", "gunman", (0.9, 11.0), (2.8, 6.8), group=2),
              person("Room3Enemy4", "bomber", (1.6, 8.6), (2.8, 6.8), group=2)],
             width=ROOM_WIDTH, route={"via": [[(3.0, 4.4), (3.1, 5.6)]]}),
        room([prop("Bench", (-3.0, 0.4, 5.0), (1.0, 0.8, 2.4), WOOD)],
             [person("Room4Enemy1", "armoured", (-0.6, 9.0), (0.0, 0.0)),
              person("Room4Enemy2", "gunman", (-2.2, 8.4), (0.0, 0.0)),
              person("Room4Enemy3", "gunman", (2.1, 9.8), (0.0, 0.0))]),
    ]),
    "map08": ("Archive", (0.7, 0.66, 0.58), (0.36, 0.3, 0.24), False, [
        room([prop("Shelf", (-3.5, 1.2, 6.0), (0.8, 2.4, 4.0), WOOD),
              prop("Shelf2", (3.5, 1.2, 6.0), (0.8, 2.4, 4.0), WOOD)],
             [person("Room1Enemy1", "gunman", (-1.4, 9.0), (0.0, 1.5)),
              person("Room1Enemy2", "armoured", (1.2, 10.0), (0.0, 1.5))]),
        stairs(-1.2),
        room([prop("Desk", (-2.6, 0.4, 5.0), (1.8, 0.8, 0.9)),
              prop("Cabinet", (3.5, 1.0, 8.0), (0.8, 2.0, 1.6), (0.6, 0.6, 0.62))],
             [person("Room3Enemy1", "gunman", (-1.9, 9.6), (0.0, 0.0)),
              person("Room3Enemy2", "gunman", (1.6, 12.6), (0.0, 0.0)),
              person("Room3Enemy3", "gunman", (-0.4, 13.4), (0.0, 0.0)),
              person("Room1Executed", "executed", (2.2, 7.4), (0.9, 5.8))],
             [execution("Room3Execution", "Room1Executed", "Stab")], length=16.0, width=10.0),
        corridor(12.0, [], [person("Room4Enemy1", "armoured", (0.5, 8.5), (0.0, 0.0)),
                            person("Room4Enemy2", "gunman", (-0.8, 9.5), (0.0, 0.0))],
                 [barrel("Room4Barrel", (-0.2, 9.2))]),
    ]),
    "map09": ("Docks", (0.42, 0.45, 0.5), (0.26, 0.27, 0.3), True, [
        yard([prop("Container", (-4.4, 1.3, 6.5), (2.4, 2.6, 5.0), (0.2, 0.35, 0.55)),
              prop("Bollard", (3.4, 0.4, 8.0), (0.5, 0.8, 0.5), STEEL)],
             [person("Room1Hostage1", "hostage", (-0.6, 9.4), (0.0, 1.5)),
              person("Room1Enemy1", "gunman", (-1.4, 10.0), (0.0, 1.5)),
              person("Room1Enemy2", "gunman", (1.8, 10.4), (0.0, 1.5))]),
        corridor(12.0, [], [person("Room2Enemy1", "gunman", (0.6, 9.0), (0.0, 0.0)),
                            person("Room2Enemy2", "armoured", (-0.6, 10.5), (0.0, 0.0))]),
        yard([prop("Crates", (4.0, 0.6, 4.5), (1.6, 1.2, 1.6))],
             [person("Room3Hostage1", "hostage", (0.3, 9.0), (0.0, 0.0)),
              person("Room3Enemy1", "gunman", (1.1, 9.6), (0.0, 0.0)),
              person("Room3Enemy2", "bomber", (-2.0, 10.6), (0.0, 0.0))],
             [cart("Room3Cart", [(-4.5, 1.5), (-4.5, 5.5), (-4.2, 8.5), (-4.5, 11.2)], use=("entry", 0.1))]),
        room([prop("Net", (-3.2, 0.6, 6.0), (1.2, 1.2, 2.0), (0.35, 0.3, 0.2))],
             [person("Room4Enemy1", "armoured", (-1.0, 8.6), (0.0, 0.0)),
              person("Room4Enemy2", "gunman", (1.6, 9.6), (0.0, 0.0))],
             [crate("Room4Crate", (3.0, 4.0), 1.0, (1.6, 9.6), use=("entry", 0.6))]),
    ]),
    "map10": ("Laboratory", (0.82, 0.85, 0.86), (0.5, 0.52, 0.54), False, [
        room([prop("Bench", (-2.8, 0.5, 6.5), (1.6, 1.0, 2.4), STEEL),
              prop("Bench2", (2.8, 0.5, 4.5), (1.6, 1.0, 2.4), STEEL)],
             [person("Room1Enemy1", "gunman", (-1.8, 8.8), (0.0, 1.5)),
              person("Room1Enemy2", "armoured", (1.2, 10.2), (0.0, 1.5))],
             [glass("Room1Glass", 4.0), loose("Room1Bin", (-2.6, 8.0), (0.5, 3, 5), [("Room1Enemy1", 0.3)])]),
        corridor(10.0, [prop("Trolley", (0.95, 0.4, 5.0), (0.7, 0.8, 1.0), STEEL)], [],
                 [pickup("Room2FirePistol", (0.95, 5.0), "FirePistol", base=0.8)]),
        stairs(2.0, length=10.0),
        room([prop("Tank", (-3.2, 1.0, 6.0), (1.0, 2.0, 1.0), STEEL)],
             [person("Room4Hostage1", "hostage", (0.4, 8.0), (0.0, 0.0)),
              person("Room4Enemy1", "armoured", (1.2, 8.7), (0.0, 0.0)),
              person("Room4Enemy2", "armoured", (-2.0, 9.4), (0.0, 0.0)),
              person("Room4Enemy3", "gunman", (2.4, 10.4), (0.0, 0.0))], width=10.0),
        room([prop("Console", (3.2, 0.6, 4.0), (1.0, 1.2, 1.6), DARK)],
             [person("Room5Enemy1", "bomber", (-1.0, 10.8), (0.0, 0.0)),
              person("Room5Enemy2", "bomber", (1.6, 8.6), (0.0, 0.0)),
              person("Room5Enemy3", "gunman", (-2.2, 8.0), (0.0, 0.0))]),
    ]),
    "map11": ("Tower", (0.55, 0.5, 0.46), (0.3, 0.28, 0.26), True, [
        room([prop("Lift", (-3.0, 1.2, 6.0), (1.6, 2.4, 1.6), STEEL)],
             [person("Room1Enemy1", "gunman", (-1.5, 9.0), (0.0, 1.5)),
              person("Room1Enemy2", "armoured", (1.5, 10.0), (0.0, 1.5))]),
        stairs(1.6),
        room([prop("Crate", (-3.0, 0.5, 4.5), (1.0, 1.0, 1.0))],
             [person("Room3Hostage1", "hostage", (-0.5, 7.6), (0.0, 0.0)),
              person("Room3Enemy1", "gunman", (-1.3, 8.2), (0.0, 0.0)),
              person("Room3Enemy2", "armoured", (1.8, 8.6), (0.0, 0.0)),
              person("Room3Executed", "executed", (2.2, 5.4), (0.9, 3.8))],
             [execution("Room3Execution", "Room3Executed", "Execution2")], length=10.0),
        stairs(1.6),
        yard([prop("Vent", (-4.0, 0.8, 6.0), (1.6, 1.6, 1.6), STEEL),
              prop("Antenna", (4.5, 2.0, 9.0), (0.3, 4.0, 0.3), STEEL)],
             [person("Room5Enemy1", "bomber", (-1.6, 8.8), (0.0, 0.0)),
              person("Room5Enemy2", "armoured", (1.2, 10.0), (0.0, 0.0)),
              person("Room5Enemy3", "gunman", (2.6, 8.4), (0.0, 0.0))],
             [rocket("RoofRocket", (1.6, 19.0), use=("exit", -0.15))]),
    ]),
    # the last level of the main list: the closing sequence of the game beyond its last fight
    "map12": ("Finale", (0.85, 0.84, 0.8), (0.55, 0.52, 0.48), False, [
        room([prop("Column", (-3.0, 1.6, 6.0), (0.6, 3.2, 0.6), (0.85, 0.84, 0.8)),
              prop("Column2", (3.0, 1.6, 6.0), (0.6, 3.2, 0.6), (0.85, 0.84, 0.8))],
             [person("Room1Enemy1", "armoured", (-1.6, 8.8), (0.0, 1.5)),
              person("Room1Enemy2", "gunman", (1.2, 10.0), (0.0, 1.5)),
              person("Room1Enemy3", "gunman", (2.4, 9.2), (0.0, 1.5))]),
        corridor(12.0, [], [person("Room2Enemy1", "armoured", (0.6, 9.0), (0.0, 0.0)),
                            person("Room2Enemy2", "bomber", (-0.6, 10.5), (0.0, 0.0))]),
        room([prop("Altar", (-3.2, 0.6, 5.0), (1.2, 1.2, 2.0), (0.75, 0.7, 0.6))],
             [person("Room3Hostage1", "hostage", (0.4, 8.0), (0.0, 0.0)),
              person("Room3Enemy1", "armoured", (1.2, 8.7), (0.0, 0.0)),
              person("Room3Enemy2", "gunman", (-2.0, 9.4), (0.0, 0.0)),
              person("Room3Enemy3", "bomber", (2.3, 10.6), (0.0, 0.0))]),
        finale_yard(),
    ]),
    "map13": ("Warehouse Yard", (0.6, 0.56, 0.5), (0.36, 0.34, 0.3), True, [
        yard([prop("Truck", (-4.2, 1.2, 6.5), (2.0, 2.4, 5.0), (0.6, 0.2, 0.15))],
             [person("Room1Enemy1", "gunman", (-1.6, 9.0), (0.0, 1.5)),
              person("Room1Enemy2", "gunman", (1.6, 10.2), (0.0, 1.5))],
             [barrel("Room1Barrel", (2.4, 9.6))]),
        corridor(14.0, [], [person("Room2Enemy1", "gunman", (-0.6, 10.0), (0.0, 0.0)),
                            person("Room2Enemy2", "armoured", (0.7, 11.5), (0.0, 0.0))]),
        room([prop("Crate", (-3.0, 0.5, 5.5), (1.0, 1.0, 1.0))],
             [person("Room3Enemy1", "armoured", (-0.6, 9.0), (0.0, 0.0)),
              person("Room3Enemy2", "gunman", (-2.2, 8.4), (0.0, 0.0)),
              person("Room3Enemy3", "gunman", (2.1, 9.8), (0.0, 0.0))],
             [glass("Room3Glass", 5.5, width=2.4)]),
        stairs(-1.2),
        room([prop("Racks", (-3.4, 1.2, 6.0), (0.8, 2.4, 3.0), DARK)],
             [person("Room5Enemy1", "gunman", (-1.0, 10.0), (0.0, 0.0)),
              person("Room5Enemy2", "armoured", (1.6, 8.6), (0.0, 0.0))]),
    ]),
    "map14": ("Boiler Room", (0.45, 0.38, 0.33), (0.25, 0.22, 0.2), True, [
        room([prop("Boiler", (-3.2, 1.2, 6.0), (1.4, 2.4, 2.4), STEEL)],
             [person("Room1Hostage1", "hostage", (-0.7, 9.2), (0.0, 1.5)),
              person("Room1Enemy1", "gunman", (-1.5, 9.8), (0.0, 1.5)),
              person("Room1Enemy2", "armoured", (1.6, 10.4), (0.0, 1.5))]),
        stairs(-1.6),
        room([prop("Pipes", (3.4, 1.0, 6.0), (0.6, 2.0, 6.0), STEEL)],
             [person("Room3Enemy1", "gunman", (-1.0, 10.8), (0.0, 0.0)),
              person("Room3Enemy2", "armoured", (1.6, 8.6), (0.0, 0.0)),
              person("Room3Enemy3", "gunman", (-2.2, 8.0), (0.0, 0.0))],
             [cart("Room3Cart", [(-3.3, 1.5), (-3.3, 5.5), (-3.0, 8.5), (-3.3, 11.2)], use=("entry", 0.1)),
              crate("Room3Crate", (3.0, 4.0), 1.0, (1.6, 8.6)),
              cutscene("Room3Ambush", [(0.0, 0.2, 0.5, 66)], on_success=["Room3Crate"], use=("entry", 0.05))]),
        corridor(12.0, [], [person("Room4Enemy1", "gunman", (0.6, 9.0), (0.0, 0.0)),
                            person("Room4Enemy2", "gunman", (-0.6, 10.5), (0.0, 0.0))]),
    ]),
    "map15": ("Station", (0.7, 0.7, 0.66), (0.4, 0.4, 0.42), False, [
        room([prop("Kiosk", (-3.0, 1.0, 6.0), (1.6, 2.0, 1.6), (0.7, 0.3, 0.2))],
             [person("Room1Enemy1", "gunman", (-1.6, 8.8), (0.0, 1.5)),
              person("Room1Enemy2", "gunman", (1.2, 10.0), (0.0, 1.5))]),
        room([prop("Bench", (-4.5, 0.4, 6.0), (1.0, 0.8, 3.0), WOOD),
              prop("Bench2", (4.5, 0.4, 9.0), (1.0, 0.8, 3.0), WOOD)],
             [person("Room2Enemy1", "armoured", (-1.9, 9.6), (0.0, 0.0)),
              person("Room2Enemy2", "gunman", (1.6, 12.6), (0.0, 0.0)),
              person("Room2Enemy3", "bomber", (-0.4, 13.4), (0.0, 0.0))],
             [loose("Room2Bin", (-1.2, 9.0), (0, 3, 6), [("Room2Enemy1", 0.35)])], length=16.0, width=12.0),
        stairs(1.2),
        room([prop("Gate", (3.0, 0.6, 5.0), (2.0, 1.2, 0.3), (0.85, 0.7, 0.1))],
             [person("Room4Enemy1", "armoured", (-0.6, 9.0), (0.0, 0.0)),
              person("Room4Enemy2", "gunman", (-2.2, 8.4), (0.0, 0.0)),
              person("Room4Enemy3", "gunman", (2.1, 9.8), (0.0, 0.0))]),
    ]),
    "map16": ("Garden", (0.55, 0.6, 0.45), (0.3, 0.42, 0.22), False, [
        yard([prop("Hedge", (-4.5, 0.7, 6.0), (1.0, 1.4, 6.0), (0.2, 0.45, 0.2)),
              prop("Shed", (4.2, 1.2, 8.5), (2.0, 2.4, 2.0), WOOD)],
             [person("Room1Hostage1", "hostage", (0.8, 9.4), (0.0, 1.5)),
              person("Room1Enemy1", "gunman", (1.7, 10.0), (0.0, 1.5)),
              person("Room1Enemy2", "armoured", (-1.8, 9.0), (0.0, 1.5))]),
        corridor(10.0, [], [person("Room2Enemy1", "bomber", (0.6, 8.0), (0.0, 0.0))]),
        yard([prop("Hedge", (-4.5, 0.7, 5.0), (2.0, 1.4, 1.0), (0.2, 0.45, 0.2))],
             [person("Room3Hostage1", "hostage", (0.3, 9.0), (0.0, 0.0)),
              person("Room3Enemy1", "gunman", (1.1, 9.6), (0.0, 0.0)),
              person("Room3Enemy2", "armoured", (-2.0, 10.6), (0.0, 0.0)),
              person("Room3Enemy3", "gunman", (2.6, 8.0), (0.0, 0.0))]),
        stairs(1.2),
        room([prop("Potting", (3.2, 0.5, 5.0), (1.2, 1.0, 2.4), WOOD)],
             [person("Room5Enemy1", "armoured", (-1.0, 8.6), (0.0, 0.0)),
              person("Room5Enemy2", "gunman", (1.6, 9.6), (0.0, 0.0))], length=11.0),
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
    "map06": {"music": "Pressure", "preset": "Indoor", "outside_preset": "Outdoor"},
    "map07": {"music": "Drive", "preset": None, "start_outside": True},
    "map08": {"music": "Pressure", "preset": "Indoor", "outside_preset": "Dusk", "impact": "ImpactConcrete"},
    "map09": {"music": "Nightfall", "preset": "Night", "start_outside": True},
    "map10": {"music": "Pressure", "preset": "Indoor", "outside_preset": "Outdoor"},
    "map11": {"music": "Nightfall", "preset": "Dusk"},
    "map12": {"music": "Drive", "preset": "Heaven"},
    "map13": {"music": "Drive", "preset": "Dusk", "start_outside": True, "repeat_looks": True},
    "map14": {"music": "Nightfall", "preset": "Night", "repeat_looks": True},
    "map15": {"music": "Pressure", "preset": "Indoor", "outside_preset": "Outdoor", "repeat_looks": True},
    "map16": {"music": "Drive", "preset": None, "start_outside": True, "repeat_looks": True},
}
# Sky colours, fog and ambient light of the presets under Environment/.
ENV_PRESETS = {
    "Indoor": {"SkyTop": [0.55, 0.6, 0.68, 1], "SkyMid": [0.78, 0.78, 0.76, 1], "SkyBottom": [0.36, 0.34, 0.3, 1],
               "FogColor": [0.5, 0.47, 0.42, 1], "AmbientColor": [0.42, 0.38, 0.34, 1]},
    "Outdoor": {"SkyTop": [0.2, 0.42, 0.85, 1], "SkyMid": [0.78, 0.86, 0.95, 1], "SkyBottom": [0.32, 0.36, 0.28, 1],
                "FogColor": [0.68, 0.75, 0.85, 1], "AmbientColor": [0.38, 0.4, 0.46, 1]},
    "Dusk": {"SkyTop": [0.25, 0.22, 0.45, 1], "SkyMid": [0.95, 0.55, 0.35, 1], "SkyBottom": [0.3, 0.22, 0.2, 1],
             "FogColor": [0.7, 0.45, 0.35, 1], "AmbientColor": [0.4, 0.32, 0.3, 1]},
    "Heaven": {"SkyTop": [0.75, 0.85, 1.0, 1], "SkyMid": [1.0, 0.97, 0.9, 1], "SkyBottom": [0.95, 0.9, 0.8, 1],
               "FogColor": [0.95, 0.93, 0.88, 1], "AmbientColor": [0.55, 0.53, 0.5, 1]},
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
# Levels 0 to 11 play the main list once; the repeatable list then cycles for good.
MAIN_MAPS = ["map01", "map02", "map03", "map04", "map05", "map06", "map07", "map08", "map09", "map10", "map11",
             "map12"]
REPEATABLE_MAPS = ["map13", "map14", "map15", "map16"]
PLAYER_START = (0.0, 0.0, 1.5)


def guid(map_name, object_name):
    return str(uuid.uuid5(uuid.NAMESPACE_URL, f"railshot/{map_name}/{object_name}"))


class Layout:
    """Where the rooms of a map lie: each begins where the one before ends, on the floor height
    the one before leaves off at (a flight of stairs climbs or drops on its way)."""

    def __init__(self, rooms):
        self.rooms = rooms
        self.starts, self.bases = [], []
        z, y = 0.0, 0.0
        for r in rooms:
            self.starts.append(z)
            self.bases.append(y)
            z += r["length"]
            y += r["rise"]

    def z0(self, index):
        return self.starts[index]

    def end(self, index):
        return self.starts[index] + self.rooms[index]["length"]

    def base(self, index):
        """The floor height where the room begins."""
        return self.bases[index]

    def exit(self, index):
        """The floor height at the room's far door."""
        return self.bases[index] + self.rooms[index]["rise"]

    def flight(self, index):
        """Where a room's flight begins and ends (room z)."""
        return STAIRS_LANDING, self.rooms[index]["length"] - STAIRS_LANDING

    def floor(self, index, z):
        """The floor height at room z `z` of room `index` (along a flight, the line of its nosings)."""
        rise = self.rooms[index]["rise"]
        if not rise:
            return self.bases[index]
        if "pit" in self.rooms[index]:
            return self.bases[index] + (rise if z >= self.rooms[index]["pit"] else 0.0)
        a, b = self.flight(index)
        return self.bases[index] + rise * min(1.0, max(0.0, (z - a) / (b - a)))

    def height(self, z):
        """The floor height at map z `z` (before the first room, the first room's)."""
        index = next((i for i in range(len(self.rooms)) if z < self.end(i)), len(self.rooms) - 1)
        return self.floor(index, z - self.starts[index])

    def world(self, index, x, z):
        """Room coordinates (x, z) of room `index` in the map."""
        return (x, self.starts[index] + z)

    def point(self, index, x, z, up=0.0):
        """Room coordinates (x, z) of room `index` on its floor, `up` above it, in the map."""
        return (x, self.floor(index, z) + up, self.starts[index] + z)


def layout_of(map_name):
    return Layout(LEVELS[map_name][4])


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
CEILING_MESH = "SM_Bld_Ceiling_01"
NAMED_MESHES = [CEILING_MESH, "SM_Prop_Light_Generic_01"]


def unit_cube_obj():
    corners = [(x, y, z) for x in (-0.5, 0.5) for y in (-0.5, 0.5) for z in (-0.5, 0.5)]
    lines = ["# a unit cube centred on its origin"] + [f"v {x} {y} {z}" for x, y, z in corners]
    lines += ["vn 1 0 0", "vn -1 0 0", "vn 0 1 0", "vn 0 -1 0", "vn 0 0 1", "vn 0 0 -1"]
    # corner index = 4x + 2y + z + 1, each face counter-clockwise seen from outside
    faces = [((5, 7, 8, 6), 1), ((1, 2, 4, 3), 2), ((3, 4, 8, 7), 3), ((1, 5, 6, 2), 4),
             ((2, 6, 8, 4), 5), ((1, 3, 7, 5), 6)]
    lines += ["f " + " ".join(f"{v}//{n}" for v in quad) for quad, n in faces]
    return "\n".join(lines) + "\n"


def ceiling_lights(layout, index):
    """Two lamp panels under the ceiling, lit from within; they go with the ceiling."""
    r = layout.rooms[index]
    zc = layout.z0(index) + r["length"] / 2
    top = max(layout.base(index), layout.exit(index)) + WALL_HEIGHT
    lamps = []
    for k, dz in enumerate((-3.0, 3.0) if r["length"] >= 9.0 else (0.0,)):
        lamp = box(f"CeilingLight{k + 1}", (0, top - 0.05, zc + dz), (1.2, 0.06, 0.5), (1.0, 0.96, 0.85),
                   mesh="SM_Prop_Light_Generic_01")
        lamp["components"] = lamp["components"][:1]
        lamp["components"][0]["fields"]["Material"] = {"asset": "Environment/LampPanel"}
        lamps.append(lamp)
    return lamps


def wall_box(name, x0, x1, y0, y1, z, wall):
    """A wall across the map at `z`, from x0 to x1 and from y0 to y1."""
    return box(name, ((x0 + x1) / 2, (y0 + y1) / 2, z), (x1 - x0, y1 - y0, 0.2), wall, material="Plaster")


def near_wall(layout, index, low, high, wall):
    """What closes the room's entrance end where the door wall of the room before does not reach:
    beside it when this room is wider, above or below it when this room climbs or drops."""
    half = layout.rooms[index]["width"] / 2
    before = index - 1
    before_half = layout.rooms[before]["width"] / 2
    door_low, door_high = layout.exit(before), layout.exit(before) + WALL_HEIGHT
    z0 = layout.z0(index)
    parts = []
    if half > before_half:
        parts += [wall_box("WallNearLeft", -half, -before_half, low, high, z0, wall),
                  wall_box("WallNearRight", before_half, half, low, high, z0, wall)]
    inner = min(half, before_half)
    if high > door_high + 1e-6:
        parts.append(wall_box("WallNearTop", -inner, inner, door_high, high, z0, wall))
    if low < door_low - 1e-6:
        parts.append(wall_box("WallNearBottom", -inner, inner, low, door_low, z0, wall))
    return parts


def steps(layout, index, floor):
    """The steps of a flight and its upper landing, solid down to the room's lower floor."""
    r = layout.rooms[index]
    rise, base, z0 = r["rise"], layout.base(index), layout.z0(index)
    low = min(base, base + rise)
    a, b = layout.flight(index)
    count = max(1, math.ceil(abs(rise) / STEP_HEIGHT - 1e-6))
    depth = (b - a) / count
    # (name, z from, z to, top): the landing at the upper end, then every step
    blocks = [("LandingTop", b, r["length"], base + rise) if rise > 0 else ("LandingTop", 0.0, a, base)]
    blocks += [(f"Step{k + 1}", a + k * depth, a + (k + 1) * depth, base + rise * (k + 1) / count) for k in range(count)]
    parts = []
    for name, za, zb, top in blocks:
        if top - low > 1e-3:
            parts.append(box(name, (0, (low + top) / 2, z0 + (za + zb) / 2), (r["width"], top - low, zb - za), floor,
                             material="Concrete"))
    return parts


def shell(layout, index, wall, floor):
    """Floor, ceiling (none in a yard), side walls, the far wall with the door gap, and what closes
    the entrance end: the back wall of the first room, or the part the room before leaves open."""
    r = layout.rooms[index]
    length, width = r["length"], r["width"]
    z0 = layout.z0(index)
    zc = z0 + length / 2
    half = width / 2
    side = (width - DOOR_WIDTH) / 2
    low = min(layout.base(index), layout.exit(index))
    high = max(layout.base(index), layout.exit(index)) + WALL_HEIGHT
    door_y = layout.exit(index)
    height = high - low
    parts = [
        box("Floor", (0, low - 0.05, zc), (width, 0.1, length), floor,
            material="Grass" if r["outside"] else "Concrete", shadow=False),
        box("WallLeft", (-half - 0.1, low + height / 2, zc), (0.2, height, length), wall, material="Plaster"),
        box("WallRight", (half + 0.1, low + height / 2, zc), (0.2, height, length), wall, material="Plaster"),
        box("WallFarLeft", (-(DOOR_WIDTH + side) / 2, door_y + WALL_HEIGHT / 2, z0 + length), (side, WALL_HEIGHT, 0.2),
            wall, material="Plaster"),
        box("WallFarRight", ((DOOR_WIDTH + side) / 2, door_y + WALL_HEIGHT / 2, z0 + length), (side, WALL_HEIGHT, 0.2),
            wall, material="Plaster"),
        # the lintel over the door, clear of the leaf's swing
        box("WallFarTop", (0, door_y + (DOOR_HEIGHT + LINTEL_GAP + WALL_HEIGHT) / 2, z0 + length),
            (DOOR_WIDTH, WALL_HEIGHT - DOOR_HEIGHT - LINTEL_GAP, 0.2), wall, material="Plaster"),
    ]
    if door_y > low + 1e-6:
        parts.append(wall_box("WallFarBottom", -half, half, low, door_y, z0 + length, wall))
    if not r["outside"]:
        parts.insert(1, box("Ceiling", (0, high + 0.05, zc), (width, 0.1, length), wall, mesh=CEILING_MESH,
                            material="Plaster", shadow=False))
        parts += ceiling_lights(layout, index)
    if r["rise"] and "pit" not in r:
        parts += steps(layout, index, floor)
    if index == 0:
        parts.append(box("WallBack", (0, WALL_HEIGHT / 2, z0), (width, WALL_HEIGHT, 0.2), wall, material="Plaster"))
    else:
        parts += near_wall(layout, index, low, high, wall)
    return parts


def props(layout, index, room_props):
    """The room's boxes; their height is counted from the floor beneath them."""
    return [box(name, layout.point(index, c[0], c[2], c[1]), size, colour) for name, c, size, colour in room_props]


def speakers(layout, index):
    """A pair of loudspeakers high on the side walls of a room, pulsing with the music."""
    half = layout.rooms[index]["width"] / 2
    y = layout.floor(index, 3.0) + WALL_HEIGHT - 0.6
    z = layout.z0(index) + 3.0
    out = []
    for side, x in (("Left", -half + 0.25), ("Right", half - 0.25)):
        # The cabinet's collider stays put; only its drawing pulses (a collider rescaled every
        # step would be rebuilt every step).
        speaker = box(f"Speaker{side}", (x, y, z), (0.4, 0.6, 0.4), (0.12, 0.12, 0.14), material="Fabric")
        drawing = speaker["components"].pop(0)
        speaker["children"] = [{"name": "Cabinet", "layer": speaker["layer"], "components": [
            drawing, {"type": "ScaleToBeat", "fields": {"SmoothTime": 0.06, "ValueMlp": 0.6}}]}]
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


def standing(layout, index, at):
    """The height of the floor at room point `at` (0 on the ground floor)."""
    y = layout.floor(index, at[1])
    return round(y, 4) if y else 0


def character(map_name, layout, index, p, placeholder, enemy_fields):
    x, z = layout.world(index, *p["at"])
    face = layout.world(index, *p["face"])
    fields = {"guid": guid(map_name, p["name"])} | (EXECUTED_FIELDS if p["kind"] == "executed" else {})
    if p["idle"]:
        fields["IdleState"] = p["idle"]
    entry = {"name": p["name"], "id": p["name"], "position": [x, standing(layout, index, p["at"]), z],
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


def set_piece(map_name, layout, index, piece):
    x, z = layout.world(index, *piece["at"])
    y = standing(layout, index, piece["at"])
    fields = {"guid": guid(map_name, piece["name"])}
    if piece["kind"] in FINALE_PIECES:
        return FINALE_PIECES[piece["kind"]](layout, index, piece, {"name": piece["name"], "id": piece["name"],
                                                                   "position": [x, y, z]}, fields)
    if piece["kind"] == "cutscene":
        calls = lambda names: [{"Target": {"ref": n}, "Method": "Use"} for n in names]
        return {"name": piece["name"], "id": piece["name"], "position": [x, y, z], "components": [
            {"type": "Cutscene", "fields": fields | {
                "Markers": [{"Time": t, "Setup": {"TargetRange": r, "TargetAngle": a, "ArrowSpeed": v}}
                            for t, r, a, v in piece["markers"]],
                "OnQTESuccess": calls(piece["success"]), "OnQTEFail": calls(piece["fail"])}}]}
    if piece["kind"] == "branch":
        return branch_entry(map_name, layout, index, piece)
    if piece["kind"] == "marker":
        return {"name": piece["name"], "id": piece["name"], "position": [x, 0.0, z], "active": False,
                "components": [{"type": "MapObject", "fields": fields}],
                "children": [{"name": "Stripe", "position": [0, 0.02, 0], "scale": [0.5, 0.02, 3.0], "components": [
                    {"type": "MeshRenderer", "fields": {"Primitive": "Cube", "Material": TRIGGER_MATERIAL,
                                                        "Color": list(piece["colour"])}}]}]}
    if piece["kind"] == "execution":
        return {"name": piece["name"], "id": piece["name"], "position": [x, y, z], "components": [
            {"type": "ExecutionEntry", "fields": fields | {
                "Enemy": {"ref": piece["enemy"], "type": "Enemy"}, "ExecutionData": piece["data"],
                "ShouldShowTapIndicator": True, "ShowWeaponOnFinish": True}}]}
    entry = {"prefab": SET_PIECE_PREFABS[piece["kind"]], "name": piece["name"], "id": piece["name"],
             "position": [x, y + piece.get("base", 0.0), z]}
    if piece["kind"] == "loose":
        fields |= {"StartForce": list(piece["force"]),
                   "ScriptedHits": [{"Target": {"ref": enemy, "type": "Enemy"}, "Delay": delay}
                                    for enemy, delay in piece["hits"]]}
    if piece["kind"] == "pickup":
        fields["Weapon"] = piece["weapon"]
    if piece["kind"] == "glass":
        entry["position"][1] = y + GLASS_HEIGHT / 2
        entry["scale"] = [piece["width"], GLASS_HEIGHT, 0.04]
    components = [{"type": SET_PIECE_TYPES[piece["kind"]], "fields": fields}]
    if piece["kind"] == "cart":
        points = [list(layout.world(index, *p)) for p in piece["path"]]
        components.append({"type": "SplineFollower", "fields": {"Points": [[px, y + 0.0, pz] for px, pz in points]}})
    if piece["kind"] == "crate":
        tx, tz = layout.world(index, *piece["towards"])
        entry["rotation"] = [0, round(yaw_towards((x, z), (tx, tz)), 1), 0]
    return entry | {"components": components}


# Framed pictures on the side walls, by map and room: (name, wall side -1 left / 1 right, z in the
# room, picture: "UserArt" for the player's own painting, else a built-in sprite of Posters/).
POSTERS = {
    "map01": {0: [("PosterUserArt", -1, 10.2, "UserArt"), ("PosterSunset", 1, 6.5, "Sunset")]},
    "map02": {0: [("PosterUserArt", -1, 4.5, "UserArt")], 1: [("PosterTarget", 1, 3.0, "Target")]},
}
POSTER_HEIGHT = 1.4


def poster(map_name, layout, index, name, side, z, picture):
    """A picture in a frame hung on a side wall, facing into the room; the frame is scaled to
    the picture's width when the level starts."""
    fields = {"guid": guid(map_name, name), "ImageSource": "UserArt" if picture == "UserArt" else "BuiltIn",
              "SpriteRenderer": {"ref": f"{name}/Frame/Picture", "type": "MeshRenderer"},
              "FrameRenderer": {"ref": f"{name}/Frame", "type": "MeshRenderer"}, "FrameColor": [0.28, 0.2, 0.12, 1]}
    if picture != "UserArt":
        fields["Sprite"] = {"asset": f"Posters/{picture}"}
    half = layout.rooms[index]["width"] / 2
    return {"name": name, "id": name, "position": [side * (half - 0.03), layout.base(index) + 1.9, layout.z0(index) + z],
            "rotation": [0, 90 * side, 0], "scale": [POSTER_HEIGHT, POSTER_HEIGHT, 0.04],
            "components": [{"type": "Poster", "fields": fields}],
            "children": [{"name": "Frame", "components": [
                {"type": "MeshRenderer", "fields": {"Primitive": "Cube", "Material": {"asset": "Posters/Frame"}}}],
                "children": [{"name": "Picture", "position": [0, 0, -0.6], "scale": [0.9, 0.92, 1], "components": [
                    {"type": "MeshRenderer", "fields": {"Primitive": "Quad", "Material": {"asset": "Posters/Picture"},
                                                        "CastShadows": False}}]}]}]}


GATE_COLOUR = (0.92, 0.86, 0.6)
CLOUD = (0.96, 0.96, 0.98)


def overlay(name, sort_order, children, active=False, components=()):
    """A screen-filling canvas of the map."""
    return {"name": name, "active": active, "components": [
        {"type": "Canvas", "fields": {"SortOrder": sort_order}},
        {"type": "RectTransform", "fields": {"AnchorMin": [0, 0], "AnchorMax": [1, 1], "AnchoredPosition": [0, 0],
                                             "SizeDelta": [0, 0], "Pivot": [0.5, 0.5]}}] + list(components),
            "children": children}


def gates_piece(layout, index, piece, entry, fields):
    gid = piece["name"]
    half = layout.rooms[index]["width"] / 2
    ref = lambda path, kind=None: {"ref": f"{gid}/{path}"} | ({"type": kind} if kind else {})

    def gate(side, x, yaw, leaf_x):
        # open, a leaf lies back along its wall; closed, the two meet in the middle
        return {"name": side, "position": [x, 0, piece["gate_z"]], "rotation": [0, yaw, 0], "children": [
            box("Leaf", (leaf_x, WALL_HEIGHT / 2, 0), (half, WALL_HEIGHT, 0.15), GATE_COLOUR, material="Metal")]}

    floor = box("HeavenFloor", (0, -0.05, layout.rooms[index]["pit"] / 2),
                (2 * half, 0.1, layout.rooms[index]["pit"]), CLOUD, material="Plaster")
    title = {"name": "Text", "components": [
        {"type": "RectTransform", "fields": {"AnchorMin": [0, 0.5], "AnchorMax": [1, 0.5], "AnchoredPosition": [0, 120],
                                             "SizeDelta": [0, 120], "Pivot": [0.5, 0.5]}},
        {"type": "Text", "fields": {"Content": "THE LAST DOOR", "FontSize": 72, "Alignment": "MiddleCenter",
                                    "Color": [1, 0.92, 0.7, 1], "RaycastTarget": False}}]}
    fields |= {"LeftGate": ref("LeftGate", "Transform"), "RightGate": ref("RightGate", "Transform"),
               "GateCloseSound": {"ref": gid, "type": "AudioSource"}, "GateCloseSoundDelay": 0.6,
               "GateCloseTween": {"Time": 0.8, "Ease": "OutQuad"}, "LeftGateClosedAngle": 180,
               "RightGateClosedAngle": -180, "HeavenFloor": ref("HeavenFloor"),
               "FallSetSkybox": {"asset": "Environment/HellSky"}, "LandFX": ref("LandFX"), "PlayLandBlink": True,
               "LandBlink": {"Color": [1, 1, 1, 1], "InTime": 0.05, "OutTime": 0.5},
               "FinishUI": ref("FinishUI", "CanvasGroup"), "FinishText": ref("FinishUI/Text", "Text"),
               "FinishTextTween": {"Time": 1.2, "Ease": "Linear"}, "FinishTextDelay": 0.3}
    land = {"name": "LandFX", "active": False, "position": [0, -FINALE_DROP + 0.02, 12.4],
            "scale": [3.0, 0.02, 3.0], "components": [{"type": "MeshRenderer", "fields": {
                "Primitive": "Cylinder", "Color": [1, 0.95, 0.8, 0.6], "Material": TRIGGER_MATERIAL}}]}
    return entry | {"components": [
        {"type": "HeavenHell", "fields": fields},
        {"type": "AudioSource", "fields": {"Clip": {"asset": "Sounds/Door_Kick"}, "PlayOnAwake": False}}],
        "children": [gate("LeftGate", -half, 270, -half / 2), gate("RightGate", half, 90, half / 2), floor, land,
                     overlay("FinishUI", 70, [title], components=[
                         {"type": "CanvasGroup", "fields": {"Alpha": 0, "Interactable": False,
                                                            "BlocksRaycasts": False}}])]}


def pot_piece(layout, index, piece, entry, fields):
    gid = piece["name"]
    pot = lambda name, size, active: {"name": name, "active": active, "position": [0, size / 2, 0],
                                      "scale": [size * 0.8, size / 2, size * 0.8], "components": [
        {"type": "MeshRenderer", "fields": {"Primitive": "Cylinder", "Color": [0.62, 0.3, 0.18, 1],
                                            "Material": surface("Concrete")}}]}
    black = {"name": "Black", "components": [
        {"type": "RectTransform", "fields": {"AnchorMin": [0, 0], "AnchorMax": [1, 1], "AnchoredPosition": [0, 0],
                                             "SizeDelta": [0, 0], "Pivot": [0.5, 0.5]}},
        {"type": "Image", "fields": {"Color": [0, 0, 0, 1], "RaycastTarget": False}}]}
    fields |= {"SmallPot": {"ref": f"{gid}/SmallPot"}, "BigPot": {"ref": f"{gid}/BigPot"},
               "BigPotMovement": {"Time": 0.6, "Ease": "InQuad"}, "BlackUI": {"ref": f"{gid}/BlackUI"},
               "FinishUsable": {"ref": piece["finish"], "type": "Final"}}
    return entry | {"components": [{"type": "DecorPot", "fields": fields}],
                    "children": [pot("SmallPot", 0.5, True), pot("BigPot", 1.4, False), overlay("BlackUI", 60, [black])]}


PLANET_ABOVE = (0.0, 45.0, 70.0)  # where the planet hangs, from the closing camera


def final_piece(layout, index, piece, entry, fields):
    gid = piece["name"]
    px, py, pz = PLANET_ABOVE
    pitch = -math.degrees(math.atan2(py - 1.6, pz))
    fields |= {"PlanetExplosion": {"ref": f"{gid}/PlanetExplosion"},
               "VCamera": {"ref": f"{gid}/ClosingCamera", "type": "VirtualCamera"},
               "StartBlink": {"Color": [1, 1, 1, 1], "InTime": 0.3, "OutTime": 1.0},
               "ToDisable": [{"ref": name} for name in piece["to_disable"]]}
    planet = {"name": "Planet", "position": [px, py, pz], "scale": [14, 14, 14], "components": [
        {"type": "MeshRenderer", "fields": {"Primitive": "Sphere", "Color": [0.3, 0.45, 0.8, 1]}}]}
    return entry | {"components": [{"type": "Final", "fields": fields}], "children": [
        planet,
        {"prefab": "Effects/Explosion", "name": "PlanetExplosion", "active": False, "position": [px, py, pz - 8],
         "scale": [6, 6, 6]},
        {"name": "ClosingCamera", "active": False, "position": [0, 1.6, 0], "rotation": [round(pitch, 2), 0, 0],
         "components": [{"type": "VirtualCamera", "fields": {"Priority": 20, "FieldOfView": 55,
                                                             "NearClipPlane": 0.05, "FarClipPlane": 200}}]}]}


FINALE_PIECES = {"heavenhell": gates_piece, "decorpot": pot_piece, "final": final_piece}
BRANCH_DEPTH = 0.6


def branch_entry(map_name, layout, index, piece):
    """The fork's volume (a trigger that offers the branch), its start and its look target."""
    x, z = layout.world(index, *piece["at"])
    lx, ly, lz = piece["look_at"]
    lz += layout.z0(index)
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


def door(map_name, layout, index):
    name = f"Door{index + 1}"
    y = layout.exit(index)
    # The leaf turns about a hinge at the left post when the door is kicked open.
    return {"name": name, "id": name, "position": [0, round(y, 4) if y else 0, layout.end(index)], "layer": LAYER_DOOR,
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
                    # on a phone held upright the weapon keeps its landscape place on the screen
                    {"name": "WeaponAnchor", "components": [{"type": "WeaponScreenFit", "fields": {
                        "Lens": ref("CameraPivot/Bobber/VirtualCamera", "HorizontalFOV")}}], "children": [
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


def phase_eye(layout, index):
    """About where the camera stands while the phase of room `index` runs."""
    return (0.0, PLAYER_START[2] + 1.0) if index == 0 else (0.0, layout.z0(index) + 0.5)


def coin_target(people):
    """The person a room's coin hangs in front of: its first armed enemy in the open."""
    return next((p for p in people if p["kind"] != "hostage" and not p["behind_door"]), None)


def coin(map_name, layout, index, person):
    """A coin before `person`'s head on the line to the player: a thin gold disc that turns to
    the camera, with the two halves it breaks into when shot."""
    x, z = layout.world(index, *person["at"])
    ex, ez = phase_eye(layout, index)
    dx, dz = ex - x, ez - z
    length = math.hypot(dx, dz)
    cx, cz = x + dx / length * COIN_BEFORE_HEAD, z + dz / length * COIN_BEFORE_HEAD
    name = f"Coin{index + 1}"

    def half(side, offset):
        return {"name": side, "active": False, "layer": LAYER_COLLECTABLE, "position": [offset, 0, 0],
                "scale": [0.22, 0.45, 0.05],
                "components": [{"type": "MeshRenderer", "fields": {"Primitive": "Cube", "Color": list(GOLD) + [1]}},
                               {"type": "BoxCollider"}, {"type": "Rigidbody", "fields": {"mass": 0.1}}]}

    height = COIN_HEIGHT + standing(layout, index, person["at"])
    return {"name": name, "id": name, "position": [round(cx, 3), round(height, 4), round(cz, 3)],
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
    layout = Layout(rooms)
    for i, r in enumerate(rooms):
        people = [character(name, layout, i, p, placeholder, enemy_fields) for p in r["people"]]
        pieces = [set_piece(name, layout, i, piece) for piece in r["pieces"]]
        d = door(name, layout, i)
        if i == len(rooms) - 1:
            final_door(d, looks)
        pieces += [poster(name, layout, i, *p) for p in POSTERS.get(name, {}).get(i, [])]
        target = coin_target(r["people"])
        coins = [coin(name, layout, i, target)] if target else []
        # The room's far door belongs to it: the final door makes its room the final room.
        children += [{"name": f"Room{i + 1}", "components": [{"type": "Room"}],
                      "children": shell(layout, i, wall, floor) + props(layout, i, r["props"]) + speakers(layout, i)
                      + people + pieces + coins + [d]}]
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
    # the sky the finale's fall turns to: the panorama of flame-red cloud
    write(RESOURCES / "Environment" / "HellSky.json", {"asset": "Engine.Material", "fields": {
        "Color": [0.9, 0.25, 0.12, 1], "Texture": "Resources/Textures/SmokePuff.png", "Lit": False}})
    write(RESOURCES / (TRIGGER_MATERIAL + ".json"), {"asset": "Engine.Material", "fields": {
        "Color": "#ffffff", "Lit": False, "Transparent": True}})
    write(RESOURCES / "MapProvider.json", {"asset": "MapProvider", "fields": {
        "mapTemplateNames": MAIN_MAPS, "mapRepetableTemplateNames": REPEATABLE_MAPS}})
