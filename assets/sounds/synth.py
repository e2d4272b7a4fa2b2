"""A small additive synthesiser: the three effects and the three looping tunes, rendered to
44,100 Hz 16-bit stereo WAVE files and encoded to Ogg Vorbis with oggenc. Every tune is mixed
into a circular buffer (note tails wrap round to the start), so its end joins its beginning
without a gap or a click."""
import os
import subprocess
import wave

import numpy as np

import tunes

RATE = 44100
NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def freq(name):
    pitch = NOTE_INDEX[name[0]]
    rest = name[1:]
    while rest and rest[0] in "#b":
        pitch += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    midi = 12 * (int(rest) + 1) + pitch
    return 440.0 * 2 ** ((midi - 69) / 12)


def chord_notes(name, octave):
    quality = "m" if name.endswith("m") else ""
    root = name[:-1] if quality else name
    base = freq(f"{root}{octave}")
    steps = (0, 3, 7) if quality else (0, 4, 7)
    return [base * 2 ** (s / 12) for s in steps]


def times(seconds):
    return np.arange(int(seconds * RATE)) / RATE


def fade(sig, attack, release):
    n = len(sig)
    a, r = min(int(attack * RATE), n), min(int(release * RATE), n)
    env = np.ones(n)
    if a:
        env[:a] = np.linspace(0, 1, a)
    if r:
        env[n - r:] *= np.linspace(1, 0, r)
    return sig * env


# ---- instruments: each gives a mono signal for one note -------------------------------

def bell(f, dur):
    t = times(dur + 0.9)
    sig = sum(a * np.sin(2 * np.pi * f * k * t) * np.exp(-t * d)
              for k, a, d in ((1, 1.0, 3.0), (2, 0.35, 5.0), (3, 0.15, 8.0), (4.2, 0.08, 12.0)))
    return fade(sig, 0.004, 0.05)


def marimba(f, dur):
    t = times(dur + 0.8)
    sig = sum(a * np.sin(2 * np.pi * f * k * t) * np.exp(-t * d)
              for k, a, d in ((1, 1.0, 4.0), (3.9, 0.25, 14.0), (9.2, 0.06, 30.0)))
    return fade(sig, 0.003, 0.05)


def pluck(f, dur):
    t = times(min(dur, 1.0) + 0.3)
    sig = sum((1.0 / k) * np.sin(2 * np.pi * f * k * t) * np.exp(-t * (3 + 2.2 * k)) for k in range(1, 9))
    return fade(sig, 0.003, 0.08)


def bass(f, dur):
    t = times(dur * 0.9 + 0.1)
    sig = (np.sin(2 * np.pi * f * t) + 0.3 * np.sin(4 * np.pi * f * t)) * np.exp(-t * 1.5)
    return fade(sig, 0.01, 0.08)


def pad(f, dur):
    t = times(dur + 0.6)
    sig = sum(np.sin(2 * np.pi * f * d * t) for d in (0.997, 1.0, 1.003)) / 3
    sig += 0.2 * np.sin(4 * np.pi * f * t)
    return fade(sig, 0.35, 0.7)


def kick(_f, _dur):
    t = times(0.18)
    phase = 2 * np.pi * np.cumsum(45 + 90 * np.exp(-t * 30)) / RATE
    return np.sin(phase) * np.exp(-t * 18)


def hat(_f, _dur, rng=np.random.default_rng(7)):
    t = times(0.05)
    noise = rng.uniform(-1, 1, len(t))
    return np.diff(noise, prepend=0) * 0.5 * np.exp(-t * 90)


def clap(_f, _dur, rng=np.random.default_rng(11)):
    t = times(0.12)
    noise = lowpass(rng.uniform(-1, 1, len(t)), 0.5)
    return noise * np.exp(-t * 35)


def lowpass(x, a):
    """One-pole low-pass; a (0..1, or one value per sample) is the share of the new sample."""
    a = np.broadcast_to(np.asarray(a, dtype=float), x.shape)
    y = np.empty_like(x)
    acc = 0.0
    for i in range(len(x)):
        acc += a[i] * (x[i] - acc)
        y[i] = acc
    return y


# ---- tunes ------------------------------------------------------------------------------

def parse_bar(text):
    notes, beat = [], 0.0
    for token in text.split():
        name, _, beats = token.partition(":")
        beats = float(beats) if beats else 1.0
        if name != "r":
            notes.append((beat, beats, name))
        beat += beats
    if abs(beat - 4) > 1e-9:
        raise ValueError(f"bar '{text}' holds {beat} beats")
    return notes


class Mix:
    def __init__(self, tempo, bars):
        self.spb = 60.0 / tempo
        self.length = int(round(bars * 4 * self.spb * RATE))
        self.buf = np.zeros((2, self.length))

    def add(self, beat, beats, instrument, f, gain, pan):
        sig = instrument(f, beats * self.spb) * gain
        start = int(round(beat * self.spb * RATE))
        idx = (start + np.arange(len(sig))) % self.length
        left, right = np.cos((pan + 1) * np.pi / 4), np.sin((pan + 1) * np.pi / 4)
        np.add.at(self.buf[0], idx, sig * left)
        np.add.at(self.buf[1], idx, sig * right)


def render_tune(song, style):
    bars = len(song["chords"])
    mix = Mix(song["tempo"], bars)
    for bar, (text, chords) in enumerate(zip(song["melody"], song["chords"])):
        b0 = bar * 4
        lead = {"menu": bell, "drawing": marimba, "workshop": pluck}[style]
        for beat, beats, name in parse_bar(text):
            mix.add(b0 + beat, beats, lead, freq(name), 0.5, -0.1)
        halves = chords.split()
        for h, chord in enumerate(halves):
            span = 4 / len(halves)
            start = b0 + h * span
            low = chord_notes(chord, 2)[0]
            if style == "menu":
                for q in range(int(span)):
                    mix.add(start + q, 0.9, bass, low * (1.5 if q % 2 else 1), 0.45, 0.0)
                    for f in chord_notes(chord, 4):
                        mix.add(start + q + 0.5, 0.4, marimba, f, 0.12, 0.3)
            elif style == "drawing":
                for f in chord_notes(chord, 3):
                    mix.add(start, span, pad, f, 0.12, -0.3)
                mix.add(start, span, bass, low, 0.35, 0.0)
                arp = chord_notes(chord, 4) + [chord_notes(chord, 5)[0]]
                for e in range(int(span * 2)):
                    mix.add(start + e * 0.5, 0.5, pluck, arp[[0, 1, 2, 3, 2, 1, 0, 1][e % 8]], 0.10, 0.35)
            else:
                for e in range(int(span * 2)):
                    mix.add(start + e * 0.5, 0.4, bass, low * (2 if e % 2 else 1), 0.35, 0.0)
                for q in range(int(span)):
                    if q % 2 == 1:
                        for f in chord_notes(chord, 4):
                            mix.add(start + q, 0.5, bell, f, 0.06, 0.35)
        for q in range(4):
            if style == "menu":
                if q % 2 == 0:
                    mix.add(b0 + q, 0.2, kick, 0, 0.5, 0.0)
                mix.add(b0 + q + 0.5, 0.1, hat, 0, 0.12, 0.25)
            elif style == "workshop":
                mix.add(b0 + q, 0.2, kick if q % 2 == 0 else clap, 0, 0.45 if q % 2 == 0 else 0.18, 0.0)
                mix.add(b0 + q + 0.5, 0.1, hat, 0, 0.10, -0.25)
            elif q % 2 == 1:
                mix.add(b0 + q + 0.5, 0.1, hat, 0, 0.05, 0.2)
    return mix.buf


# ---- effects ----------------------------------------------------------------------------

def click():
    rng = np.random.default_rng(1)
    t = times(0.06)
    tone = np.sin(2 * np.pi * 1700 * t) * np.exp(-t * 160)
    tick = lowpass(rng.uniform(-1, 1, len(t)), 0.35) * np.exp(-t * 400)
    return fade(0.6 * tone + 0.5 * tick, 0.001, 0.01)


def clear():
    rng = np.random.default_rng(2)
    dur = 0.7
    t = times(dur)
    sweep = 0.04 + 0.5 * np.sin(np.pi * t / dur) ** 2
    swoosh = lowpass(rng.uniform(-1, 1, len(t)), sweep) * np.sin(np.pi * t / dur) ** 1.5
    glide = np.sin(2 * np.pi * np.cumsum(1500 - 1100 * t / dur) / RATE) * np.exp(-t * 3) * 0.25
    sparkle = sum(np.sin(2 * np.pi * f * t) * np.exp(-np.maximum(t - s, 0) * 25) * (t >= s)
                  for f, s in ((2093, 0.35), (2637, 0.45), (3136, 0.55))) * 0.12
    return fade(swoosh * 0.9 + glide + sparkle, 0.01, 0.05)


def cloud():
    rng = np.random.default_rng(3)
    t = times(0.45)
    puff = lowpass(rng.uniform(-1, 1, len(t)), 0.09) * np.exp(-t * 9) * 2.2
    pop = np.sin(2 * np.pi * np.cumsum(90 + 140 * np.exp(-t * 40)) / RATE) * np.exp(-t * 25)
    return fade(puff + 0.6 * pop, 0.008, 0.05)


def normalise(buf, peak):
    buf = np.atleast_2d(buf)
    if buf.shape[0] == 1:
        buf = np.vstack([buf, buf])
    return buf * (peak / np.max(np.abs(buf)))


def write_wav(path, buf):
    pcm = np.clip(np.round(buf.T * 32767), -32768, 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())


def encode(wav, ogg, quality, serial):
    subprocess.run(["oggenc", "-Q", "-q", str(quality), "-s", str(serial), "-o", ogg, wav], check=True)


def render_all(root, work):
    out = os.path.join(root, "data", "audio")
    os.makedirs(out, exist_ok=True)
    jobs = [("click", lambda: normalise(click(), 0.5), 4),
            ("clear", lambda: normalise(clear(), 0.7), 4),
            ("cloud", lambda: normalise(cloud(), 0.8), 4),
            ("musicintro", lambda: normalise(render_tune(tunes.MENU, "menu"), 0.7), 2),
            ("game2", lambda: normalise(render_tune(tunes.DRAWING, "drawing"), 0.7), 2),
            ("game3", lambda: normalise(render_tune(tunes.WORKSHOP, "workshop"), 0.7), 2)]
    done = []
    for serial, (name, make, quality) in enumerate(jobs, start=1):
        wav = os.path.join(work, name + ".wav")
        write_wav(wav, make())
        encode(wav, os.path.join(out, name + ".ogg"), quality, serial)
        done.append(f"data/audio/{name}.ogg")
    return done
