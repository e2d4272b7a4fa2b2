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

def partials(f, t, table):
    """A sum of decaying sine partials: (ratio, amplitude, decay per second) rows, leaving out
    those that would fold back from above the highest frequency the rate can hold."""
    sig = np.zeros_like(t)
    for k, a, d in table:
        if f * k < 0.45 * RATE:
            sig += a * np.sin(2 * np.pi * f * k * t) * np.exp(-t * d)
    return sig


def bell(f, dur):
    t = times(dur + 0.9)
    sig = partials(f, t, ((1, 1.0, 3.0), (2, 0.35, 5.0), (3, 0.18, 8.0), (4.2, 0.12, 12.0),
                          (6.8, 0.06, 20.0), (9.5, 0.04, 28.0), (13.1, 0.025, 36.0)))
    return fade(sig, 0.004, 0.05)


def glock(f, dur):
    """A glockenspiel bar: the bar's own inharmonic modes, bright and quickly fading."""
    t = times(min(dur, 0.5) + 0.7)
    sig = partials(f, t, ((1, 1.0, 4.5), (2.76, 0.5, 9.0), (5.40, 0.35, 14.0), (8.93, 0.3, 20.0)))
    return fade(sig, 0.002, 0.05)


def marimba(f, dur):
    t = times(dur + 0.8)
    sig = partials(f, t, ((1, 1.0, 4.0), (3.9, 0.25, 14.0), (9.2, 0.08, 30.0), (15.5, 0.03, 45.0)))
    return fade(sig, 0.003, 0.05)


def pluck(f, dur):
    t = times(min(dur, 1.0) + 0.3)
    sig = partials(f, t, [(k, 1.0 / k, 3 + 2.0 * k) for k in range(1, 15)])
    return fade(sig, 0.003, 0.08)


def whistle(f, dur, rng=np.random.default_rng(5)):
    """A soft flute: a sine with a little vibrato that grows, and a breath of air."""
    t = times(dur * 0.95 + 0.15)
    vibrato = 1 + 0.004 * np.sin(2 * np.pi * 5.2 * t) * np.minimum(t / 0.4, 1)
    phase = 2 * np.pi * f * np.cumsum(vibrato) / RATE
    sig = np.sin(phase) + 0.12 * np.sin(2 * phase) + 0.04 * np.sin(3 * phase)
    breath = np.diff(rng.uniform(-1, 1, len(t)), prepend=0) * 0.05 * np.exp(-t * 6)
    return fade(sig + breath, 0.04, 0.12)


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
    t = times(0.06)
    noise = rng.uniform(-1, 1, len(t))
    return fade(np.diff(noise, prepend=0) * 0.5 * np.exp(-t * 80), 0.0005, 0.005)


def shaker(_f, _dur, rng=np.random.default_rng(9)):
    """A soft seed shaker: high noise that swells and falls in a few hundredths of a second."""
    t = times(0.07)
    noise = np.diff(rng.uniform(-1, 1, len(t)), prepend=0)
    return noise * (t / 0.012) * np.exp(1 - t / 0.012) * 0.4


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
    """A stereo buffer as long as the tune, in which a note that runs past the end carries on
    from the start: the loop point is part of the music like any other instant."""

    def __init__(self, tempo, bars):
        self.spb = 60.0 / tempo
        self.length = int(round(bars * 4 * self.spb * RATE))
        self.buf = np.zeros((2, self.length))

    def add(self, beat, beats, instrument, f, gain, pan):
        sig = instrument(f, beats * self.spb) * gain
        start = int(round(beat * self.spb * RATE)) % self.length
        left, right = np.cos((pan + 1) * np.pi / 4), np.sin((pan + 1) * np.pi / 4)
        done = 0
        while done < len(sig):
            n = min(len(sig) - done, self.length - start)
            self.buf[0, start:start + n] += sig[done:done + n] * left
            self.buf[1, start:start + n] += sig[done:done + n] * right
            done += n
            start = 0


# Each tune's instruments: the lead and second voice, and how loud each sits in the mix.
STYLES = {
    "menu": {"lead": (bell, 0.5, -0.15), "counter": (whistle, 0.22, 0.3)},
    "drawing": {"lead": (marimba, 0.5, -0.1), "counter": (whistle, 0.2, 0.35)},
    "workshop": {"lead": (pluck, 0.5, -0.1), "counter": (bell, 0.2, 0.35)},
}


def add_line(mix, b0, text, voice):
    instrument, gain, pan = voice
    for beat, beats, name in parse_bar(text):
        mix.add(b0 + beat, beats, instrument, freq(name), gain, pan)


def add_harmony(mix, style, b0, chords, layers, bar_in_section):
    halves = chords.split()
    span = 4 / len(halves)
    for h, chord in enumerate(halves):
        start = b0 + h * span
        low = chord_notes(chord, 2)[0]
        if "bass" in layers:
            if style == "menu":
                for q in range(int(span)):
                    mix.add(start + q, 0.9, bass, low * (1.5 if q % 2 else 1), 0.45, 0.0)
            elif style == "drawing":
                mix.add(start, span, bass, low, 0.35, 0.0)
            else:
                for e in range(int(span * 2)):
                    mix.add(start + e * 0.5, 0.4, bass, low * (2 if e % 2 else 1), 0.35, 0.0)
        if "chords" in layers:
            if style == "menu":
                for q in range(int(span)):
                    for f in chord_notes(chord, 4):
                        mix.add(start + q + 0.5, 0.4, marimba, f, 0.12, 0.3)
            elif style == "drawing":
                for f in chord_notes(chord, 3):
                    mix.add(start, span, pad, f, 0.12, -0.3)
                arp = chord_notes(chord, 4) + [chord_notes(chord, 5)[0]]
                for e in range(int(span * 2)):
                    mix.add(start + e * 0.5, 0.5, pluck, arp[[0, 1, 2, 3, 2, 1, 0, 1][e % 8]], 0.10, 0.35)
            else:
                for q in range(int(span)):
                    if q % 2 == 1:
                        for f in chord_notes(chord, 4):
                            mix.add(start + q, 0.5, bell, f, 0.06, 0.35)
        if "sparkle" in layers:
            # The chord's notes two octaves up on the glockenspiel, rising, then falling in the
            # next bar, so that the shimmer moves.
            notes = chord_notes(chord, 6)
            order = [0, 1, 2, 1] if bar_in_section % 2 == 0 else [2, 1, 0, 1]
            step = 0.5 if style != "drawing" else 1.0
            for e in range(int(span / step)):
                mix.add(start + e * step, step, glock, notes[order[e % 4]], 0.13, 0.5 - (e % 2) * 0.9)


def add_drums(mix, style, b0):
    for q in range(4):
        if style == "menu":
            if q % 2 == 0:
                mix.add(b0 + q, 0.2, kick, 0, 0.5, 0.0)
            else:
                mix.add(b0 + q, 0.2, clap, 0, 0.12, 0.0)
            mix.add(b0 + q + 0.5, 0.1, hat, 0, 0.32, 0.25)
            for s in (0.25, 0.75):
                mix.add(b0 + q + s, 0.1, shaker, 0, 0.13, -0.35)
        elif style == "workshop":
            mix.add(b0 + q, 0.2, kick if q % 2 == 0 else clap, 0, 0.45 if q % 2 == 0 else 0.18, 0.0)
            mix.add(b0 + q + 0.5, 0.1, hat, 0, 0.3, -0.25)
            mix.add(b0 + q, 0.1, shaker, 0, 0.12, 0.35)
        else:
            mix.add(b0 + q + 0.5, 0.1, shaker, 0, 0.2, 0.2)
            if q % 2 == 1:
                mix.add(b0 + q, 0.1, hat, 0, 0.1, -0.2)


def render_tune(song, style):
    voices = STYLES[style]
    form = [(song["sections"][name], layers.split()) for name, layers in song["form"]]
    mix = Mix(song["tempo"], sum(len(section) for section, _ in form))
    b0 = 0
    for section, layers in form:
        for i, bar in enumerate(section):
            if "lead" in layers:
                add_line(mix, b0, bar["melody"], voices["lead"])
            if "counter" in layers:
                add_line(mix, b0, bar["counter"], voices["counter"])
            add_harmony(mix, style, b0, bar["chords"], layers, i)
            if "drums" in layers:
                add_drums(mix, style, b0)
            b0 += 4
    return air(mix.buf)


def air(buf, gain=2.5, corner=7500.0, width=1500.0):
    """A gentle high shelf: lifts what lies above corner by gain (in amplitude), rising over
    about width either side. Done on the whole loop's spectrum, so the loop stays seamless."""
    spectrum = np.fft.rfft(buf, axis=1)
    f = np.fft.rfftfreq(buf.shape[1], 1 / RATE)
    shelf = 1 + (gain - 1) / (1 + np.exp(-(f - corner) / (width / 4)))
    return np.fft.irfft(spectrum * shelf, n=buf.shape[1], axis=1)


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
    # A wipe of air whose brightness rises and falls, through two gentle low-passes so
    # that it swishes rather than hisses.
    sweep = 0.03 + 0.4 * np.sin(np.pi * t / dur) ** 2
    swoosh = lowpass(lowpass(rng.uniform(-1, 1, len(t)), sweep), sweep) * np.sin(np.pi * t / dur) ** 1.5 * 2.2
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


def limit(buf, ceiling, block=512):
    """Turns the loop's rare peaks (a drum on a bass note) down to ceiling (of the loudest
    peak), so that normalising lifts the music rather than the peaks. The gain is worked out
    per block from the block and its neighbours and glides between blocks, all round the loop,
    so that it holds every sample under the ceiling and joins the end to the start."""
    buf = buf / np.max(np.abs(buf))
    n = buf.shape[1]
    count = -(-n // block)
    loud = np.zeros(count * block)
    loud[:n] = np.max(np.abs(buf), axis=0)
    loud = loud.reshape(count, block).max(axis=1)
    loud = np.maximum(loud, np.maximum(np.roll(loud, 1), np.roll(loud, -1)))
    gain = np.minimum(1.0, ceiling / np.maximum(loud, 1e-9))
    starts = np.arange(count) * block
    centres = (starts + np.minimum(starts + block, n)) / 2
    return buf * np.interp(np.arange(n), centres, gain, period=n)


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


def render_all(root, work, only=None):
    """Renders every sound, or with only those whose file names hold one of the words."""
    out = os.path.join(root, "data", "audio")
    os.makedirs(out, exist_ok=True)
    jobs = [("click", lambda: normalise(click(), 0.5), 4),
            ("clear", lambda: normalise(clear(), 0.7), 4),
            ("cloud", lambda: normalise(cloud(), 0.8), 4),
            ("musicintro", lambda: normalise(limit(render_tune(tunes.MENU, "menu"), 0.85), 0.68), 2),
            ("game2", lambda: normalise(limit(render_tune(tunes.DRAWING, "drawing"), 0.85), 0.68), 2),
            ("game3", lambda: normalise(limit(render_tune(tunes.WORKSHOP, "workshop"), 0.85), 0.68), 2)]
    done = []
    for serial, (name, make, quality) in enumerate(jobs, start=1):
        if only and not any(word in f"data/audio/{name}.ogg" for word in only):
            continue
        wav = os.path.join(work, name + ".wav")
        write_wav(wav, make())
        encode(wav, os.path.join(out, name + ".ogg"), quality, serial)
        done.append(f"data/audio/{name}.ogg")
    return done
