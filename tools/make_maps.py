#!/usr/bin/env python3
"""Writes the map templates content/Resources/BuildMaps/*.json and MapProvider.json.

Each map is a row of rooms along +z joined by doors: floor, walls with door gaps, ceiling, a
light, a couple of enemies per room, the player at the start and the final door at the end.
Guids are derived from the map and object names, so rebuilding keeps them stable.
Uses only the standard library."""
import json
import pathlib
import uuid

RESOURCES = pathlib.Path(__file__).resolve().parent.parent / "content" / "Resources"
ROOM_LENGTH = 12.0
ROOM_WIDTH = 8.0
WALL_HEIGHT = 3.2
DOOR_WIDTH = 1.6
# The game's physics layers (src/gameplay/GameLayers.h): the ground probe finds rooms on these.
LAYER_BUILDINGS = 9
LAYER_DOOR = 10

# name: (label, rooms, wall colour, floor colour, fog)
MAPS = {
    "map01": ("Warehouse", 3, (0.62, 0.58, 0.52), (0.35, 0.33, 0.3), False),
    "map02": ("Office", 3, (0.78, 0.8, 0.84), (0.42, 0.36, 0.3), False),
    "map03": ("Parking", 3, (0.5, 0.52, 0.55), (0.3, 0.3, 0.32), True),
    "map04": ("Rooftop", 2, (0.7, 0.45, 0.35), (0.4, 0.4, 0.42), True),
    "map05": ("Cellar", 2, (0.45, 0.4, 0.36), (0.25, 0.22, 0.2), True),
}


def guid(map_name, object_name):
    return str(uuid.uuid5(uuid.NAMESPACE_URL, f"railshot/{map_name}/{object_name}"))


def box(name, pos, scale, colour, layer=LAYER_BUILDINGS, primitive="Cube"):
    return {"name": name, "position": list(pos), "scale": list(scale), "layer": layer,
            "components": [{"type": "MeshRenderer", "fields": {"Primitive": primitive, "Color": list(colour) + [1]}},
                           {"type": "BoxCollider"}]}


def room(map_name, index, wall, floor):
    z0 = index * ROOM_LENGTH
    zc = z0 + ROOM_LENGTH / 2
    half = ROOM_WIDTH / 2
    side = (ROOM_WIDTH - DOOR_WIDTH) / 2
    parts = [
        box("Floor", (0, -0.05, zc), (ROOM_WIDTH, 0.1, ROOM_LENGTH), floor),
        box("Ceiling", (0, WALL_HEIGHT + 0.05, zc), (ROOM_WIDTH, 0.1, ROOM_LENGTH), wall),
        box("WallLeft", (-half - 0.1, WALL_HEIGHT / 2, zc), (0.2, WALL_HEIGHT, ROOM_LENGTH), wall),
        box("WallRight", (half + 0.1, WALL_HEIGHT / 2, zc), (0.2, WALL_HEIGHT, ROOM_LENGTH), wall),
        # the far wall with the door gap in the middle
        box("WallFarLeft", (-(DOOR_WIDTH + side) / 2, WALL_HEIGHT / 2, z0 + ROOM_LENGTH), (side, WALL_HEIGHT, 0.2), wall),
        box("WallFarRight", ((DOOR_WIDTH + side) / 2, WALL_HEIGHT / 2, z0 + ROOM_LENGTH), (side, WALL_HEIGHT, 0.2), wall),
        box("Crate", (-2.2, 0.5, zc + 1.5), (1, 1, 1), (0.55, 0.4, 0.22)),
    ]
    if index == 0:
        parts.append(box("WallBack", (0, WALL_HEIGHT / 2, z0), (ROOM_WIDTH, WALL_HEIGHT, 0.2), wall))
    enemies = []
    for e in range(2):
        name = f"Room{index + 1}Enemy{e + 1}"
        enemies.append({"name": name, "id": name, "position": [-1.5 + 3 * e, 0, zc + 3.5], "rotation": [0, 180, 0],
                        "components": [{"type": "Enemy", "fields": {"guid": guid(map_name, name)}},
                                       {"type": "CapsuleCollider", "fields": {"center": [0, 0.9, 0]}}],
                        "children": [{"name": "Body", "position": [0, 0.9, 0], "scale": [0.6, 0.9, 0.6],
                                      "components": [{"type": "MeshRenderer", "fields": {
                                          "Primitive": "Capsule", "Color": [0.75, 0.15, 0.12, 1]}}]}]})
    door_name = f"Door{index + 1}"
    # The leaf turns about a hinge at the left post when the door is kicked open.
    door = {"name": door_name, "id": door_name, "position": [0, 0, z0 + ROOM_LENGTH], "layer": LAYER_DOOR,
            "components": [{"type": "Door", "fields": {"guid": guid(map_name, door_name)}}],
            "children": [{"name": "Hinge", "position": [-DOOR_WIDTH / 2, 0, 0], "layer": LAYER_DOOR, "children": [
                box("Leaf", (DOOR_WIDTH / 2, 1.05, 0), (DOOR_WIDTH, 2.1, 0.12), (0.4, 0.26, 0.14), LAYER_DOOR)]}]}
    return ({"name": f"Room{index + 1}", "components": [{"type": "Room"}], "children": parts + enemies},
            enemies, door)


def player_prefab():
    """The player character: motor and capsule, the camera pivot with the head bobber, the
    virtual camera, the weapon anchor holding a shotgun and the kick leg, the trigger volume,
    both controllers, the real camera driven by the camera brain, and slow motion."""
    ref = lambda path, kind: {"ref": "player/" + path, "type": kind}
    return {"object": {
        "name": "Player", "id": "player",
        "components": [
            {"type": "Player", "fields": {
                "CameraPivot": ref("CameraPivot", "Transform"),
                "CameraBobber": ref("CameraPivot/Bobber", "CameraBobber"),
                "VirtualCamera": ref("CameraPivot/Bobber/VirtualCamera", "VirtualCamera"),
                "WeaponAnchor": ref("CameraPivot/Bobber/WeaponAnchor", "Transform"),
                "ControllerType": "Playback"}},
            {"type": "KinematicCharacterMotor"},
            {"type": "CapsuleCollider", "fields": {"center": [0, 0.9, 0], "radius": 0.3, "height": 1.8}},
            {"type": "PlayerPlaybackController", "fields": {
                "Trigger": ref("Trigger", "CapsuleCollider"), "PositionSmooth": 0.12, "RotationSmooth": 0.15,
                "CameraRotationSmooth": 0.18, "CameraDutchSmooth": 0.2, "CameraOffsetSmooth": 0.2}},
            {"type": "PlayerRealtimeController", "enabled": False}],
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
            {"name": "Trigger", "components": [
                {"type": "CapsuleCollider", "fields": {"isTrigger": True, "center": [0, 0.9, 0], "radius": 0.35,
                                                       "height": 1.8}}]},
            {"name": "MainCamera", "tag": "MainCamera", "components": [
                {"type": "Camera", "fields": {"FieldOfView": 60, "NearClipPlane": 0.05, "FarClipPlane": 200}},
                {"type": "CameraBrain"}]},
            {"name": "Slowmotion", "components": [{"type": "Slowmotion"}]}]}}


# Maps whose character plays a recorded run (Runs/<name>.run.json, from make_run.py).
RUNS = {name: f"Runs/{name}" for name in MAPS}


def player_instance(map_name):
    entry = {"prefab": "Player/Player", "name": "Player", "id": "player", "position": [0, 0, 1.5]}
    if map_name in RUNS:
        entry["components"] = [{"type": "PlayerPlaybackController", "fields": {"RecordAssetPath": RUNS[map_name]}}]
    return entry


def map_template(name, label, rooms, wall, floor, fog):
    children = [
        {"name": "Sun", "rotation": [50, 30, 0], "components": [{"type": "Light", "fields": {"Intensity": 1.0}}]},
        {"name": "Environment", "components": [{"type": "RenderSettings", "fields": {
            "AmbientColor": [0.35, 0.35, 0.4, 1], "Fog": fog, "FogColor": [0.55, 0.58, 0.62, 1], "FogDensity": 0.035}}]},
        player_instance(name),
    ]
    listed = []
    for i in range(rooms):
        r, enemies, door = room(name, i, wall, floor)
        if i == rooms - 1:
            door["components"][0]["fields"]["IsFinalDoor"] = True
        children += [r, door]
        listed += [{"ref": e["id"]} for e in enemies] + [{"ref": door["id"]}]
    return {"object": {"components": [{"type": "Map", "fields": {
        "Label": label, "TimeScale": 1.0, "Fog": fog, "mapObjectsWithAssignedIds": listed}}], "children": children}}


def write(path, document):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(document, indent=1) + "\n")


if __name__ == "__main__":
    for name, (label, rooms, wall, floor, fog) in MAPS.items():
        write(RESOURCES / "BuildMaps" / f"{name}.json", map_template(name, label, rooms, wall, floor, fog))
    write(RESOURCES / "Player" / "Player.json", player_prefab())
    write(RESOURCES / "BuildMaps" / "MapBounds.json", {"object": {"name": "MapBounds"}})
    write(RESOURCES / "MapProvider.json", {"asset": "MapProvider", "fields": {
        "mapTemplateNames": ["map01", "map02", "map03"], "mapRepetableTemplateNames": ["map04", "map05"]}})
