#!/usr/bin/env python3
"""Writes the surface and effect textures content/Resources/Textures/*.png and the materials
that use them, content/Resources/Materials/*.json.

Surfaces (tileable, 128 x 128, from value noise with fixed seeds): concrete, plaster, wood,
metal, fabric, skin; near white with their grain, pores, planks or weave, so that the colour of
each object (its tint) still shows through. The map builder projects them from world space
(WorldMapped: one tile every TextureSize units). Effects (64 x 64, white with soft alpha, tinted
by their particles): a smoke puff, a muzzle flash star, a spark streak, a blood splat.
Uses only the standard library."""
import json
import math
import pathlib
import random

from png_file import png

RESOURCES = pathlib.Path(__file__).resolve().parent.parent / "content" / "Resources"
SIZE = 128


class Noise:
    """Tileable value noise: a lattice of random values, `period` cells across the tile."""

    def __init__(self, seed, period):
        rng = random.Random(seed)
        self.period = period
        self.values = [[rng.random() for _ in range(period)] for _ in range(period)]

    def __call__(self, u, v):
        x, y = u * self.period, v * self.period
        x0, y0 = int(math.floor(x)), int(math.floor(y))
        fx, fy = x - x0, y - y0
        sx, sy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        p = self.period

        def at(i, j):
            return self.values[j % p][i % p]

        top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx
        bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx
        return top + (bottom - top) * sy


def fractal(seed, base_period, octaves):
    layers = [Noise(seed * 31 + k, base_period << k) for k in range(octaves)]

    def sample(u, v):
        total, weight, amplitude = 0.0, 0.0, 1.0
        for layer in layers:
            total += layer(u, v) * amplitude
            weight += amplitude
            amplitude *= 0.5
        return total / weight
    return sample


def clamp8(x):
    return max(0, min(255, int(round(x * 255))))


def grey(level, tint=(1.0, 1.0, 1.0)):
    return tuple(clamp8(level * t) for t in tint) + (255,)


def concrete():
    body, pores = fractal(11, 4, 5), Noise(12, 64)
    def pixel(x, y):
        u, v = x / SIZE, y / SIZE
        level = 0.78 + 0.22 * (body(u, v) - 0.5) * 2
        if pores(u, v) > 0.86:
            level -= 0.18
        return grey(level)
    return pixel


def plaster():
    body, fine = fractal(21, 3, 4), Noise(22, 128)
    def pixel(x, y):
        u, v = x / SIZE, y / SIZE
        return grey(0.88 + 0.1 * (body(u, v) - 0.5) + 0.05 * (fine(u, v) - 0.5))
    return pixel


def wood():
    """Four planks across the tile, each with its own shade and a grain along it."""
    grain, rings = fractal(31, 2, 4), Noise(32, 8)
    shades = [random.Random(33 + k).uniform(0.78, 1.0) for k in range(4)]
    def pixel(x, y):
        u, v = x / SIZE, y / SIZE
        plank = int(v * 4) % 4
        within = v * 4 - int(v * 4)
        streak = math.sin((v * 40 + grain(u, v) * 6 + rings(u, v) * 3) * math.pi) * 0.5 + 0.5
        level = shades[plank] * (0.82 + 0.18 * streak)
        if within < 0.03 or within > 0.97:
            level *= 0.55  # the gap between planks
        return grey(level, (1.0, 0.93, 0.84))
    return pixel


def metal():
    """Brushed: streaks along u, a few scratches and spots."""
    streaks, spots = Noise(41, 4), fractal(42, 4, 3)
    rng = random.Random(43)
    lines = [rng.random() for _ in range(160)]
    def pixel(x, y):
        u, v = x / SIZE, y / SIZE
        level = 0.82 + 0.1 * (lines[y % len(lines)] - 0.5) + 0.08 * (streaks(u, v) - 0.5)
        level -= 0.12 * max(0.0, spots(u, v) - 0.62) * 4
        return grey(level, (0.98, 1.0, 1.02))
    return pixel


def fabric():
    """A twill weave with a soft mottle."""
    mottle = fractal(51, 4, 3)
    def pixel(x, y):
        u, v = x / SIZE, y / SIZE
        weave = 0.5 + 0.5 * math.sin(((x + y) % 4) * math.pi / 2)
        return grey(0.8 + 0.1 * weave + 0.12 * (mottle(u, v) - 0.5))
    return pixel


def skin():
    mottle, pores = fractal(61, 4, 4), Noise(62, 64)
    def pixel(x, y):
        u, v = x / SIZE, y / SIZE
        level = 0.92 + 0.08 * (mottle(u, v) - 0.5) - (0.05 if pores(u, v) > 0.8 else 0.0)
        return grey(level, (1.0, 0.96, 0.94))
    return pixel


SPRITE = 64


def sprite(alpha):
    """White with alpha(dx, dy) for dx, dy in [-1, 1]."""
    def pixel(x, y):
        dx, dy = (x + 0.5) / SPRITE * 2 - 1, (y + 0.5) / SPRITE * 2 - 1
        return (255, 255, 255, clamp8(max(0.0, min(1.0, alpha(dx, dy)))))
    return pixel


def smoke_puff():
    lumps = fractal(71, 3, 3)
    def alpha(dx, dy):
        r = math.hypot(dx, dy)
        edge = 1.0 - r * (0.85 + 0.35 * lumps(dx * 0.5 + 0.5, dy * 0.5 + 0.5))
        return max(0.0, edge) ** 1.6
    return sprite(alpha)


def soft_dot():
    return sprite(lambda dx, dy: (1.0 - min(1.0, math.hypot(dx, dy))) ** 1.5 * 1.6)


def muzzle_flash():
    def alpha(dx, dy):
        r, a = math.hypot(dx, dy), math.atan2(dy, dx)
        arms = 0.35 + 0.65 * abs(math.cos(a * 3)) ** 6
        return max(0.0, 1.0 - r / arms) ** 1.2 + max(0.0, 1.0 - r * 2.5)
    return sprite(alpha)


def spark():
    def alpha(dx, dy):
        return max(0.0, 1.0 - abs(dy) * 6) * max(0.0, 1.0 - abs(dx)) ** 0.7
    return sprite(alpha)


def blood_splat():
    """A ragged blot with droplets around it."""
    ragged = fractal(81, 4, 3)
    rng = random.Random(82)
    drops = [(rng.uniform(-0.8, 0.8), rng.uniform(-0.8, 0.8), rng.uniform(0.04, 0.1)) for _ in range(9)]
    def alpha(dx, dy):
        r = math.hypot(dx, dy)
        blot = 1.0 if r < 0.45 + 0.3 * ragged(dx * 0.5 + 0.5, dy * 0.5 + 0.5) else 0.0
        for x, y, radius in drops:
            if math.hypot(dx - x, dy - y) < radius:
                blot = 1.0
        return blot * (0.85 + 0.15 * ragged(dy * 0.5 + 0.5, dx * 0.5 + 0.5))
    return sprite(alpha)


def grass():
    """Blades as short dark and light strokes over a patchy ground."""
    patches, blades = fractal(91, 3, 3), Noise(92, 128)
    def pixel(x, y):
        u, v = x / SIZE, y / SIZE
        stroke = blades(u * 0.5, v * 4) - 0.5
        return grey(0.78 + 0.18 * (patches(u, v) - 0.5) + 0.22 * stroke, (0.95, 1.0, 0.9))
    return pixel


SURFACES = {"Grass": grass, "Concrete": concrete, "Plaster": plaster, "Wood": wood, "Metal": metal, "Fabric": fabric, "Skin": skin}
# metres per tile
TILE_SIZES = {"Grass": 1.5, "Concrete": 2.0, "Plaster": 1.5, "Wood": 1.2, "Metal": 0.8, "Fabric": 0.5, "Skin": 0.4}
EFFECTS = {"SmokePuff": smoke_puff, "SoftDot": soft_dot, "MuzzleFlash": muzzle_flash, "Spark": spark,
           "BloodSplat": blood_splat}
# Blood: soft droplets and the splat of the pools, red and (for the skins that bleed it) green.
BLOOD = {"BloodDrop": ("SoftDot", [0.6, 0.03, 0.03, 1]), "BloodDecal": ("BloodSplat", [0.45, 0.02, 0.02, 1]),
         "BloodDropGreen": ("SoftDot", [0.2, 0.62, 0.08, 1]), "BloodDecalGreen": ("BloodSplat", [0.16, 0.45, 0.05, 1])}


# The posters' built-in pictures, side by side in one atlas (PNG rows run top to bottom; a
# sprite's rectangle counts from the bottom left): a sunset over hills, a shooting target.
POSTER_ATLAS = (256, 128)
POSTER_SPRITES = {"Sunset": (0, 0, 96, 128), "Target": (96, 0, 128, 128)}


def sunset(x, y, w, h):
    u, v = x / w, 1 - y / h  # v up
    hill = 0.28 + 0.07 * math.sin(u * 7.0 + 1.0) + 0.04 * math.sin(u * 17.0)
    if v < hill:
        return (40 + int(30 * v), 60 + int(50 * v), 45, 255)
    if math.hypot(u - 0.5, v - 0.42) < 0.16:
        return (255, 214, 90, 255)
    warm = max(0.0, min(1.0, (v - hill) / (1 - hill)))
    return (clamp8(0.98 - 0.55 * warm), clamp8(0.55 - 0.25 * warm), clamp8(0.35 + 0.35 * warm), 255)


def target(x, y, w, h):
    r = math.hypot((x + 0.5) / w * 2 - 1, (y + 0.5) / h * 2 - 1)
    if r > 0.95:
        return (235, 230, 215, 255)
    ring = int(r / 0.19)
    return (200, 30, 30, 255) if ring % 2 == 0 else (245, 245, 240, 255)


def poster_atlas():
    width, height = POSTER_ATLAS
    painters = {"Sunset": sunset, "Target": target}
    def pixel(x, y):
        for name, (sx, sy, sw, sh) in POSTER_SPRITES.items():
            top = height - sy - sh
            if sx <= x < sx + sw and top <= y < top + sh:
                return painters[name](x - sx, y - top, sw, sh)
        return (0, 0, 0, 0)
    return pixel


def texture_path(name):
    return f"Resources/Textures/{name}.png"


def write_json(path, document):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(document, indent=1) + "\n")


if __name__ == "__main__":
    folder = RESOURCES / "Textures"
    folder.mkdir(parents=True, exist_ok=True)
    for name, make in SURFACES.items():
        (folder / f"{name}.png").write_bytes(png(SIZE, SIZE, make()))
        write_json(RESOURCES / "Materials" / f"{name}.json", {"asset": "Engine.Material", "fields": {
            "Color": [1, 1, 1, 1], "Texture": texture_path(name), "WorldMapped": True, "TextureSize": TILE_SIZES[name]}})
    for name, make in EFFECTS.items():
        (folder / f"{name}.png").write_bytes(png(SPRITE, SPRITE, make()))
    (folder / "PosterAtlas.png").write_bytes(png(*POSTER_ATLAS, poster_atlas()))
    for name, rect in POSTER_SPRITES.items():
        write_json(RESOURCES / "Posters" / f"{name}.json", {"asset": "Engine.Sprite", "fields": {
            "Texture": texture_path("PosterAtlas"), "Rect": list(rect)}})
    # The picture is unlit, so a poster reads the same in every light; the frame is lit.
    write_json(RESOURCES / "Posters" / "Picture.json", {"asset": "Engine.Material", "fields": {
        "Color": [0.92, 0.92, 0.92, 1], "Lit": False}})
    write_json(RESOURCES / "Posters" / "Frame.json", {"asset": "Engine.Material", "fields": {"Color": [1, 1, 1, 1]}})
    for name, (sprite_name, colour) in BLOOD.items():
        write_json(RESOURCES / "Materials" / f"{name}.json", {"asset": "Engine.Material", "fields": {
            "Color": colour, "Texture": texture_path(sprite_name), "Lit": False, "Transparent": True, "DoubleSided": True,
            "PostFXMask": True}})
