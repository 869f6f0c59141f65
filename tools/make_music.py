#!/usr/bin/env python3
"""Synthesises the game's music into content/Resources/Music/:

  Clips/<Name>.wav    mono 16-bit at 22050 Hz, peak-normalised below full scale
  Clips/<Name>.json   the clip asset (Engine.AudioClip), "Music/Clips/<Name>"
  <Name>.json         for a level track, its MusicInfo asset, "Music/<Name>": the clip, the volume,
                      the time of the first strong beat and the loop's end point
  MusicSlowMo.json    the mixer group the music goes through in slow motion (its "Cutoff")

A level track is an intro (a pad and a few soft hits, no kick) followed by a loop of whole bars
whose first downbeat, a kick with a crash, is the track's first strong beat. The game jumps from
0.2 s before the loop's end point back to 0.5 s before the first beat, so the loop is built to
repeat exactly over that stretch: the last beat of every loop is a break without kick or bass, and
the intro ends with the same break. The lift loop repeats as a whole clip, so its notes wrap
around its end. Every track uses a fixed random seed, so the output is the same on every run.
Run from anywhere: python3 tools/make_music.py. Only the standard library is used.
"""
import json
import math
import os
import random
import struct
import wave

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "Resources", "Music")
RATE = 22050
PEAK = 0.85
LOOP_END_LEAD = 0.2   # the game jumps back this long before EndTime ...
LOOP_BACK_LEAD = 0.5  # ... to this long before the first beat
TAIL = 1.0            # seconds of the next loop kept after the end point


def midi_hz(note):
    return 440.0 * 2 ** ((note - 69) / 12)


# ---- instruments: each returns a list of floats at RATE ---------------------------------------


def kick(rng):
    out, phase = [], 0.0
    for i in range(int(0.4 * RATE)):
        t = i / RATE
        hz = 48 + 110 * math.exp(-t / 0.035)
        phase += 2 * math.pi * hz / RATE
        out.append(math.sin(phase) * math.exp(-t / 0.12))
    return out


def snare(rng):
    out, prev = [], 0.0
    for i in range(int(0.22 * RATE)):
        t = i / RATE
        n = rng.uniform(-1, 1)
        hp = n - prev
        prev = n
        out.append((0.55 * hp + 0.45 * math.sin(2 * math.pi * 190 * t)) * math.exp(-t / 0.06))
    return out


def hat(rng, length=0.05):
    out, prev = [], 0.0
    for i in range(int(length * RATE)):
        n = rng.uniform(-1, 1)
        out.append((n - prev) * 0.5 * math.exp(-i / RATE / (length / 4)))
        prev = n
    return out


def crash(rng):
    out, prev = [], 0.0
    for i in range(int(1.2 * RATE)):
        n = rng.uniform(-1, 1)
        out.append((n - prev) * 0.5 * math.exp(-i / RATE / 0.35))
        prev = n
    return out


def bass(note, seconds):
    hz = midi_hz(note)
    out = []
    for i in range(int(seconds * RATE)):
        t = i / RATE
        p = 2 * math.pi * hz * t
        tone = math.sin(p) + 0.35 * math.sin(2 * p) + 0.15 * math.sin(3 * p)
        out.append(tone * min(1.0, t / 0.005) * math.exp(-t / (seconds * 0.7)))
    return out


def pad(notes, seconds, attack=0.4):
    out = []
    for i in range(int(seconds * RATE)):
        t = i / RATE
        env = min(1.0, t / attack) * min(1.0, (seconds - t) / 0.3)
        s = sum(math.sin(2 * math.pi * midi_hz(n) * t) + 0.3 * math.sin(4 * math.pi * midi_hz(n) * t * 1.003)
                for n in notes)
        out.append(s / len(notes) * max(0.0, env))
    return out


def pluck(note, seconds=0.5):
    hz = midi_hz(note)
    out = []
    for i in range(int(seconds * RATE)):
        t = i / RATE
        p = 2 * math.pi * hz * t
        out.append((math.sin(p) + 0.5 * math.sin(2 * p) * math.exp(-t / 0.05)) * math.exp(-t / 0.18))
    return out


def cut(samples, seconds):
    """The samples up to `seconds`, faded out over the last 5 ms."""
    n = max(0, min(len(samples), int(seconds * RATE)))
    fade = min(n, int(0.005 * RATE))
    return samples[:n - fade] + [x * (fade - i) / fade for i, x in enumerate(samples[n - fade:n])]


# ---- arrangement ------------------------------------------------------------------------------


class Track:
    def __init__(self, name, bpm, bars, first_beat, chords, bass_notes, lead, seed, volume):
        self.name, self.bpm, self.bars, self.first_beat = name, bpm, bars, first_beat
        self.chords, self.bass_notes, self.lead, self.seed, self.volume = chords, bass_notes, lead, seed, volume
        self.beat = 60.0 / bpm
        self.loop = bars * 4 * self.beat

    def events(self, rng):
        """(phase in the loop, gain, samples, is the break-safe part): one loop of the body."""
        drums = {"kick": kick(rng), "snare": snare(rng), "hat": hat(rng), "crash": crash(rng)}
        out = []
        # The break covers whole eighth notes and at least the stretch the game jumps over.
        eighth = self.beat / 2
        last_beat = self.loop - math.ceil((LOOP_BACK_LEAD + 0.1) / eighth) * eighth
        for bar in range(self.bars):
            b0 = bar * 4 * self.beat
            chord = self.chords[bar % len(self.chords)]
            out.append((b0, 0.22, pad(chord, 4 * self.beat + 0.3), True))
            for step in range(8):
                t = b0 + step * self.beat / 2
                in_break = t >= last_beat - 1e-6
                out.append((t, 0.12 if step % 2 else 0.07, drums["hat"], True))
                if in_break:
                    continue
                if step % 4 == 0:
                    out.append((t, 1.0, drums["kick"], False))
                if step % 4 == 2:
                    out.append((t, 0.4, drums["snare"], False))
                out.append((t, 0.3, bass(self.bass_notes[bar % len(self.bass_notes)] + (12 if step == 7 else 0),
                                          self.beat / 2), False))
            for step, note in enumerate(self.lead[bar % len(self.lead)]):
                t = b0 + step * self.beat
                if note is not None and t < last_beat - 1e-6:
                    out.append((t, 0.18, pluck(note), False))
        # The break: a soft snare roll, which the intro ends with as well.
        rolls = int(round((self.loop - last_beat) / (self.beat / 4)))
        for k in range(rolls):
            out.append((last_beat + k * self.beat / 4, 0.06 + 0.1 * k / rolls, drums["snare"], True))
        out.append((0.0, 0.6, drums["crash"], False))
        # Nothing but the break sounds in the break: later notes are cut short before it.
        return [(t, g, x if safe else cut(x, last_beat - t), safe) for t, g, x, safe in out]


def render(track):
    rng = random.Random(track.seed)
    body = track.events(rng)
    fb = track.first_beat
    end_time = fb + track.loop - LOOP_BACK_LEAD + LOOP_END_LEAD
    length = fb + track.loop + TAIL
    buf = [0.0] * int(length * RATE)

    def add(at, gain, samples):
        start = int(round(at * RATE))
        for i, x in enumerate(samples):
            j = start + i
            if 0 <= j < len(buf):
                buf[j] += gain * x

    for phase, gain, samples, _ in body:
        add(fb + phase, gain, samples)  # the first pass
        if phase < TAIL + 0.5:
            add(fb + track.loop + phase, gain, samples)  # the start of the next pass, after the end point
    # The intro: the last bar's pad and hats and the break, which the loop comes back into.
    last_bar = track.loop - 4 * track.beat
    for phase, gain, samples, break_safe in body:
        if break_safe and phase >= last_bar - 1e-6:
            add(fb - track.loop + phase, gain, samples)
    peak = max(abs(x) for x in buf) or 1.0
    return [x * PEAK / peak for x in buf], end_time


def render_lift(seed):
    """A calm electric-piano loop that wraps round its own end."""
    rng = random.Random(seed)
    beat = 60.0 / 92
    loop = 16 * beat
    buf = [0.0] * int(loop * RATE)
    chords = [[57, 60, 64, 67], [53, 57, 60, 64], [55, 59, 62, 65], [52, 55, 59, 62]]
    for bar, chord in enumerate(chords):
        for step in range(4):
            t = (bar * 4 + step) * beat
            for k, note in enumerate(chord if step == 0 else chord[1:]):
                samples = pluck(note + (12 if step % 2 else 0), 1.2)
                start = int(round((t + k * 0.03 + rng.uniform(0, 0.01)) * RATE))
                for i, x in enumerate(samples):
                    buf[(start + i) % len(buf)] += 0.25 * x
    peak = max(abs(x) for x in buf) or 1.0
    return [x * 0.6 / peak for x in buf]


TRACKS = [
    # name, bpm, bars, first beat (s), chords per bar, bass roots, lead notes per beat, seed, volume
    Track("Drive", 124, 4, 2.0, [[57, 60, 64], [53, 57, 60], [55, 59, 62], [52, 55, 59]], [33, 29, 31, 28],
          [[69, None, 72, 76], [None, 72, None, 69], [67, 71, None, 74], [None, 64, 67, None]], 201, 0.55),
    Track("Pressure", 132, 4, 1.5, [[50, 53, 57], [50, 53, 57], [46, 50, 53], [48, 52, 55]], [26, 26, 22, 24],
          [[62, 65, None, 69], [None, 65, 62, None], [58, 62, 65, None], [60, None, 64, 67]], 202, 0.5),
    Track("Nightfall", 110, 4, 2.5, [[52, 55, 59], [48, 52, 55], [50, 53, 57], [47, 50, 54]], [28, 24, 26, 23],
          [[64, None, 67, None], [64, 60, None, 59], [62, None, 65, 69], [None, 62, 59, None]], 203, 0.55),
]


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, x)) * 32767))) for x in samples))


def write_json(path, document):
    with open(path, "w") as f:
        json.dump(document, f, indent=1)
        f.write("\n")


def write_clip(name, samples):
    write_wav(os.path.join(ROOT, "Clips", name + ".wav"), samples)
    write_json(os.path.join(ROOT, "Clips", name + ".json"),
               {"asset": "Engine.AudioClip", "fields": {"File": f"Resources/Music/Clips/{name}.wav"}})


def main():
    os.makedirs(os.path.join(ROOT, "Clips"), exist_ok=True)
    for track in TRACKS:
        samples, end_time = render(track)
        write_clip(track.name, samples)
        write_json(os.path.join(ROOT, track.name + ".json"), {"asset": "Classes.Impl.Presentation.MusicInfo", "fields": {
            "AudioClip": {"asset": f"Music/Clips/{track.name}"}, "Volume": track.volume,
            "FirstBeatTime": track.first_beat, "EndTime": round(end_time, 4)}})
        print(f"{track.name:10s} {len(samples) / RATE:5.2f} s, first beat {track.first_beat} s, end {end_time:.3f} s")
    lift = render_lift(204)
    write_clip("Lift", lift)
    print(f"{'Lift':10s} {len(lift) / RATE:5.2f} s")
    write_json(os.path.join(ROOT, "MusicSlowMo.json"), {"asset": "Engine.AudioMixerGroup", "fields": {"Cutoff": 22000}})


if __name__ == "__main__":
    main()
