#!/usr/bin/env python3
"""Writes the runs of the maps (content/Resources/Runs/<map>.run.json) from a list of waypoints.

A waypoint is a time, a position of the character's feet and a point the camera looks at.
Between waypoints the feet move along a Catmull-Rom curve (so the walk turns without corners)
and the look direction turns with an eased blend; a waypoint repeated at a later time is a
stop. Frames are sampled at 60 a second. Events (slow motion and kicks) are listed with their
times; kicks name the door they open. The maps share their room layout, so every map plays the
same route through as many rooms as it has. Uses only the standard library."""
import json
import math
import pathlib

from make_maps import MAPS, RESOURCES, ROOM_LENGTH, guid

FPS = 60
EYE_HEIGHT = 1.6
WALK_BOB = {"axisBob": "XY", "speed": 7.0, "amount": [0.035, 0.03],
            "cameraRoll": {"isCameraRolling": False, "rollSpeed": 4.7, "rollAngle": 0.25}}
STAND_BOB = {"axisBob": "XY", "speed": 0.0, "amount": [0.0, 0.0],
             "cameraRoll": {"isCameraRolling": False, "rollSpeed": 4.7, "rollAngle": 0.25}}
WALKING_SPEED = 0.3  # m/s above which the head bobs


def door_z(room):
    return (room + 1) * ROOM_LENGTH


def enemy(room, index):
    return (-1.5 + 3 * index, 1.2, room * ROOM_LENGTH + ROOM_LENGTH / 2 + 3.5)


# (time, feet position, look target)
WAYPOINTS = [
    (0.0, (0, 0, 1.5), (0, 1.4, door_z(0))),
    (3.0, (0.6, 0, 5.0), enemy(0, 0)),
    (4.6, (0.3, 0, 6.6), enemy(0, 1)),
    (6.6, (0, 0, door_z(0) - 1.4), (0, 1.2, door_z(0))),
    (7.3, (0, 0, door_z(0) - 1.4), (0, 1.2, door_z(0))),
    (9.2, (0, 0, door_z(0) + 2.5), (0, 1.5, door_z(1) - 4)),
    (11.0, (-0.8, 0, door_z(0) + 5.5), enemy(1, 1)),
    (12.6, (-0.4, 0, door_z(0) + 7.0), enemy(1, 0)),
    (14.6, (0, 0, door_z(1) - 1.4), (0, 1.2, door_z(1))),
    (15.3, (0, 0, door_z(1) - 1.4), (0, 1.2, door_z(1))),
    (17.2, (0, 0, door_z(1) + 2.5), (0, 1.4, door_z(2) - 2.5)),
    (20.2, (0, 0, door_z(2) - 1.4), (0, 1.2, door_z(2))),
    (22.5, (0, 0, door_z(2) - 1.4), (0, 1.2, door_z(2))),
]


def slow_motion(time, room, map_name="map01"):
    enemies = ",".join(guid(map_name, f"Room{room + 1}Enemy{e + 1}") for e in range(2))
    return {"Time": time, "Type": "SlowMotionIn", "Data": [2, 1.0], "PayloadId": enemies}


EVENTS = [
    slow_motion(3.0, 0),
    {"Time": 5.2, "Type": "SlowMotionOut"},
    {"Time": 6.8, "Type": "Kick", "Data": [0], "PayloadId": guid("map01", "Door1")},
    slow_motion(11.0, 1),
    {"Time": 13.2, "Type": "SlowMotionOut"},
    {"Time": 14.8, "Type": "Kick", "Data": [0], "PayloadId": guid("map01", "Door2")},
    {"Time": 20.4, "Type": "Kick", "Data": [0], "PayloadId": guid("map01", "Door3")},
]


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


def segment(t):
    for i in range(len(WAYPOINTS) - 1):
        if t <= WAYPOINTS[i + 1][0]:
            return i
    return len(WAYPOINTS) - 2


def is_stop(i):
    return WAYPOINTS[i][1] == WAYPOINTS[i + 1][1]


def feet(t):
    i = segment(t)
    (t1, p1, _), (t2, p2, _) = WAYPOINTS[i], WAYPOINTS[i + 1]
    u = (t - t1) / (t2 - t1)
    if is_stop(i):
        return p1
    # Neighbours of a stop are taken as the stop itself, so the walk eases into it.
    p0 = WAYPOINTS[i - 1][1] if i > 0 and not is_stop(i - 1) else p1
    p3 = WAYPOINTS[i + 2][1] if i + 2 < len(WAYPOINTS) and not is_stop(i + 1) else p2
    return catmull_rom(p0, p1, p2, p3, u)


def look_direction(t):
    i = segment(t)
    (t1, p1, l1), (t2, p2, l2) = WAYPOINTS[i], WAYPOINTS[i + 1]
    u = (t - t1) / (t2 - t1)
    eased = u * u * (3 - 2 * u)
    eye = lerp(p1, p2, u)
    eye = (eye[0], eye[1] + EYE_HEIGHT, eye[2])
    d1 = normalize(tuple(a - b for a, b in zip(l1, (p1[0], p1[1] + EYE_HEIGHT, p1[2]))))
    d2 = normalize(tuple(a - b for a, b in zip(l2, (p2[0], p2[1] + EYE_HEIGHT, p2[2]))))
    return normalize(lerp(d1, d2, eased)), eye


def frames():
    out, previous = [], None
    count = int(round(WAYPOINTS[-1][0] * FPS)) + 1
    for index in range(count):
        t = index / FPS
        position = feet(t)
        forward, _ = look_direction(t)
        speed = 0.0 if previous is None else math.dist(position, previous) * FPS
        previous = position
        out.append({"Index": index, "Time": t, "Position": list(position),
                    "Rotation": list(yaw_rotation(forward)), "CameraRotation": list(look_rotation(forward)),
                    "CameraOffset": [0, EYE_HEIGHT, 0], "CameraDutch": 0.0,
                    "BobberParams": WALK_BOB if speed > WALKING_SPEED else STAND_BOB,
                    "NoiseParams": {"FrequencyGain": 1.0, "AmplitudeGain": 0.0, "ConstantNoise": False}})
    return out


def run():
    return {"Timeline": {"Version": 1, "HasStartWeapon": True, "StartWeapon": "Shotgun", "Events": EVENTS,
                         "DoorsMotions": [], "Frames": frames()},
            "HasQuestionAtEnd": False, "EndQuestion": {"Text": "Question", "Answers": []}}


# When the route reaches the last door of a map with this many rooms (and stands before it).
ROUTE_END = {2: 15.3, 3: 22.5}


def route_for(map_name, rooms):
    """The waypoints and events of map01's route cut after `rooms` rooms, naming `map_name`'s objects."""
    end = ROUTE_END[rooms]
    waypoints = [w for w in WAYPOINTS if w[0] <= end]
    events = [dict(e) for e in EVENTS if e["Time"] <= end]
    # Name this map's doors and enemies.
    kicks = iter(range(1, rooms + 1))
    phases = iter(range(rooms))
    for e in events:
        if e["Type"] == "Kick":
            e["PayloadId"] = guid(map_name, f"Door{next(kicks)}")
        elif e["Type"] == "SlowMotionIn":
            e["PayloadId"] = slow_motion(e["Time"], next(phases), map_name)["PayloadId"]
    return waypoints, events


if __name__ == "__main__":
    for map_name, (_, rooms, *_) in MAPS.items():
        WAYPOINTS, EVENTS = route_for(map_name, rooms)
        path = RESOURCES / "Runs" / f"{map_name}.run.json"
        path.parent.mkdir(parents=True, exist_ok=True)
        document = run()
        path.write_text(json.dumps(document, separators=(",", ":")) + "\n")
        print(f"{path}: {len(document['Timeline']['Frames'])} frames, {len(EVENTS)} events")
