#!/usr/bin/env python3
"""Synthesises the game's music loop and sound effects (content/sounds/*.wav).

Everything is made here from sine partials, envelopes and a little seeded noise: no sample, loop or
recording from anywhere else, so the files are ours and free to ship. The output is the same bytes on
every run (the noise has a fixed seed), so a re-run only shows up in a diff when a table below changed.

Run it from anywhere:  python3 tools/sounds/generate.py [SOUNDS_DIR]
Files: 22050 Hz, mono, 16-bit PCM WAV. Standard library only (wave, math, struct, random).
"""

import math
import os
import random
import struct
import sys
import wave

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.join(ROOT, "content", "sounds")

RATE = 22050
TWO_PI = 2.0 * math.pi

# ---------------------------------------------------------------------------------------------------
# Notes


NOTE_INDEX = {"C": 0, "C#": 1, "D": 2, "D#": 3, "E": 4, "F": 5, "F#": 6, "G": 7, "G#": 8, "A": 9,
              "A#": 10, "B": 11}


def hz(name):
    """'A4' -> 440.0; equal temperament."""
    pitch, octave = name[:-1], int(name[-1])
    semitones = NOTE_INDEX[pitch] + 12 * (octave + 1) - 69
    return 440.0 * 2.0 ** (semitones / 12.0)


def seconds(count):
    return int(round(count * RATE))


# ---------------------------------------------------------------------------------------------------
# Voices. Each adds one note into a buffer at a start sample; with wrap=True samples past the end
# continue at the start, so the tails of the last bar sound under the first and the loop is seamless.


def add(buffer, start, samples, wrap):
    n = len(buffer)
    for i, value in enumerate(samples):
        j = start + i
        if j >= n:
            if not wrap:
                break
            j %= n
        buffer[j] += value


def tone(freq, length, partials, attack, decay, sustain=0.0, release=0.05, vibrato=0.0, detune=0.0,
         glide_to=None, glide_time=0.0):
    """One note: partials is a list of (ratio, amplitude, decay seconds or None for the note's own).

    The envelope rises over `attack`, falls towards `sustain` with time constant `decay`, holds for the
    note's length and releases over `release`. `vibrato` is a depth in semitone fractions at 5 Hz,
    `detune` adds a second copy slightly sharp for width, `glide_to` bends the pitch exponentially.
    """
    # Partials above the Nyquist limit would fold back as harsh off-key whistles: leave them out.
    top = max(freq, glide_to or freq)
    partials = [p for p in partials if top * p[0] < 0.45 * RATE]
    total = seconds(length + release)
    held = seconds(length)
    rel = max(1, seconds(release))
    out = [0.0] * total
    phases = [0.0] * len(partials)
    phases_detuned = [0.0] * len(partials)
    for i in range(total):
        t = i / RATE
        if t < attack:
            env = t / attack
        else:
            env = sustain + (1.0 - sustain) * math.exp(-(t - attack) / decay)
        if i >= held:
            env *= max(0.0, 1.0 - (i - held) / rel)
        f = freq
        if glide_to is not None:
            k = min(1.0, t / glide_time) if glide_time > 0 else 1.0
            f = freq * (glide_to / freq) ** k
        if vibrato and t > 0.15:
            f *= 2.0 ** (vibrato * math.sin(TWO_PI * 5.0 * t) / 12.0)
        value = 0.0
        for p, (ratio, amplitude, own_decay) in enumerate(partials):
            step = TWO_PI * f * ratio / RATE
            phases[p] += step
            part = math.sin(phases[p])
            if detune:
                phases_detuned[p] += step * (1.0 + detune)
                part = 0.5 * (part + math.sin(phases_detuned[p]))
            if own_decay is not None:
                part *= math.exp(-t / own_decay)
            value += amplitude * part
        out[i] = value * env
    return out


def noise_burst(length, rng, decay, brightness=0.5):
    """Soft noise: white noise through a one-pole low-pass (brightness 0..1), decaying."""
    total = seconds(length)
    out = [0.0] * total
    low = 0.0
    for i in range(total):
        low += brightness * (rng.uniform(-1.0, 1.0) - low)
        out[i] = low * math.exp(-(i / RATE) / decay)
    return out


def normalise(buffer, peak):
    top = max(abs(v) for v in buffer) or 1.0
    return [v * peak / top for v in buffer]


def fade_edges(buffer, fade_in=0.002, fade_out=0.01):
    n_in, n_out = seconds(fade_in), seconds(fade_out)
    for i in range(min(n_in, len(buffer))):
        buffer[i] *= i / n_in
    for i in range(min(n_out, len(buffer))):
        buffer[-1 - i] *= i / n_out
    return buffer


def write_wav(name, buffer):
    path = os.path.join(OUT, name)
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(v * 32767))))) for v in buffer)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)
    return os.path.getsize(path)


# ---------------------------------------------------------------------------------------------------
# The music: a calm loop in C major, 80 beats a minute, eight bars of I-vi-IV-V (24 s). A pad holds the
# chords, a plucked bass walks root and fifth, a soft flute-like voice sings the tune, and a quiet
# shaker keeps the eighths moving.

BPM = 80
BEAT = 60.0 / BPM
BARS = 8

CHORDS = [  # one a bar: pad voicing (close, smooth voice leading) and bass root and fifth
    (["C4", "E4", "G4"], ["C3", "G2"]),
    (["A3", "C4", "E4"], ["A2", "E2"]),
    (["A3", "C4", "F4"], ["F2", "C3"]),
    (["B3", "D4", "G4"], ["G2", "D3"]),
    (["C4", "E4", "G4"], ["C3", "G2"]),
    (["A3", "C4", "E4"], ["A2", "E2"]),
    (["A3", "C4", "F4"], ["F2", "C3"]),
    (["B3", "D4", "G4"], ["G2", "D3"]),
]

MELODY = [  # (bar, beat within the bar, length in beats, note); the last bar leads back to the first
    (0, 0, 1, "E5"), (0, 1, 1, "G5"), (0, 2, 0.5, "A5"), (0, 2.5, 0.5, "G5"), (0, 3, 1, "E5"),
    (1, 0, 1, "C5"), (1, 1, 1, "E5"), (1, 2, 1, "D5"), (1, 3, 1, "C5"),
    (2, 0, 1, "A4"), (2, 1, 1, "C5"), (2, 2, 1.5, "F5"), (2, 3.5, 0.5, "E5"),
    (3, 0, 2, "D5"), (3, 2, 1, "B4"), (3, 3, 1, "G4"),
    (4, 0, 1, "E5"), (4, 1, 1, "G5"), (4, 2, 1.5, "C6"), (4, 3.5, 0.5, "B5"),
    (5, 0, 1, "A5"), (5, 1, 1, "G5"), (5, 2, 2, "E5"),
    (6, 0, 1, "F5"), (6, 1, 1, "E5"), (6, 2, 1, "D5"), (6, 3, 1, "C5"),
    (7, 0, 1.5, "D5"), (7, 1.5, 0.5, "E5"), (7, 2, 1.5, "D5"),
]

PAD = [(1, 1.0, None), (2, 0.18, None), (3, 0.05, None)]
BASS = [(1, 1.0, None), (2, 0.35, 0.4), (3, 0.12, 0.25)]
FLUTE = [(1, 1.0, None), (2, 0.22, None), (3, 0.07, None)]


def music():
    bar = 4 * BEAT
    buffer = [0.0] * seconds(BARS * bar)
    rng = random.Random(20240611)
    for index, (pad, bass) in enumerate(CHORDS):
        start = seconds(index * bar)
        for note in pad:
            add(buffer, start, [0.6 * v for v in tone(hz(note), bar, PAD, attack=0.5, decay=1.5, sustain=0.75,
                                                      release=0.9, detune=0.004)], wrap=True)
        for half, note in enumerate(bass):
            add(buffer, start + seconds(half * 2 * BEAT),
                [2.2 * v for v in tone(hz(note), 2 * BEAT - 0.05, BASS, attack=0.01, decay=0.45,
                                       sustain=0.25, release=0.08)], wrap=True)
    for bar_index, beat, length, note in MELODY:
        start = seconds(bar_index * bar + beat * BEAT)
        add(buffer, start, [1.6 * v for v in tone(hz(note), length * BEAT - 0.04, FLUTE, attack=0.03,
                                                  decay=0.35, sustain=0.7, release=0.18, vibrato=0.12)],
            wrap=True)
    for eighth in range(BARS * 8):
        accent = 1.0 if eighth % 2 else 0.6  # off-beats a little louder: a gentle sway
        add(buffer, seconds(eighth * BEAT / 2),
            [0.35 * accent * v for v in noise_burst(0.06, rng, decay=0.015, brightness=0.6)], wrap=True)
    return normalise(buffer, 0.7)  # no edge fades: the loop must join without a dip


# ---------------------------------------------------------------------------------------------------
# Effects: short, soft and bright, so that they sit over the music without startling.


def effect(length, layers, peak=0.8):
    """Mixes (start seconds, samples) layers into a buffer of the given length."""
    buffer = [0.0] * seconds(length)
    for start, samples in layers:
        add(buffer, seconds(start), samples, wrap=False)
    return fade_edges(normalise(buffer, peak))


BELL = [(1, 1.0, 0.35), (2.0, 0.4, 0.2), (2.76, 0.25, 0.14), (5.4, 0.1, 0.07)]
METAL = [(1, 1.0, 0.12), (2.32, 0.5, 0.08), (4.25, 0.3, 0.05), (6.63, 0.15, 0.03)]
BRASS = [(1, 1.0, None), (2, 0.5, None), (3, 0.3, None), (4, 0.15, None)]


def pop():  # merge: a rising bubble with a high sparkle
    return effect(0.2, [
        (0.0, tone(380, 0.08, [(1, 1.0, None), (2, 0.2, None)], attack=0.003, decay=0.04, release=0.03,
                   glide_to=1150, glide_time=0.06)),
        (0.02, [0.3 * v for v in tone(2350, 0.05, [(1, 1.0, None)], attack=0.002, decay=0.03, release=0.03)]),
    ])


def chime():  # produce: two bell strokes a third apart
    return effect(0.75, [
        (0.0, tone(hz("C6"), 0.5, BELL, attack=0.003, decay=0.5, release=0.2)),
        (0.09, [0.8 * v for v in tone(hz("E6"), 0.5, BELL, attack=0.003, decay=0.5, release=0.15)]),
    ])


def clink():  # coin: two quick metallic taps, the second higher
    return effect(0.36, [
        (0.0, tone(hz("G6"), 0.2, METAL, attack=0.001, decay=0.2, release=0.05)),
        (0.07, [0.85 * v for v in tone(hz("C7"), 0.22, METAL, attack=0.001, decay=0.2, release=0.06)]),
    ])


def bonk():  # refusal: a soft low "uh-uh", falling, never harsh
    low = [(1, 1.0, None), (2, 0.25, 0.05), (3, 0.08, 0.03)]
    return effect(0.42, [
        (0.0, tone(hz("G3"), 0.12, low, attack=0.006, decay=0.07, sustain=0.3, release=0.05,
                   glide_to=hz("F3"), glide_time=0.1)),
        (0.16, tone(hz("D3"), 0.16, low, attack=0.006, decay=0.08, sustain=0.3, release=0.08,
                    glide_to=hz("C3"), glide_time=0.14)),
    ], peak=0.65)


def fanfare():  # level-up: a rising arpeggio into a held major chord with a bell on top
    layers = []
    for index, note in enumerate(["C5", "E5", "G5", "C6"]):
        layers.append((index * 0.09, [0.7 * v for v in tone(hz(note), 0.16, BRASS, attack=0.01, decay=0.12,
                                                            sustain=0.4, release=0.08)]))
    for note in ["C5", "E5", "G5", "C6"]:
        layers.append((0.4, [0.45 * v for v in tone(hz(note), 0.8, BRASS, attack=0.03, decay=0.4,
                                                    sustain=0.6, release=0.35, vibrato=0.1)]))
    layers.append((0.4, [0.5 * v for v in tone(hz("G6"), 0.7, BELL, attack=0.003, decay=0.6, release=0.3)]))
    return effect(1.6, layers)


def unlock():  # unlock: an upward swish, then an open fifth of bells
    rng = random.Random(7)
    swish = noise_burst(0.22, rng, decay=0.5, brightness=0.25)
    swish = [v * min(1.0, i / seconds(0.15)) * 0.5 for i, v in enumerate(swish)]
    return effect(0.85, [
        (0.0, swish),
        (0.0, [0.5 * v for v in tone(600, 0.18, [(1, 1.0, None)], attack=0.05, decay=0.2, release=0.05,
                                     glide_to=1200, glide_time=0.18)]),
        (0.2, tone(hz("G5"), 0.5, BELL, attack=0.003, decay=0.5, release=0.15)),
        (0.2, [0.7 * v for v in tone(hz("D6"), 0.5, BELL, attack=0.003, decay=0.5, release=0.15)]),
    ])


def tap():  # tap/click: a tiny wooden tick
    rng = random.Random(3)
    return effect(0.05, [
        (0.0, tone(1800, 0.02, [(1, 1.0, None), (2.7, 0.3, 0.005)], attack=0.0005, decay=0.006, release=0.02)),
        (0.0, [0.3 * v for v in noise_burst(0.015, rng, decay=0.003, brightness=0.8)]),
    ])


FILES = [  # file, maker; the game names the effects by these file names
    ("theme.wav", music),
    ("merge.wav", pop),
    ("produce.wav", chime),
    ("coin.wav", clink),
    ("refusal.wav", bonk),
    ("levelup.wav", fanfare),
    ("unlock.wav", unlock),
    ("tap.wav", tap),
]


def main():
    os.makedirs(OUT, exist_ok=True)
    total = 0
    for name, maker in FILES:
        size = write_wav(name, maker())
        total += size
        print(f"  {name:12} {size / 1024:8.1f} KiB")
    print(f"wrote {OUT}: {len(FILES)} files, {total / 1024 / 1024:.2f} MiB")


if __name__ == "__main__":
    main()
