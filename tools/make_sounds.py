#!/usr/bin/env python3
"""Synthesises the game's sound effects into content/Resources/Sounds/:

  <Name>.wav    mono 16-bit at 22050 Hz, peak-normalised below full scale, faded in and out
                over a few milliseconds so that no clip starts or ends with a click
  <Name>.json   the clip asset (Engine.AudioClip) that content refers to as "Sounds/<Name>"

Every sound is built from noise, filters, decaying sine modes and plucked strings with a fixed
random seed per sound, so the output is the same on every run. Run from anywhere:
python3 tools/make_sounds.py. Only the standard library is used.
"""
import json
import math
import os
import random
import struct
import wave

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "Resources", "Sounds")
RATE = 22050
PEAK = 0.89  # about -1 dBFS
FADE_IN = 0.002
FADE_OUT = 0.008


# ---- building blocks: every signal is a list of floats at RATE --------------------------------


def noise(rng, seconds):
    return [rng.uniform(-1, 1) for _ in range(int(seconds * RATE))]


def decay(signal, seconds, attack=0.0):
    """Exponential fall to 1/1000 over `seconds`, after a linear rise over `attack`."""
    rate = math.log(1000) / max(seconds, 1e-4)
    out = []
    for i, x in enumerate(signal):
        t = i / RATE
        rise = min(1.0, t / attack) if attack > 0 else 1.0
        out.append(x * rise * math.exp(-rate * max(0.0, t - attack)))
    return out


def sweep(start_hz, end_hz, seconds, glide, phase=0.0):
    """A sine whose frequency falls exponentially from start to end with time constant `glide`."""
    out, p = [], phase
    for i in range(int(seconds * RATE)):
        t = i / RATE
        hz = end_hz + (start_hz - end_hz) * math.exp(-t / glide)
        p += 2 * math.pi * hz / RATE
        out.append(math.sin(p))
    return out


def modes(rng, seconds, partials):
    """Struck resonances: (hertz, decay seconds, gain) each, with a random starting phase."""
    out = [0.0] * int(seconds * RATE)
    for hz, life, gain in partials:
        phase = rng.uniform(0, 2 * math.pi)
        rate = math.log(1000) / life
        for i in range(len(out)):
            t = i / RATE
            out[i] += gain * math.sin(2 * math.pi * hz * t + phase) * math.exp(-rate * t)
    return out


def lowpass(signal, hz):
    a = 1 - math.exp(-2 * math.pi * hz / RATE)
    out, y = [], 0.0
    for x in signal:
        y += a * (x - y)
        out.append(y)
    return out


def highpass(signal, hz):
    low = lowpass(signal, hz)
    return [x - l for x, l in zip(signal, low)]


def bandpass(signal, hz, q):
    """A two-pole resonant band-pass (RBJ biquad, constant peak gain)."""
    w = 2 * math.pi * hz / RATE
    alpha = math.sin(w) / (2 * q)
    b0, b2 = alpha, -alpha
    a0, a1, a2 = 1 + alpha, -2 * math.cos(w), 1 - alpha
    out, x1, x2, y1, y2 = [], 0.0, 0.0, 0.0, 0.0
    for x in signal:
        y = (b0 * x + b2 * x2 - a1 * y1 - a2 * y2) / a0
        x2, x1, y2, y1 = x1, x, y1, y
        out.append(y)
    return out


def pluck(rng, hz, seconds, damping=0.996, bend=0.0):
    """A plucked string (Karplus-Strong); `bend` lowers the pitch by that fraction over the sound."""
    period = RATE / hz
    line = [rng.uniform(-1, 1) for _ in range(int(period))]
    out, pos = [], 0.0
    total = int(seconds * RATE)
    for i in range(total):
        n = len(line)
        j = int(pos) % n
        k = (j + 1) % n
        value = line[j]
        line[j] = damping * 0.5 * (line[j] + line[k])
        out.append(value)
        pos += 1.0 - bend * i / total
    return out


def mix(*parts):
    """Sums (offset seconds, gain, signal) parts into one signal."""
    length = max(int(offset * RATE) + len(sig) for offset, _, sig in parts)
    out = [0.0] * length
    for offset, gain, sig in parts:
        start = int(offset * RATE)
        for i, x in enumerate(sig):
            out[start + i] += gain * x
    return out


def room(signal, delay, feedback, seconds):
    """A short comb-filter tail, the sound of the shot in a room."""
    d = int(delay * RATE)
    out = signal + [0.0] * int(seconds * RATE)
    for i in range(d, len(out)):
        out[i] += feedback * out[i - d]
    return out


def finish(signal):
    """Trailing near-silence trimmed, faded in and out, then peak-normalised below full scale."""
    peak = max(abs(x) for x in signal)
    last = max(i for i, x in enumerate(signal) if abs(x) > peak * 0.002)
    signal = signal[:last + int(FADE_OUT * RATE) + 1]
    fade_in, fade_out = int(FADE_IN * RATE), int(FADE_OUT * RATE)
    n = len(signal)
    faded = []
    for i, x in enumerate(signal):
        g = 1.0
        if i < fade_in:
            g *= i / fade_in
        if i >= n - fade_out:
            g *= (n - 1 - i) / fade_out
        faded.append(x * g)
    scale = PEAK / max(abs(x) for x in faded)
    return [x * scale for x in faded]


# ---- the sounds -------------------------------------------------------------------------------


def shotgun(rng, pitch=1.0):
    """Deep boom: a falling low sine, a crack at the front and a long dark noise tail."""
    boom = decay(sweep(150 * pitch, 42 * pitch, 0.5, 0.05), 0.35)
    crack = decay(highpass(noise(rng, 0.03), 2500), 0.02)
    tail = decay(lowpass(lowpass(noise(rng, 0.8), 1400 * pitch), 1400 * pitch), 0.6, attack=0.004)
    return room(mix((0, 1.0, boom), (0, 0.5, crack), (0, 1.6, tail)), 0.031, 0.25, 0.1)


def rifle(rng, pitch=1.0):
    """Short sharp crack: bright noise over a brief body tone, a little room."""
    crack = decay(highpass(noise(rng, 0.06), 1800), 0.035)
    body = decay(sweep(420 * pitch, 160 * pitch, 0.1, 0.02), 0.07)
    snap = decay(bandpass(noise(rng, 0.1), 1100 * pitch, 1.2), 0.08)
    return room(mix((0, 0.9, crack), (0, 0.8, body), (0, 0.7, snap)), 0.023, 0.2, 0.08)


def crossbow(rng):
    """String twang: a bright pluck bending down, the stock's knock, the bolt's hiss."""
    string = decay(pluck(rng, 130, 0.45, damping=0.994, bend=0.08), 0.4)
    knock = modes(rng, 0.12, [(210, 0.06, 1.0), (480, 0.04, 0.5), (930, 0.03, 0.3)])
    hiss = decay(bandpass(noise(rng, 0.25), 3000, 0.8), 0.2, attack=0.03)
    return mix((0, 1.0, string), (0, 0.6, knock), (0.01, 0.12, hiss))


def fire_pistol(rng):
    """Snappy pop and the whoosh of the flame that follows it."""
    pop = decay(bandpass(noise(rng, 0.05), 1600, 1.0), 0.03)
    thump = decay(sweep(300, 120, 0.08, 0.015), 0.06)
    whoosh = bandpass(noise(rng, 0.45), 900, 0.7)
    whoosh = [x * math.sin(math.pi * min(1.0, i / (0.4 * RATE))) ** 2 for i, x in enumerate(whoosh)]
    return mix((0, 1.0, pop), (0, 0.8, thump), (0.02, 0.55, whoosh))


def grenade_gun(rng):
    """Hollow thump: a low falling tone through a tube resonance, with a dull click."""
    thump = decay(sweep(120, 55, 0.4, 0.06), 0.3)
    tube = decay(bandpass(noise(rng, 0.35), 320, 6.0), 0.25)
    click = decay(lowpass(noise(rng, 0.02), 2000), 0.012)
    return mix((0, 1.0, thump), (0, 2.5, tube), (0, 0.3, click))


def metal_click(rng, bright=1.0):
    return mix((0, 1.0, modes(rng, 0.06, [(2100 * bright, 0.03, 1.0), (3650 * bright, 0.025, 0.7),
                                          (5300 * bright, 0.02, 0.5)])),
               (0, 0.6, decay(highpass(noise(rng, 0.01), 3000), 0.008)))


def weapon_show(rng):
    """Metallic cock: a slide scraping back, a click, the slide forward, a second click."""
    slide = decay(bandpass(noise(rng, 0.09), 2600, 2.0), 0.09, attack=0.03)
    return mix((0, 0.35, slide), (0.07, 1.0, metal_click(rng)), (0.15, 0.3, slide),
               (0.2, 0.9, metal_click(rng, 1.15)))


def enemy_pistol(rng):
    """The enemy's killing shot: a sharp mid-heavy crack with a clear room tail, so it reads
    from across a room."""
    crack = decay(highpass(noise(rng, 0.05), 1400), 0.03)
    body = decay(sweep(520, 190, 0.14, 0.025), 0.1)
    snap = decay(bandpass(noise(rng, 0.12), 800, 1.0), 0.1)
    return room(mix((0, 1.0, crack), (0, 0.9, body), (0, 0.6, snap)), 0.037, 0.35, 0.2)


def flesh_hit(rng, pitch=1.0):
    """A wet, dull impact: low thump and a short squelchy band of noise."""
    thump = decay(sweep(160 * pitch, 70 * pitch, 0.12, 0.02), 0.09)
    squelch = bandpass(noise(rng, 0.14), 650 * pitch, 2.5)
    wobble = [x * (0.6 + 0.4 * math.sin(2 * math.pi * 38 * i / RATE)) for i, x in enumerate(squelch)]
    return mix((0, 1.0, thump), (0.005, 1.8, decay(wobble, 0.12)),
               (0, 0.3, decay(lowpass(noise(rng, 0.02), 3000), 0.01)))


def player_hit(rng):
    """The killing bullet reaching the player: a heavy body blow and a ringing in the ears."""
    blow = decay(sweep(110, 40, 0.35, 0.05), 0.3)
    ring = [0.15 * math.sin(2 * math.pi * 3100 * i / RATE) for i in range(int(0.6 * RATE))]
    return mix((0, 1.0, blow), (0, 0.8, flesh_hit(rng, 0.8)), (0.02, 1.0, decay(ring, 0.6, attack=0.08)))


def door_kick(rng):
    """Wooden thud of the kicked leaf, then the latch and the frame rattling."""
    thud = modes(rng, 0.4, [(88, 0.28, 1.0), (170, 0.2, 0.7), (305, 0.14, 0.5), (540, 0.09, 0.35),
                            (860, 0.06, 0.2)])
    impact = decay(lowpass(noise(rng, 0.05), 900), 0.04)
    parts = [(0, 1.0, thud), (0, 0.8, impact)]
    t, gain = 0.05, 0.45
    while t < 0.42:
        click = modes(rng, 0.03, [(rng.uniform(900, 1400), 0.02, 1.0), (rng.uniform(2200, 2900), 0.015, 0.5)])
        parts.append((t, gain, click))
        t += rng.uniform(0.025, 0.06)
        gain *= 0.8
    return mix(*parts)


def casing_clink(rng):
    """A spent case hitting the floor and bouncing twice; it lands a moment after the shot."""
    parts = []
    t, gain = 0.18, 1.0
    for _ in range(3):
        partials = [(rng.uniform(4000, 4600), 0.08, 1.0), (rng.uniform(6500, 7200), 0.05, 0.6),
                    (rng.uniform(8800, 9600), 0.035, 0.4)]
        parts.append((t, gain, modes(rng, 0.1, partials)))
        t += rng.uniform(0.07, 0.11) * gain
        gain *= 0.55
    return mix(*parts)


def armour_hit(rng):
    """A bullet glancing off a steel plate: a ring and a spark of noise."""
    ring = modes(rng, 0.4, [(1150, 0.3, 1.0), (2760, 0.22, 0.6), (4310, 0.15, 0.4), (6020, 0.1, 0.25)])
    spark = decay(highpass(noise(rng, 0.02), 4000), 0.015)
    return mix((0, 1.0, ring), (0, 0.7, spark))


def ui_tap(rng):
    """A short soft tick."""
    tone = decay([math.sin(2 * math.pi * 1250 * i / RATE) for i in range(int(0.05 * RATE))], 0.03)
    return mix((0, 1.0, tone), (0, 0.25, decay(highpass(noise(rng, 0.01), 3000), 0.006)))


def explosion(rng):
    """A barrel or a bomb going off: a deep falling boom, a bright crack and a long rumbling tail."""
    boom = decay(sweep(90, 28, 0.7, 0.08), 0.55)
    crack = decay(highpass(noise(rng, 0.05), 1500), 0.04)
    rumble = decay(lowpass(lowpass(noise(rng, 0.7), 600), 600), 0.6, attack=0.01)
    debris = decay(bandpass(noise(rng, 0.55), 2400, 0.8), 0.4, attack=0.05)
    return room(mix((0, 1.0, boom), (0, 0.7, crack), (0, 1.8, rumble), (0.08, 0.35, debris)), 0.045, 0.3, 0.05)


def glass_break(rng):
    """A pane bursting: a sharp crack, then a shower of small bright tinkles."""
    parts = [(0, 0.9, decay(highpass(noise(rng, 0.06), 3000), 0.05))]
    t, gain = 0.02, 0.7
    while t < 0.7:
        tink = modes(rng, 0.12, [(rng.uniform(3000, 5200), 0.06, 1.0), (rng.uniform(6500, 9000), 0.04, 0.5)])
        parts.append((t, gain, tink))
        t += rng.uniform(0.015, 0.05)
        gain *= 0.93
    return mix(*parts)


# Name, maker, seed. The seed keeps every sound the same from run to run.
SOUNDS = [
    ("Shotgun_Fire_1", lambda r: shotgun(r), 11),
    ("Shotgun_Fire_2", lambda r: shotgun(r, 0.92), 12),
    ("AssaultRifle03_Fire_1", lambda r: rifle(r), 21),
    ("AssaultRifle03_Fire_2", lambda r: rifle(r, 1.07), 22),
    ("AssaultRifle03_Fire_3", lambda r: rifle(r, 0.94), 23),
    ("Crossbow_Fire", crossbow, 31),
    ("FirePistol_Fire", fire_pistol, 41),
    ("GrenadeGun_Fire", grenade_gun, 51),
    ("Weapon_Show", weapon_show, 61),
    ("Enemy_PistolShot", enemy_pistol, 71),
    ("Hit_Flesh_1", lambda r: flesh_hit(r), 81),
    ("Hit_Flesh_2", lambda r: flesh_hit(r, 1.15), 82),
    ("Hit_Flesh_3", lambda r: flesh_hit(r, 0.88), 83),
    ("Player_Hit", player_hit, 91),
    ("Door_Kick", door_kick, 101),
    ("Casing_Clink", casing_clink, 111),
    ("Armour_Hit", armour_hit, 121),
    ("UI_Tap", ui_tap, 131),
    ("Explosion", explosion, 141),
    ("Glass_Break", glass_break, 151),
]


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, x)) * 32767))) for x in samples))


def main():
    os.makedirs(ROOT, exist_ok=True)
    total = 0
    for name, make, seed in SOUNDS:
        samples = finish(make(random.Random(seed)))
        wav = os.path.join(ROOT, name + ".wav")
        write_wav(wav, samples)
        with open(os.path.join(ROOT, name + ".json"), "w") as f:
            json.dump({"asset": "Engine.AudioClip", "fields": {"File": f"Resources/Sounds/{name}.wav"}}, f, indent=1)
            f.write("\n")
        total += os.path.getsize(wav)
        print(f"{name:24s} {len(samples) / RATE:5.2f} s")
    print(f"wrote {len(SOUNDS)} sounds ({total // 1024} KiB) under {os.path.normpath(ROOT)}")


if __name__ == "__main__":
    main()
