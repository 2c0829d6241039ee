"""Finds the game's sounds in a recording of the sound server's output.

The recording's clock is not the test's clock (the recorder starts with a delay of its own), so
sounds are located by their waveform: normalised cross-correlation of a known piece against the
recording. A sound that plays alone correlates close to 1 at its true place; one mixed with other
sounds still stands far above the near-zero correlation of unrelated audio."""

import os
import subprocess
import tempfile
import wave

import numpy as np

from harness import SAMPLE_RATE

# Loud enough to be part of a sound, far above the sink's digital silence.
SOUND_LEVEL = 0.01
# A window quieter than this (root mean square) holds no sound.
SILENCE_LEVEL = 0.002


def read_wav(path):
    """A WAV file as mono floats in -1 .. 1 at the recording's rate."""
    with wave.open(path, "rb") as sound:
        if sound.getsampwidth() != 2:
            raise ValueError("%s: only 16-bit samples are read here" % path)
        frames = np.frombuffer(sound.readframes(sound.getnframes()), dtype="<i2")
        channels, rate = sound.getnchannels(), sound.getframerate()
    mono = frames.reshape(-1, channels).astype(np.float64).mean(axis=1) / 32768.0
    return resample(mono, rate)


def read_sound(path):
    """A .wav or .ogg file of the game as mono floats; .ogg is decoded with oggdec."""
    if not path.endswith(".ogg"):
        return read_wav(path)
    with tempfile.TemporaryDirectory() as folder:
        decoded = os.path.join(folder, "decoded.wav")
        subprocess.run(["oggdec", "--quiet", "--bits=16", "--output=" + decoded, path], check=True)
        return read_wav(decoded)


def resample(samples, rate):
    """The mixer resamples linearly; so does this."""
    if rate == SAMPLE_RATE:
        return samples
    positions = np.arange(0, len(samples) - 1, rate / SAMPLE_RATE)
    return np.interp(positions, np.arange(len(samples)), samples)


def seconds(samples):
    return samples / SAMPLE_RATE


def first_sound(recording, start=0):
    """Index of the first sample at or after start that is not silence, or None."""
    loud = np.flatnonzero(np.abs(recording[start:]) > SOUND_LEVEL)
    return start + int(loud[0]) if len(loud) else None


def last_sound(recording):
    """Index just after the last sample that is not silence (0 for a silent recording)."""
    loud = np.flatnonzero(np.abs(recording) > SOUND_LEVEL)
    return int(loud[-1]) + 1 if len(loud) else 0


def beginning(sound, length):
    """The first `length` seconds of a sound from its first audible sample: the piece that
    marks where it was started."""
    start = first_sound(sound)
    return sound[start:start + int(length * SAMPLE_RATE)], start


def correlation(recording, template):
    """Normalised cross-correlation of template with every same-length window of recording."""
    n = len(template)
    if len(recording) < n:
        return np.zeros(0)
    size = 1 << int(np.ceil(np.log2(len(recording) + n)))
    products = np.fft.irfft(np.fft.rfft(recording, size) * np.conj(np.fft.rfft(template, size)), size)
    products = products[: len(recording) - n + 1]
    energy = np.concatenate(([0.0], np.cumsum(recording ** 2)))
    window_energy = np.maximum(energy[n:] - energy[:-n], 0.0)
    norm = np.sqrt(window_energy * np.sum(template ** 2))
    with np.errstate(invalid="ignore", divide="ignore"):
        return np.where(norm > 1e-9, products / norm, 0.0)


def find_start(recording, sound, start=0, threshold=0.5, template_seconds=0.5):
    """Index in the recording at which `sound` was started, searching from `start`: the first
    place where its beginning correlates above threshold (its best match around there).
    None when it does not occur."""
    template, lead_in = beginning(sound, template_seconds)
    scores = correlation(recording[start:], template)
    above = np.flatnonzero(scores > threshold)
    if not len(above):
        return None
    around = slice(above[0], above[0] + len(template))
    best = above[0] + int(np.argmax(scores[around]))
    return start + best - lead_in


def match_at(recording, position, sound, offset, length=0.25, tolerance=64):
    """How well the recording at `position` matches `sound` from `offset` on (both in samples,
    the sound's offset taken modulo its length, as when it loops): the best normalised
    correlation within `tolerance` samples."""
    n = int(length * SAMPLE_RATE)
    lo = max(position - tolerance, 0)
    piece = recording[lo:position + n + tolerance]
    looped = np.concatenate((sound, sound[:n]))
    start = offset % len(sound)
    template = looped[start:start + n]
    if len(piece) < n or np.sum(template ** 2) < 1e-9:
        return 0.0
    return float(np.max(correlation(piece, template)))


def loudness(recording, begin, end):
    """Root-mean-square level of the recording between two indices."""
    piece = recording[begin:end]
    return float(np.sqrt(np.mean(piece ** 2))) if len(piece) else 0.0


class Following:
    """What follow() found: in how many of the windows that the sound server filled without a
    gap the piece was heard, and the piece's lag behind the recording where it was last heard."""

    def __init__(self, heard, windows, skipped, lag, other_sounds):
        self.heard = heard
        self.windows = windows
        self.skipped = skipped
        self.lag = lag
        self.other_sounds = other_sounds

    @property
    def played_fraction(self):
        return self.heard / self.windows if self.windows else 0.0

    def __str__(self):
        return "heard in %d of %d windows, other sounds in %d (%d more windows had gaps)" % (
            self.heard, self.windows, self.other_sounds, self.skipped)


# The sound server fills in digital silence when the game's mixer falls behind; a window with
# such a gap is not judged, and the rest of a piece comes that much later.
GAP_SAMPLES = 32


def gaps(recording):
    """Marks the samples that lie in runs of digital silence at least GAP_SAMPLES long."""
    quiet = np.concatenate(([False], np.abs(recording) < 1e-4, [False])).astype(np.int8)
    edges = np.flatnonzero(np.diff(quiet))
    marked = np.zeros(len(recording), dtype=bool)
    for begin, end in zip(edges[::2], edges[1::2]):
        if end - begin >= GAP_SAMPLES:
            marked[begin:end] = True
    return marked


def gap_length(recording, start, end):
    """How much digital silence the sound server filled in between two indices, in samples."""
    return int(gaps(recording)[start:end].sum())


def follow(recording, piece, start, end, lag=0, threshold=0.7, window=0.1, margin=0.2):
    """Follows a looping piece that started at index `start` of the recording (or, with `lag`,
    one that would continue from an earlier start) through windows up to index `end`, and
    counts the windows in which it is heard where it should be by then (correlating above
    threshold: lower for a piece mixed with others).
    Gaps from a mixer that fell behind delay the rest of the piece by their length, so its lag
    may grow by as much silence as the recording holds since it was last heard, and no more:
    a piece that restarts from its beginning is not followed."""
    n = int(window * SAMPLE_RATE)
    tolerance = 64
    end = min(end, len(recording))
    silence = np.concatenate(([0], np.cumsum(gaps(recording))))
    heard = windows = skipped = other_sounds = 0
    position = start + int(margin * SAMPLE_RATE)
    last_heard = position
    while position + n <= end - int(margin * SAMPLE_RATE):
        current = recording[position:position + n]
        if silence[position + n] > silence[position]:
            skipped += 1
        else:
            windows += 1
            allowance = tolerance + int(silence[position] - silence[last_heard])
            expected = position - start - lag
            earliest = expected - allowance
            candidates = np.take(piece, np.arange(earliest, expected + tolerance + n), mode="wrap")
            scores = correlation(candidates, current)
            if len(scores) and scores.max() > threshold:
                heard += 1
                last_heard = position
                # A piece that repeats itself matches equally well a period away: keep the
                # match nearest to where the piece should be.
                near_best = np.flatnonzero(scores >= scores.max() - 0.02)
                found = earliest + int(near_best[np.argmin(np.abs(near_best - allowance))])
                lag = position - start - found
            elif loudness(current, 0, n) > SILENCE_LEVEL:
                other_sounds += 1
        position += n
    return Following(heard, windows, skipped, lag, other_sounds)


def follow_once(recording, piece, start, end):
    """follow() for a sound played once: after its end it is silence."""
    return follow(recording, np.concatenate((piece, np.zeros(end - start))), start, end)
