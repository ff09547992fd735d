#!/usr/bin/env python3
"""Makes the game's sound effects and its music loop: every sound is synthesised here, with
Python's standard library only, into a WAV file and then encoded to OGG Vorbis with oggenc
(Debian's vorbis-tools). The OGG files land in resources/sounds/ and are committed; run this
again after changing a sound:

    python3 scripts/make-sounds.py            # all of them
    python3 scripts/make-sounds.py tap coins  # just these

The same input always gives the same samples (the noise comes from seeded generators), and
oggenc is given a fixed stream serial, so unchanged sounds encode to the same files.
"""

import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 44100
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "resources", "sounds")
TAU = 2 * math.pi


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def mix_into(buffer, samples, at=0.0, gain=1.0):
    """Adds `samples` into `buffer` from `at` seconds on, growing the buffer when needed."""
    start = int(at * RATE)
    end = start + len(samples)
    if end > len(buffer):
        buffer.extend([0.0] * (end - len(buffer)))
    for i, s in enumerate(samples):
        buffer[start + i] += s * gain


def envelope(n, attack, release, hold=None):
    """Attack and release in seconds; a straight rise and an exponential fall."""
    a = max(1, int(attack * RATE))
    out = []
    for i in range(n):
        if i < a:
            out.append(i / a)
        else:
            t = (i - a) / RATE
            out.append(math.exp(-t / release) if hold is None or t > hold else 1.0)
    # A short fade at the very end, so no sound stops with a click.
    tail = min(n, int(0.004 * RATE))
    for i in range(tail):
        out[n - 1 - i] *= i / tail
    return out


def tone(freq, seconds, attack=0.004, release=0.1, partials=((1, 1.0),), glide_to=None,
         vibrato=0.0):
    """A sum of sine partials (ratio, level) under an envelope; the pitch may glide."""
    n = int(seconds * RATE)
    env = envelope(n, attack, release)
    out = []
    phase = [0.0] * len(partials)
    for i in range(n):
        t = i / RATE
        f = freq if glide_to is None else freq * (glide_to / freq) ** (i / n)
        if vibrato:
            f *= 1 + vibrato * math.sin(TAU * 5.0 * t)
        s = 0.0
        for k, (ratio, level) in enumerate(partials):
            phase[k] += TAU * f * ratio / RATE
            s += level * math.sin(phase[k])
        out.append(s * env[i])
    return out


def noise(seconds, seed, attack=0.002, release=0.05, smooth=0.0):
    """White noise under an envelope; `smooth` (0..1) is a one-pole low-pass."""
    rng = random.Random(seed)
    n = int(seconds * RATE)
    env = envelope(n, attack, release)
    out = []
    last = 0.0
    for i in range(n):
        x = rng.uniform(-1, 1)
        last = last * smooth + x * (1 - smooth)
        out.append(last * env[i])
    return out


BELL = ((1, 1.0), (2.0, 0.35), (3.01, 0.18), (4.2, 0.08))
SOFT = ((1, 1.0), (2, 0.18), (3, 0.05))
MARIMBA = ((1, 1.0), (4.0, 0.25), (9.9, 0.05))


def note(name):
    """The frequency of a note such as "C5" or "F#4"."""
    names = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
    semis = names[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semis += 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2 ** ((semis + 12 * (octave + 1) - 69) / 12)


# ---- The sound effects.

def tap():
    out = tone(1350, 0.06, attack=0.001, release=0.012, partials=SOFT)
    mix_into(out, noise(0.012, 1, release=0.003, smooth=0.5), gain=0.25)
    return out


def window_open():
    out = tone(note("G5"), 0.09, release=0.04, partials=SOFT)
    mix_into(out, tone(note("C6"), 0.14, release=0.06, partials=SOFT), at=0.06)
    return out


def window_close():
    out = tone(note("C6"), 0.09, release=0.04, partials=SOFT)
    mix_into(out, tone(note("G5"), 0.14, release=0.06, partials=SOFT), at=0.06)
    return out


def buy():
    out = tone(note("E6"), 0.25, release=0.07, partials=BELL)
    mix_into(out, tone(note("B6"), 0.35, release=0.12, partials=BELL), at=0.07)
    mix_into(out, noise(0.03, 2, release=0.01, smooth=0.2), gain=0.15)
    return out


def place():
    out = tone(170, 0.18, attack=0.002, release=0.05, glide_to=80)
    mix_into(out, noise(0.06, 3, release=0.02, smooth=0.85), gain=0.8)
    return out


def cancel():
    return tone(520, 0.24, attack=0.005, release=0.09, partials=((1, 1.0), (3, 0.12)),
                glide_to=250)


def harvest():
    # Leaves rustling, then a bright pop of the crop coming out.
    out = noise(0.22, 4, attack=0.02, release=0.06, smooth=0.55)
    mix_into(out, tone(440, 0.12, release=0.04, partials=SOFT, glide_to=880), at=0.08,
             gain=0.7)
    return out


def collect():
    out = tone(note("C5"), 0.18, release=0.06, partials=MARIMBA)
    mix_into(out, tone(note("G5"), 0.24, release=0.08, partials=MARIMBA), at=0.09)
    return out


def coins():
    metal = ((1, 1.0), (2.76, 0.5), (5.4, 0.25), (8.9, 0.1))
    out = tone(2400, 0.16, attack=0.001, release=0.04, partials=metal)
    mix_into(out, tone(3100, 0.22, attack=0.001, release=0.06, partials=metal), at=0.06)
    return out


def level_up():
    out = []
    for i, name in enumerate(("C5", "E5", "G5", "C6")):
        mix_into(out, tone(note(name), 0.5, release=0.18, partials=BELL), at=0.11 * i)
    mix_into(out, tone(note("C6"), 0.9, attack=0.02, release=0.35, partials=BELL,
                       vibrato=0.004), at=0.44, gain=0.8)
    mix_into(out, tone(note("E6"), 0.9, attack=0.02, release=0.35, partials=BELL), at=0.44,
             gain=0.5)
    return out


def refused():
    buzz = ((1, 1.0), (2, 0.3), (3, 0.25), (5, 0.1))
    out = tone(196, 0.11, attack=0.003, release=0.05, partials=buzz)
    mix_into(out, tone(147, 0.16, attack=0.003, release=0.07, partials=buzz), at=0.13)
    return out


def machine():
    # A small engine: a low hum that putters at 14 strokes a second, starting and settling.
    seconds = 1.3
    n = int(seconds * RATE)
    rng = random.Random(5)
    env = envelope(n, 0.08, 0.5, hold=0.6)
    out = []
    phase = 0.0
    last = 0.0
    for i in range(n):
        t = i / RATE
        f = 62 + 10 * min(1.0, t / 0.25)
        phase += TAU * f / RATE
        stroke = 0.55 + 0.45 * math.sin(TAU * 14 * t) ** 2
        last = last * 0.9 + rng.uniform(-1, 1) * 0.1
        hum = math.sin(phase) + 0.4 * math.sin(2 * phase) + 0.2 * math.sin(3 * phase)
        out.append((hum * 0.6 + last * 2.5) * stroke * env[i])
    return out


# ---- The music: a calm loop in C major, 8 bars of 4 beats at 80 beats a minute (24 s).

def farm_music():
    beat = 60 / 80
    bar = 4 * beat
    length = 8 * bar
    out = silence(length)
    chords = [("C4", "E4", "G4"), ("A3", "C4", "E4"), ("F3", "A3", "C4"), ("G3", "B3", "D4"),
              ("C4", "E4", "G4"), ("A3", "C4", "E4"), ("F3", "A3", "C4"), ("G3", "B3", "D4")]
    bass = ["C3", "A2", "F2", "G2", "C3", "A2", "F2", "G2"]
    pad = ((1, 1.0), (2, 0.12), (3, 0.03))
    for b, chord in enumerate(chords):
        for name in chord:
            mix_into(out, tone(note(name), bar + 0.6, attack=0.5, release=0.9, partials=pad,
                               vibrato=0.002), at=b * bar, gain=0.07)
        for k in (0, 2):
            mix_into(out, tone(note(bass[b]), beat * 1.8, attack=0.01, release=0.5,
                               partials=SOFT), at=b * bar + k * beat, gain=0.16)
    # A plucked tune on the pentatonic scale, one note every half beat or more.
    melody = [
        ("E5", 0, 1), ("G5", 1, 1), ("A5", 2, 1.5), ("G5", 3.5, 0.5),
        ("E5", 4, 1), ("C5", 5, 1), ("D5", 6, 2),
        ("C5", 8, 1), ("D5", 9, 0.5), ("E5", 9.5, 0.5), ("G5", 10, 2),
        ("A5", 12, 1), ("G5", 13, 1), ("E5", 14, 2),
        ("G5", 16, 1), ("A5", 17, 1), ("C6", 18, 1.5), ("A5", 19.5, 0.5),
        ("G5", 20, 1), ("E5", 21, 1), ("D5", 22, 2),
        ("E5", 24, 1), ("D5", 25, 1), ("C5", 26, 1), ("A4", 27, 1),
        ("D5", 28, 1.5), ("E5", 29.5, 0.5), ("C5", 30, 2),
    ]
    for name, at, beats in melody:
        mix_into(out, tone(note(name), beats * beat + 0.4, attack=0.006, release=0.35,
                           partials=MARIMBA), at=at * beat, gain=0.14)
    # What rings past the end comes back at the start, so the loop joins without a seam.
    n = int(length * RATE)
    tail = out[n:]
    out = out[:n]
    for i, s in enumerate(tail):
        out[i % n] += s
    return out


SOUNDS = {
    "tap": (tap, 4),
    "window_open": (window_open, 4),
    "window_close": (window_close, 4),
    "buy": (buy, 4),
    "place": (place, 4),
    "cancel": (cancel, 4),
    "harvest": (harvest, 4),
    "collect": (collect, 4),
    "coins": (coins, 4),
    "level_up": (level_up, 4),
    "refused": (refused, 4),
    "machine": (machine, 4),
    "farm_music": (farm_music, 2),
}


def write_wav(path, samples, peak):
    """Normalises to `peak` (0..1) and writes 16-bit mono PCM."""
    top = max(1e-9, max(abs(s) for s in samples))
    scale = peak / top * 32767
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(round(s * scale))) for s in samples))


def main(names):
    if shutil.which("oggenc") is None:
        sys.exit("oggenc is missing: apt-get install vorbis-tools")
    unknown = [n for n in names if n not in SOUNDS]
    if unknown:
        sys.exit("no such sound: " + ", ".join(unknown) + " (there are " +
                 ", ".join(SOUNDS) + ")")
    os.makedirs(OUT, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for name in names or SOUNDS:
            make, quality = SOUNDS[name]
            wav = os.path.join(tmp, name + ".wav")
            # Effects a little under full scale; the music quieter, under the effects.
            write_wav(wav, make(), 0.5 if name == "farm_music" else 0.8)
            target = os.path.join(OUT, name + ".ogg")
            subprocess.run(["oggenc", "--quiet", "-q", str(quality), "-s", "1",
                            "--discard-comments", "-o", target, wav], check=True)
            print(target)


if __name__ == "__main__":
    main(sys.argv[1:])
