#!/usr/bin/env python3
"""Writes the runs of the maps (content/Resources/Runs/<map>.run.json) from each map's route.

A route is a list of waypoints: a time, a position of the character's feet and a point the
camera looks at. Between waypoints the feet move along a Catmull-Rom curve (so the walk turns
without corners) and the look direction turns with an eased blend; a waypoint repeated at a
later time is a stop. Frames are sampled at 60 a second. Events (slow motion and kicks) are
listed with their times; a slow-motion phase names its enemies (their guids) and asks for as
many kills as it names armed enemies; a kick names the door it opens.

Every route is checked against its map (make_maps.py) before it is written: no enemy may see the
player's camera (past walls, props and closed doors) before its phase begins, every enemy of a
phase comes into view during it, and every hostage has its captor within reach. The runs are
written without door motions: bake them afterwards with
`railshot run-bake-doors content/Resources/Runs/<map>.run.json --map <map>`, then pack them
(`railshot run-pack content/Resources/Runs/<map>.run.json`). Uses only the standard library."""
import json
import math
import sys

from health_content import HOSTAGE_MIN_LEVEL
from make_maps import (CEILING_MESH, JUMP_HEIGHT, JUMP_LENGTH, JUMP_Z, LEVELS, LINTEL_GAP, MAIN_MAPS, PLAYER_START,
                       REPEATABLE_MAPS, RESOURCES, TRIGGERS, guid, layout_of, map_template)

FPS = 60
EYE_HEIGHT = 1.6
WALK_BOB = {"axisBob": "XY", "speed": 7.0, "amount": [0.035, 0.03],
            "cameraRoll": {"isCameraRolling": False, "rollSpeed": 4.7, "rollAngle": 0.25}}
STAND_BOB = {"axisBob": "XY", "speed": 0.0, "amount": [0.0, 0.0],
             "cameraRoll": {"isCameraRolling": False, "rollSpeed": 4.7, "rollAngle": 0.25}}
WALKING_SPEED = 0.3  # m/s above which the head bobs
DOOR_STAND = 1.4  # how far before a door the character stops to kick it
KICK_DELAY = 0.2  # from the stop to the kick
DOOR_OPENS = 0.25  # from the kick until the leaf no longer hides the room behind
PHASE_AFTER_KICK = 0.3  # from the kick until the slow motion of the room behind
ENEMY_HEAD = 1.55
CHEST = 1.2
CROUCHED_CHEST = 0.85
# An enemy may see the player this long before its phase begins (its aim time is real seconds).
SIGHT_LEAD = 0.6
FIRST_PHASE = 0.5  # when the first room's phase begins
IN_VIEW = math.radians(28)
SHOT_RADIUS = 0.3  # the thickness of the player's shot
# Real seconds from an enemy seeing the player until a shot can reach it (its aim takes 2 s or
# more, after its action delay and the turn to the aim).
SHOOT_WITHIN = 1.2
SLOW_MOTION = 0.4  # the time scale of a phase
SHORTEST_RUN, LONGEST_RUN = 20.0, 60.0  # seconds
# In the order of the weapon types: a pickup event stores the index.
WEAPON_TYPES = ["Shotgun", "AssaultRifle03", "Crossbow", "FirePistol", "GrenadeGun"]
PICKUP_REACH = 1.6  # the playback's pickup search radius round the feet


class Route:
    """Waypoints and events of one map's run, written in the map's terms."""

    def __init__(self, map_name, start=PLAYER_START):
        self.map = map_name
        self.layout = layout_of(map_name)
        self.people = {p["name"]: (i, p) for i, r in enumerate(LEVELS[map_name][4]) for p in r["people"]}
        self.pieces = {p["name"]: (i, p) for i, r in enumerate(LEVELS[map_name][4]) for p in r["pieces"]}
        self.t = 0.0
        self.pos = start
        self.waypoints = []
        self.events = []
        self.on_sight = []

    def door_z(self, room):
        """Where the far door of room `room` (counted from 0) stands."""
        return self.layout.end(room)

    def ground(self, x, z):
        """A point on the floor at map (x, z)."""
        return (x, self.layout.height(z), z)

    def target(self, look):
        if isinstance(look, tuple):
            return look
        if look.startswith("Door"):
            room = int(look[4:]) - 1
            return (0.0, self.layout.exit(room) + 1.2, self.door_z(room))
        room, p = self.people[look]
        return self.layout.point(room, *p["at"], CROUCHED_CHEST if p["idle"] == "Crouch" else CHEST)

    def start(self, look):
        self.waypoints.append((0.0, self.pos, self.target(look)))
        return self

    def walk(self, duration, to, look):
        self.t = round(self.t + duration, 3)
        self.pos = to
        self.waypoints.append((self.t, to, self.target(look)))
        return self

    def hold(self, duration, look):
        return self.walk(duration, self.pos, look)

    def phase(self, *names, smooth=1.0, on_sight=False):
        """Starts the slow motion of these enemies now; `on_sight`: already when the first of
        them can be shot (or soon after the first can see the player), if that is earlier."""
        armed = [n for n in names if self.people[n][1]["kind"] != "hostage"]
        self.events.append({"Time": self.t, "Type": "SlowMotionIn", "Data": [len(armed), smooth],
                            "PayloadId": ",".join(guid(self.map, n) for n in armed)})
        if on_sight:
            self.on_sight.append((self.events[-1], armed))
        return self

    def use(self, name):
        """Uses the map object `name` now (an execution entry plays its execution within this instant)."""
        self.events.append({"Time": self.t, "Type": "UseObject", "PayloadId": guid(self.map, name)})
        return self

    def use_after_kick(self, seconds, name):
        """Uses the map object `name` `seconds` after the last kick (before it when negative; the
        walk goes on meanwhile)."""
        self.events.append({"Time": round(self.kicked_at + seconds, 3), "Type": "UseObject",
                            "PayloadId": guid(self.map, name)})
        return self

    def pick_up(self, name):
        """Takes the weapon of the pickup `name` now; the character must pass within its reach."""
        _, piece = self.pieces[name]
        self.events.append({"Time": self.t, "Type": "WeaponPickup", "Data": [WEAPON_TYPES.index(piece["weapon"])]})
        return self

    def out(self):
        self.events.append({"Time": self.t, "Type": "SlowMotionOut"})
        return self

    def kick_door(self, room, arrive, look_after=None):
        """Walks `arrive` seconds to the stop before the door of `room` (numbered from 1), kicks it
        and stands while it opens; the slow motion of the room behind may start meanwhile."""
        name = f"Door{room}"
        self.walk(arrive, self.ground(0.0, self.door_z(room - 1) - DOOR_STAND), name)
        self.events.append({"Time": round(self.t + KICK_DELAY, 3), "Type": "Kick", "Data": [0],
                            "PayloadId": guid(self.map, name)})
        self.kicked_at = round(self.t + KICK_DELAY, 3)
        return self

    def after_kick(self, seconds, look):
        """Stands until `seconds` after the last kick, turning to `look`."""
        return self.hold(round(self.kicked_at + seconds - self.t, 3), look)

    def timeline(self):
        sight = Sight(self.map, Sampler(self.waypoints), self.events)
        for event, names in self.on_sight:
            people = [self.people[n] for n in names]
            seen = min(sight.first(*p) or 1e9 for p in people)
            shot = min(sight.shootable(*p) or 1e9 for p in people)
            event["Time"] = round(min(event["Time"], shot, seen + SIGHT_LEAD - 0.05), 3)
        self.events.sort(key=lambda e: e["Time"])
        return self.waypoints, self.events


def enter_room(route, room, phase, looks, walk_in):
    """Kicks the door of `room`, starts the phase of the room behind it and walks in looking at
    its enemies in turn; `walk_in` is where the character is when the phase's looks are done."""
    route.after_kick(PHASE_AFTER_KICK, looks[0]).phase(*phase).hold(0.5, looks[0])
    step = 1.3 / max(1, len(looks) - 1)
    for i, look in enumerate(looks[1:], 1):
        x = walk_in[0] * i / (len(looks) - 1)
        z = route.pos[2] + (walk_in[1] - route.pos[2]) * i / (len(looks) - 1)
        route.walk(step, route.ground(x, z), look)
    if len(looks) == 1:
        route.walk(1.3, route.ground(*walk_in), looks[0])
    return route.out()


def open_room(route, phase, looks):
    """The first room: its phase begins as the walk starts, and the character walks in slowly
    looking at its enemies in turn."""
    route.walk(FIRST_PHASE, (0.0, 0.0, PLAYER_START[2] + 0.4), looks[0]).phase(*phase)
    step = 2.0 / len(looks)
    for i, look in enumerate(looks):
        route.walk(step, (0.1 * (i + 1), 0.0, route.pos[2] + 0.6), look)
    return route.out()


def route_map01():
    r = Route("map01").start((0.5, 1.5, 12.0))
    open_room(r, ["Room1Enemy1", "Room1Enemy2"], ["Room1Enemy1", "Room1Enemy2"])
    r.kick_door(1, 3.6)
    enter_room(r, 1, ["Room2Enemy1", "Room2Enemy2"], ["Room2Enemy1", "Room2Enemy2"], (0.2, 13.2))
    # the gunman waiting on the right is executed before the glass (after the first kick, which
    # the music meets on its beat)
    r.walk(1.4, (0.9, 0.0, 15.8), "Room1Executed").use("Room1Execution").hold(0.9, "Door2")
    r.kick_door(2, 3.4)
    enter_room(r, 2, ["Room3Enemy1", "Room3Enemy2"], ["Room3Enemy1", "Room3Enemy2"], (0.0, 25.2))
    r.kick_door(3, 4.3).hold(2.5, "Door3")
    return r


def route_map02():
    r = Route("map02").start((0.5, 1.5, 12.0))
    open_room(r, ["Room1Enemy1", "Room1Enemy2"], ["Room1Enemy1", "Room1Enemy2"])
    # the gunman waiting behind the glass is stabbed on the way to the door
    r.walk(1.4, (-0.5, 0.0, 5.6), "Room1Executed").use("Room1Execution").hold(0.9, "Door1")
    r.kick_door(1, 2.2)
    enter_room(r, 1, ["Room2Enemy1", "Room2Enemy2"], ["Room2Enemy2", "Room2Enemy1"], (0.1, 13.0))
    # the grenade gun on the side table is taken in passing
    r.walk(2.6, (-0.3, 0.0, 20.4), (-1.3, 0.9, 20.9)).pick_up("Room2GrenadeGun")
    r.kick_door(2, 1.8)
    enter_room(r, 2, ["Room3Enemy1", "Room3Enemy2"], ["Room3Enemy1", "Room3Enemy2"], (0.0, 25.2))
    r.kick_door(3, 4.3)
    enter_room(r, 3, ["Room4Enemy1", "Room4Enemy2", "Room4Enemy3"], ["Room4Enemy1", "Room4Enemy2", "Room4Enemy3"],
               (0.0, 37.4))
    r.kick_door(4, 4.2).hold(2.5, "Door4")
    return r


def route_map03():
    r = Route("map03").start((0.5, 1.5, 12.0))
    open_room(r, ["Room1Enemy1", "Room1Enemy2"], ["Room1Enemy1", "Room1Enemy2"])
    r.kick_door(1, 3.6)
    enter_room(r, 1, ["Room2Enemy1", "Room2Enemy2"], ["Room2Enemy1", "Room2Enemy2"], (0.2, 13.0))
    # round the partition's open end; the second group waits behind it
    r.walk(2.0, (3.0, 0.0, 16.4), (1.0, 1.4, 21.5))
    r.walk(0.8, (3.1, 0.0, 17.6), "Room2Enemy4").phase("Room2Enemy3", "Room2Enemy4", on_sight=True)
    r.walk(0.9, (3.0, 0.0, 18.4), "Room2Enemy3").walk(0.9, (2.8, 0.0, 19.2), "Room2Enemy4").out()
    r.walk(2.4, (0.9, 0.0, r.door_z(1) - DOOR_STAND - 0.8), "Door2")
    r.kick_door(2, 1.0).use_after_kick(0.6, "Room3Crate")
    enter_room(r, 2, ["Room3Enemy1", "Room3Enemy2", "Room3Enemy3"], ["Room3Enemy2", "Room3Enemy1", "Room3Enemy3"],
               (0.0, 25.3))
    r.kick_door(3, 4.2).hold(2.5, "Door3")
    return r


MAP04_FORK = (0.1, 0.0, 6.0)  # the fork Room1Fork of make_maps.py


def route_map04():
    r = Route("map04").start((0.5, 1.5, 12.0))
    open_room(r, ["Room1Enemy1", "Room1Enemy2"], ["Room1Enemy1", "Room1Enemy2"])
    # through the fork, where the run may be swapped for the flank (route_map04_flank)
    r.walk(1.6, MAP04_FORK, "Door1")
    r.kick_door(1, 2.0)
    enter_room(r, 1, ["Room2Enemy1", "Room2Enemy2"], ["Room2Enemy2", "Room2Enemy1"], (0.0, 13.2))
    return map04_finale(r)


def map04_finale(r):
    """From the second door on: the rocket lifts off on the roof beyond it, the roof's gunmen."""
    r.kick_door(2, 4.3).use_after_kick(-0.15, "RoofRocket").hold(2.0, (1.6, 5.0, r.door_z(1) + 7.0))
    enter_room(r, 2, ["Room3Enemy1", "Room3Enemy2"], ["Room3Enemy1", "Room3Enemy2"], (0.0, r.door_z(1) + 1.2))
    return r.kick_door(3, 4.3).hold(2.5, "Door3")


def route_map04_flank():
    """The other run of the fork: round the tank on the right, then into the next room along its
    right wall, taking the far gunman first."""
    r = Route("map04", MAP04_FORK).start((2.4, 1.2, 9.0))
    r.walk(1.4, (1.4, 0.0, 8.4), (2.4, 1.2, 9.0)).walk(1.2, (0.3, 0.0, r.door_z(0) - DOOR_STAND), "Door1")
    r.kick_door(1, 0.4)
    enter_room(r, 1, ["Room2Enemy1", "Room2Enemy2"], ["Room2Enemy1", "Room2Enemy2"], (1.6, 14.0))
    r.walk(1.6, (0.6, 0.0, 18.0), "Door2")
    return map04_finale(r)


MAP05_QUESTION = (0.0, 0.0, 17.0)  # where the run stops to ask which way to take


def route_map05():
    r = Route("map05").start((0.5, 1.5, 12.0))
    open_room(r, ["Room1Hostage1", "Room1Enemy1", "Room1Enemy2"], ["Room1Enemy1", "Room1Enemy2"])
    r.kick_door(1, 3.6).use_after_kick(0.05, "Room2Ambush").use_after_kick(0.1, "Room2Cart")
    enter_room(r, 1, ["Room2Enemy1", "Room2Enemy2"], ["Room2Enemy1", "Room2Enemy2"], (0.0, 13.2))
    # the end of this run: the question picks the way to the last door
    return r.walk(1.6, MAP05_QUESTION, "Door2").hold(0.6, "Door2")


def route_map05_side(x):
    """An answer's run: from the question's stop along one side of the room to the last door."""
    def build():
        r = Route("map05", MAP05_QUESTION).start("Door2")
        r.walk(1.8, (x, 0.0, 19.6), (x * 0.3, 1.4, r.door_z(1)))
        return r.kick_door(2, 1.4).hold(2.5, "Door2")
    return build


WALK_SPEED = 2.4  # metres a second between the stops of a generated route
ENTER_DEPTH = 1.2  # how far past a door the walk-in of its room ends
EXECUTION_STAND = 1.7  # how far before the executed enemy the character stops


def walk_time(route, to):
    return round(max(1.0, math.dist(route.pos, to) / WALK_SPEED), 2)


def armed(people):
    return [p["name"] for p in people if p["kind"] not in ("hostage", "executed") and not p["behind_door"]]


def groups(room):
    """The room's phases: the names of each group's people (hostages too), in group order."""
    numbers = sorted({p["group"] for p in room["people"] if p["kind"] != "executed" and not p["behind_door"]})
    return [[p for p in room["people"] if p["group"] == g and p["kind"] != "executed" and not p["behind_door"]]
            for g in numbers]


def use_pieces(route, room, moment):
    for piece in room["pieces"]:
        if piece.get("use") and piece["use"][0] == moment:
            route.use_after_kick(piece["use"][1], piece["name"])


def walk_to_door(route, index):
    """Walks to the stop before the far door of room `index`, by the foot and the head of its flight."""
    r, layout = route.layout.rooms[index], route.layout
    if r["rise"] and "pit" not in r:
        a, b = layout.flight(index)
        for z in (a, b):
            to = layout.point(index, 0.0, z)
            route.walk(walk_time(route, to), to, f"Door{index + 1}")
    stop = route.ground(0.0, route.door_z(index) - DOOR_STAND)
    route.kick_door(index + 1, walk_time(route, stop))


def later_group(route, index, people, via):
    """Walks round to a group that waits out of sight (by the room points `via`) and takes its
    phase as soon as the first of them can be shot."""
    for x, z in via:
        to = route.layout.point(index, x, z)
        route.walk(walk_time(route, to), to, armed(people)[0])
    route.phase(*[p["name"] for p in people], on_sight=True)
    for name in armed(people):
        route.hold(0.9, name)
    route.out()


def execute(route, index, piece):
    """Walks up to the enemy of an execution entry and plays the execution."""
    _, p = route.people[piece["enemy"]]
    x, z = p["at"]
    to = route.layout.point(index, x * 0.4, z - EXECUTION_STAND)
    route.walk(walk_time(route, to), to, piece["enemy"]).use(piece["name"]).hold(0.9, f"Door{index + 1}")


def take(route, index, piece):
    """Walks past a weapon pickup on the way and takes it."""
    to = route.layout.point(index, 0.0, piece["at"][1])
    look = route.layout.point(index, *piece["at"], piece.get("base", 0.0))
    route.walk(walk_time(route, to), to, look).pick_up(piece["name"])


def beats(route, index, steps):
    """A room's own scripted beats: ("walk", seconds, (x, y, z), look), ("hold", seconds, look),
    ("use", name); points in room coordinates, y from the floor where the room begins."""
    z0, base = route.layout.z0(index), route.layout.base(index)
    place = lambda p: p if isinstance(p, str) else (p[0], base + p[1], z0 + p[2])
    for step in steps:
        if step[0] == "walk":
            route.walk(step[1], place(step[2]), place(step[3]))
        elif step[0] == "hold":
            route.hold(step[1], place(step[2]))
        else:
            route.use(step[1])


def generated_route(map_name):
    """The route a level's rooms ask for: the first room's phase as the walk begins; in every room
    after, a kick of its door, the phase of its first group while walking in, its executions, the
    phases of its later groups (walking round by the room's `via` points) and its scripted beats;
    empty rooms and flights are walked through; then the final door."""
    route = Route(map_name)
    rooms = route.layout.rooms
    first = groups(rooms[0])
    route.start(armed(first[0])[0] if first else "Door1")
    for index, r in enumerate(rooms):
        plan, phases = r["route"], groups(r)
        if index > 0:
            use_pieces(route, r, "entry")
            if not phases:
                route.after_kick(DOOR_OPENS * 2, f"Door{index + 1}")
        if phases:
            names, looks = [p["name"] for p in phases[0]], armed(phases[0])
            if index == 0:
                open_room(route, names, looks)
            else:
                enter_room(route, index, names, looks, (0.0, route.layout.z0(index) + ENTER_DEPTH))
        for piece in r["pieces"]:
            if piece["kind"] == "execution":
                execute(route, index, piece)
        for people, via in zip(phases[1:], plan.get("via", [])):
            later_group(route, index, people, via)
        for piece in r["pieces"]:
            if piece["kind"] == "pickup":
                take(route, index, piece)
        beats(route, index, plan.get("beats", []))
        walk_to_door(route, index)
        use_pieces(route, r, "exit")
    return route.hold(2.5, f"Door{len(rooms)}")


ROUTES = {"map01": route_map01, "map02": route_map02, "map03": route_map03, "map04": route_map04,
          "map05": route_map05}
# Runs a map's own run may switch to (a branch or an answer), by path below Runs/: the map, its
# builder and the first room it plays (the rooms before are done when it starts).
SUB_RUNS = {"map04/Flank": ("map04", route_map04_flank, 1),
            "map05/Left": ("map05", route_map05_side(-2.0), 2),
            "map05/Right": ("map05", route_map05_side(2.0), 2)}
# The question a map's own run asks at its end: its text and the answers (text, colour, run, the
# map object shown while it is asked).
QUESTIONS = {"map05": ("WHICH WAY TO THE DOOR?", [
    ("ALONG THE TRACKS", (1.0, 0.78, 0.2, 1), "map05/Left", "Room2WayLeft"),
    ("PAST THE CRATES", (0.35, 0.85, 1.0, 1), "map05/Right", "Room2WayRight")])}


# ---- sampling ---------------------------------------------------------------------------------

def lerp(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def catmull_rom(p0, p1, p2, p3, t):
    t2, t3 = t * t, t * t * t
    return tuple(0.5 * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (-a + 3 * b - 3 * c + d) * t3)
                 for a, b, c, d in zip(p0, p1, p2, p3))


def normalize(v):
    length = math.sqrt(sum(x * x for x in v))
    return tuple(x / length for x in v) if length > 1e-6 else (0.0, 0.0, 1.0)


def look_rotation(forward):
    """Quaternion (x, y, z, w) with no roll looking along `forward` (y up, z forward, left-handed)."""
    fx, fy, fz = normalize(forward)
    yaw = math.atan2(fx, fz)
    pitch = -math.asin(max(-1.0, min(1.0, fy)))
    cy, sy = math.cos(yaw / 2), math.sin(yaw / 2)
    cp, sp = math.cos(pitch / 2), math.sin(pitch / 2)
    # yaw about y, then pitch about the turned x axis: q = q_yaw * q_pitch
    return (cy * sp, sy * cp, -sy * sp, cy * cp)


def yaw_rotation(forward):
    fx, _, fz = forward
    yaw = math.atan2(fx, fz)
    return (0.0, math.sin(yaw / 2), 0.0, math.cos(yaw / 2))


class Sampler:
    def __init__(self, waypoints):
        self.w = waypoints

    def segment(self, t):
        for i in range(len(self.w) - 1):
            if t <= self.w[i + 1][0]:
                return i
        return len(self.w) - 2

    def is_stop(self, i):
        return self.w[i][1] == self.w[i + 1][1]

    def feet(self, t):
        w = self.w
        i = self.segment(t)
        (t1, p1, _), (t2, p2, _) = w[i], w[i + 1]
        u = (t - t1) / (t2 - t1)
        if self.is_stop(i):
            return p1
        # Neighbours of a stop are taken as the stop itself, so the walk eases into it.
        p0 = w[i - 1][1] if i > 0 and not self.is_stop(i - 1) else p1
        p3 = w[i + 2][1] if i + 2 < len(w) and not self.is_stop(i + 1) else p2
        return catmull_rom(p0, p1, p2, p3, u)

    def look(self, t):
        i = self.segment(t)
        (t1, p1, l1), (t2, p2, l2) = self.w[i], self.w[i + 1]
        u = (t - t1) / (t2 - t1)
        eased = u * u * (3 - 2 * u)
        d1 = normalize(tuple(a - b for a, b in zip(l1, (p1[0], p1[1] + EYE_HEIGHT, p1[2]))))
        d2 = normalize(tuple(a - b for a, b in zip(l2, (p2[0], p2[1] + EYE_HEIGHT, p2[2]))))
        return normalize(lerp(d1, d2, eased))

    def eye(self, t):
        f = self.feet(t)
        return (f[0], f[1] + EYE_HEIGHT, f[2])

    def end(self):
        return self.w[-1][0]


SLIDE_DROP = 0.75  # how far the eye sinks in a slide (the recorder's slide state)
SLIDE_DUTCH = 5.0
SLIDE_EASE = 0.4  # metres over which the eye sinks and rises again


class Moves:
    """What the map's trigger volumes did to the recording character, by its place on the
    route: slides lower and roll the camera, a jump pad throws it up in an arc."""

    def __init__(self, map_name):
        self.slides, self.jumps = [], []
        for _, centre, size, fields in TRIGGERS.get(map_name, []):
            if fields["TriggerType"] == "PlayerSpecialState" and fields.get("StateType") == "Slide":
                self.slides.append((centre[2] - size[2] / 2, centre[2] + size[2] / 2))
            if fields["TriggerType"] == "PlayerJump":
                self.jumps.append((JUMP_Z, JUMP_Z + JUMP_LENGTH))

    def lift(self, z):
        for z0, z1 in self.jumps:
            if z0 <= z <= z1:
                u = (z - z0) / (z1 - z0)
                return 4 * JUMP_HEIGHT * u * (1 - u)
        return 0.0

    def slide(self, z):
        """0 outside a slide, 1 at its full depth."""
        for z0, z1 in self.slides:
            if z0 <= z <= z1 + SLIDE_EASE:
                u = min(1.0, (z - z0) / SLIDE_EASE, (z1 + SLIDE_EASE - z) / SLIDE_EASE)
                return u * u * (3 - 2 * u)
        return 0.0

    def impulse_events(self, frames_):
        """ImpulseAdded where the route meets a jump pad, ImpulseGrounded where it lands."""
        out = []
        for z0, z1 in self.jumps:
            for z, kind in ((z0, "ImpulseAdded"), (z1, "ImpulseGrounded")):
                hit = next((f for f in frames_ if f["Position"][2] >= z), None)
                if hit:
                    out.append({"Time": hit["Time"], "Type": kind})
        return out


def frames(sampler, moves):
    out, previous = [], None
    count = int(round(sampler.end() * FPS)) + 1
    for index in range(count):
        t = index / FPS
        position = sampler.feet(t)
        forward = sampler.look(t)
        speed = 0.0 if previous is None else math.dist(position, previous) * FPS
        previous = position
        sliding = moves.slide(position[2])
        position = (position[0], position[1] + moves.lift(position[2]), position[2])
        out.append({"Index": index, "Time": t, "Position": list(position),
                    "Rotation": list(yaw_rotation(forward)), "CameraRotation": list(look_rotation(forward)),
                    "CameraOffset": [0, EYE_HEIGHT - SLIDE_DROP * sliding, 0], "CameraDutch": SLIDE_DUTCH * sliding,
                    "BobberParams": WALK_BOB if speed > WALKING_SPEED else STAND_BOB,
                    "NoiseParams": {"FrequencyGain": 1.0, "AmplitudeGain": 0.0, "ConstantNoise": False}})
    return out


def run(map_name, waypoints, events, question=None):
    moves = Moves(map_name)
    frames_ = frames(Sampler(waypoints), moves)
    events = sorted(events + moves.impulse_events(frames_), key=lambda e: e["Time"])
    text, answers = question or ("Question", [])
    return {"Timeline": {"Version": 1, "HasStartWeapon": True, "StartWeapon": "Shotgun", "Events": events,
                         "DoorsMotions": [], "Frames": frames_},
            "HasQuestionAtEnd": question is not None, "EndQuestion": {"Text": text, "Answers": [
                {"Text": label, "Icon": "", "Color": list(colour), "ActiveObjectId": guid(map_name, shown),
                 "NextRecord": {"asset": "Runs/" + next_run}} for label, colour, next_run, shown in answers]}}


# ---- checking a route against its map ---------------------------------------------------------

def blockers(map_name):
    """The map's boxes that hide the player from enemies: (min, max, door number or None)."""
    out = []

    def visit(entry, offset, door):
        pos = [a + b for a, b in zip(offset, entry.get("position", [0, 0, 0]))]
        if entry.get("name", "").startswith("Door") and "id" in entry:
            door = int(entry["name"][4:])
        kinds = [c["type"] for c in entry.get("components", [])]
        if "BoxCollider" in kinds and entry.get("layer") in (9, 10) and not is_ceiling(entry):
            half = [s / 2 for s in entry["scale"]]
            lo, hi = [p - h for p, h in zip(pos, half)], [p + h for p, h in zip(pos, half)]
            if entry.get("layer") == 10:
                hi[1] += LINTEL_GAP  # the slit over a leaf is too thin to be seen through
            out.append((tuple(lo), tuple(hi), door))
        for child in entry.get("children", []):
            if "prefab" not in child:
                visit(child, pos, door)

    visit(map_template(map_name, True, lambda f: f)["object"], [0, 0, 0], None)
    return out


def is_ceiling(entry):
    """Ceilings may be taken away on a second entry, so they never count as hiding the player."""
    return any(c.get("fields", {}).get("Mesh", "").endswith(f"/{CEILING_MESH}.obj") for c in entry["components"])


def segment_hits_box(a, b, lo, hi):
    t0, t1 = 0.0, 1.0
    for k in range(3):
        d = b[k] - a[k]
        if abs(d) < 1e-9:
            if a[k] < lo[k] or a[k] > hi[k]:
                return False
            continue
        u0, u1 = (lo[k] - a[k]) / d, (hi[k] - a[k]) / d
        t0, t1 = max(t0, min(u0, u1)), min(t1, max(u0, u1))
        if t0 > t1:
            return False
    return True


class Sight:
    """When enemies first see the player's camera past walls, props and closed doors."""

    def __init__(self, map_name, sampler, events):
        self.sampler = sampler
        self.layout = layout_of(map_name)
        self.boxes = blockers(map_name)
        self.kicks = {}
        for e in events:
            if e["Type"] == "Kick":
                self.kicks[next(n for n in range(1, 10) if guid(map_name, f"Door{n}") == e["PayloadId"])] = e["Time"]
        self.times = [i / 60 for i in range(int(sampler.end() * 60) + 1)]

    def first(self, room, person, height=ENEMY_HEAD, clearance=0.0):
        """The first time a point of the person (at `height`) has a clear line to the camera, as
        wide as `clearance` on every side (walls, not the floor), or None."""
        point = self.layout.point(room, *person["at"], height)
        grow = lambda lo, hi: (tuple(a - clearance for a in lo), tuple(b + clearance for b in hi))
        walls = [grow(lo, hi) + (door,) for lo, hi, door in self.boxes if hi[1] > 0.01]
        return next((t for t in self.times if not any(
            segment_hits_box(point, self.sampler.eye(t), lo, hi) for lo, hi, door in walls
            if door is None or t < self.kicks.get(door, 1e9) + DOOR_OPENS)), None)

    def shootable(self, room, person):
        """The first time a shot from the camera can reach the person's chest."""
        return self.first(room, person, CHEST, SHOT_RADIUS)


def check(map_name, waypoints, events, first_room=0):
    """Problems of the route in its map, one line each; a run that starts later in the map plays
    the rooms from `first_room` on."""
    sampler, problems = Sampler(waypoints), []
    sight = Sight(map_name, sampler, events)
    phases = [e for e in events if e["Type"] == "SlowMotionIn"]
    layout = layout_of(map_name)
    for index, r in enumerate(layout.rooms):
        if index < first_room:
            continue
        for p in r["people"]:
            if p["behind_door"] or p["kind"] == "executed":
                continue  # the door kills it as it opens; an execution kills the other
            if p["kind"] == "hostage":
                captors = [q for q in r["people"] if q["kind"] != "hostage" and math.dist(q["at"], p["at"]) <= 2.0]
                if not captors:
                    problems.append(f"{p['name']}: no captor within 2 units")
                continue
            listed = [n for n, e in enumerate(phases) if guid(map_name, p["name"]) in e["PayloadId"]]
            if not listed:
                problems.append(f"{p['name']}: in no slow-motion phase")
                continue
            start = phases[listed[0]]["Time"]
            seen = sight.first(index, p)
            if seen is not None and seen < start - SIGHT_LEAD:
                problems.append(f"{p['name']}: sees the player at {seen:.2f} s, its phase begins at {start:.2f} s")
            shot = sight.shootable(index, p)
            if shot is None or real_seconds(seen or 0, shot, start) > SHOOT_WITHIN:
                problems.append(f"{p['name']}: can be shot only at {shot} s, it sees the player at {seen:.2f} s")
            end = next((e["Time"] for e in events if e["Type"] == "SlowMotionOut" and e["Time"] > start), start + 2)
            chest = layout.point(index, *p["at"], CHEST)
            if not any(angle(sampler.look(t), sampler.eye(t), chest) < IN_VIEW for t in sight.times if start <= t <= end):
                problems.append(f"{p['name']}: never in view during its phase ({start:.2f}-{end:.2f} s)")
    problems += pickup_problems(map_name, sampler, events)
    if first_room > 0:
        return problems
    problems += hostage_level_problems(map_name)
    # a run that ends in a question goes on in its answer's run
    shortest = 0.0 if map_name in QUESTIONS else SHORTEST_RUN
    if not shortest <= sampler.end() <= LONGEST_RUN:
        problems.append(f"the run lasts {sampler.end():.1f} s, not {SHORTEST_RUN:.0f} to {LONGEST_RUN:.0f} s")
    if not 2 <= len(phases) <= 5:
        problems.append(f"{len(phases)} slow-motion phases, not 2 to 5")
    return problems


def pickup_problems(map_name, sampler, events):
    """Every pickup event finds a pickup of its weapon within reach of the feet."""
    pieces = [(i, p) for i, r in enumerate(LEVELS[map_name][4]) for p in r["pieces"] if p["kind"] == "pickup"]
    problems = []
    for e in events:
        if e["Type"] != "WeaponPickup":
            continue
        weapon = WEAPON_TYPES[e["Data"][0]]
        fx, _, fz = sampler.feet(e["Time"])
        if not any(p["weapon"] == weapon and math.dist((fx, fz), layout_of(map_name).world(i, *p["at"])) <= PICKUP_REACH for i, p in pieces):
            problems.append(f"the pickup of the {weapon} at {e['Time']:.2f} s finds no {weapon} within reach")
    return problems


def first_level(map_name):
    """The level number at which the catalogue first plays the map, or None."""
    if map_name in MAIN_MAPS:
        return MAIN_MAPS.index(map_name)
    if map_name in REPEATABLE_MAPS:
        return len(MAIN_MAPS) + REPEATABLE_MAPS.index(map_name)
    return None


def hostage_level_problems(map_name):
    """Hostages only where every play of the map is at the hostages' minimum level or later."""
    level = first_level(map_name)
    hostages = [p["name"] for r in LEVELS[map_name][4] for p in r["people"] if p["kind"] == "hostage"]
    if level is None or level >= HOSTAGE_MIN_LEVEL or not hostages:
        return []
    return [f"{name}: a hostage in level {level}, before the hostages' level {HOSTAGE_MIN_LEVEL}" for name in hostages]


def real_seconds(a, b, phase_start):
    """Real seconds between run times a and b, slowed from the phase's start on."""
    before = max(0.0, min(b, phase_start) - a)
    return before + max(0.0, b - max(a, phase_start)) / SLOW_MOTION


def angle(forward, eye, point):
    d = normalize(tuple(a - b for a, b in zip(point, eye)))
    return math.acos(max(-1.0, min(1.0, sum(a * b for a, b in zip(forward, d)))))


def write_run(run_path, map_name, build, first_room=0):
    """Checks and writes Runs/`run_path`.run.json; whether it had problems."""
    waypoints, events = build().timeline()
    problems = check(map_name, waypoints, events, first_room)
    for line in problems:
        print(f"{run_path}: {line}", file=sys.stderr)
    path = RESOURCES / "Runs" / f"{run_path}.run.json"
    path.parent.mkdir(parents=True, exist_ok=True)
    document = run(map_name, waypoints, events, QUESTIONS.get(run_path))
    path.write_text(json.dumps(document, separators=(",", ":")) + "\n")
    phase_count = sum(e["Type"] == "SlowMotionIn" for e in events)
    print(f"{path}: {len(document['Timeline']['Frames'])} frames, {waypoints[-1][0]:.1f} s, "
          f"{phase_count} phases, {len(events)} events")
    return bool(problems)


if __name__ == "__main__":
    failed = False
    for map_name in LEVELS:
        build = ROUTES.get(map_name, lambda: generated_route(map_name))
        failed = write_run(map_name, map_name, build) or failed
    # A branch's or an answer's run kicks its doors by physics in play (no baked motions) and is
    # read in its JSON form: the bakes and packs go over the maps' own runs.
    for run_path, (map_name, build, first_room) in SUB_RUNS.items():
        failed = write_run(run_path, map_name, build, first_room) or failed
    sys.exit(1 if failed else 0)
