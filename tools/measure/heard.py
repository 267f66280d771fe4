#!/usr/bin/env python3
"""What a station sounds like, from a recording: tools/measure/heard.sh drives it.

  heard.py make FOLDER            writes the chirp songs into FOLDER as WAV files
  heard.py analyse RAW TUNES START_AT [FOLDER [LOG]]
                                   reads a recording (s16le mono, 16 kHz) and tells
                                   for every tune (TUNES: the time of one, or a file
                                   of "stop TIME" and "tune TIME" lines, the first
                                   tune playing on for the song changes) the time to
                                   its first sound, whether it joined a song at its
                                   start or midway, and the median and the worst of
                                   each; for every stop the time to silence; for the
                                   first tune, which song and second is heard when, the gaps at
                                   song changes and how far the sound is from the
                                   station's clock; with the folder of the encoded
                                   songs, the clock counts the lengths their headers
                                   give, as Mivaro's does (an encoder's padding
                                   makes an MP3 or M4A some milliseconds longer);
                                   with Mivaro's debug log, where the tune's time
                                   went (to the output's load, to playing, to the
                                   ear) and how long a song started by the output
                                   takes to be heard (what the output must start
                                   it ahead by)
  heard.py stacks FILE            reads the main thread's sampled stacks ("@ time"
                                   then eu-stack's "#n" frame lines, as heard.sh --stacks
                                   writes them) and tells how many found it busy and
                                   every busy one with an audio call on it

Every song is a chirp in a band of its own that rises evenly from its first second
to its last, so one frequency names the song and the second in it. Plain Python: no
numpy on the machines we measure on.
"""

import array
import datetime
import math
import os
import re
import struct
import sys
import wave

RATE = 16000          # of the recording
FILE_RATE = 44100     # of the songs
BAND0, BAND_STEP, BAND_WIDTH = 250.0, 350.0, 300.0
WINDOW = 0.04         # seconds analysed at a time …
HOP = 0.02            # … every this often
DURATIONS = [17.0, 19.5, 16.0, 21.0, 18.5, 15.5, 20.0, 17.5, 22.0, 16.5, 19.0, 18.0]


def band(song):
    low = BAND0 + BAND_STEP * song
    return low, low + BAND_WIDTH


def make(folder):
    for song, duration in enumerate(DURATIONS):
        low, high = band(song)
        slope = (high - low) / duration
        frames = int(duration * FILE_RATE)
        samples = array.array("h", bytes(2 * frames))
        for i in range(frames):
            t = i / FILE_RATE
            samples[i] = int(9000 * math.sin(2 * math.pi * (low * t + 0.5 * slope * t * t)))
        with wave.open(f"{folder}/{song + 1:02d} chirp {int(low)} Hz.wav", "wb") as out:
            out.setnchannels(1)
            out.setsampwidth(2)
            out.setframerate(FILE_RATE)
            out.writeframes(samples.tobytes())


def header_length(path):
    """The length in seconds that the file's header gives, as a tag reader reads it."""
    with open(path, "rb") as f:
        data = f.read()
    ext = os.path.splitext(path)[1].lower()
    if ext == ".flac":
        info = data[8 + 10:8 + 18]  # STREAMINFO after the marker and the block header
        bits = int.from_bytes(info, "big")
        rate = bits >> 44
        return (bits & ((1 << 36) - 1)) / rate
    if ext == ".ogg":
        rate = struct.unpack_from("<I", data, data.index(b"\x01vorbis") + 12)[0]
        granule = struct.unpack_from("<q", data, data.rindex(b"OggS") + 6)[0]
        return granule / rate
    if ext == ".m4a":
        at = data.index(b"mdhd") + 4
        if data[at] == 1:
            scale, duration = struct.unpack_from(">IQ", data, at + 20)
        else:
            scale, duration = struct.unpack_from(">II", data, at + 12)
        return duration / scale
    if ext == ".mp3":
        start = 0
        if data[:3] == b"ID3":
            size = data[6:10]
            start = 10 + ((size[0] << 21) | (size[1] << 14) | (size[2] << 7) | size[3])
        rates = {0: 44100, 1: 48000, 2: 32000}
        rate = rates[(data[start + 2] >> 2) & 3]
        for tag in (b"Xing", b"Info"):
            at = data.find(tag, start, start + 64)
            if at >= 0 and struct.unpack_from(">I", data, at + 4)[0] & 1:
                return struct.unpack_from(">I", data, at + 8)[0] * 1152 / rate
        bitrate = [0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320][data[start + 2] >> 4] * 1000
        return (len(data) - start) * 8 / bitrate
    return None


def song_lengths(folder):
    """The header lengths of the songs in the folder, by song, else the made ones."""
    lengths = list(DURATIONS)
    for name in os.listdir(folder):
        number = re.match(r"(\d+) chirp", name)
        length = header_length(os.path.join(folder, name)) if number else None
        if length:
            lengths[int(number.group(1)) - 1] = length
    return lengths


def windows(raw):
    """(time into the recording, song, second) per window; song None: silence, -1: a mix."""
    samples = array.array("h")
    samples.frombytes(raw[: len(raw) // 2 * 2])
    size, hop = int(WINDOW * RATE), int(HOP * RATE)
    for start in range(0, len(samples) - size, hop):
        chunk = samples[start:start + size]
        t = (start + size / 2) / RATE
        energy = math.sqrt(sum(s * s for s in chunk) / size)
        if energy < 300:
            yield t, None, 0.0
            continue
        crossings = []
        for i in range(1, size):
            a, b = chunk[i - 1], chunk[i]
            if (a < 0) != (b < 0) and a != b:
                crossings.append(i - 1 + a / (a - b))
        if len(crossings) < 4:
            yield t, -1, 0.0
            continue
        halves = [crossings[i + 1] - crossings[i] for i in range(len(crossings) - 1)]
        mean = sum(halves) / len(halves)
        spread = max(abs(h - mean) for h in halves) / mean
        frequency = RATE / (2 * mean)
        song = int((frequency - BAND0 + (BAND_STEP - BAND_WIDTH) / 2) // BAND_STEP)
        if spread > 0.25 or not 0 <= song < len(DURATIONS):
            yield t, -1, 0.0
            continue
        low, high = band(song)
        second = (frequency - low) / (high - low) * DURATIONS[song]
        yield t, song, second


def log_times(path, tune_at):
    """The sound output's steps in a debug log: (step, wall-clock seconds) in order.
    The log stamps the time of day; the day is the one that puts it nearest the tune."""
    steps = []
    pattern = re.compile(r"sound: (play asked for|load|playing|sought while playing|the next song starts) at "
                         r"(\d\d):(\d\d):(\d\d\.\d+)")
    day = datetime.datetime.fromtimestamp(tune_at)
    with open(path, errors="replace") as f:
        for line in f:
            match = pattern.search(line)
            if not match:
                continue
            seconds = float(match.group(4))
            at = day.replace(hour=int(match.group(2)), minute=int(match.group(3)), second=int(seconds),
                             microsecond=round(seconds % 1 * 1e6)).timestamp()
            at += 86400 * round((tune_at - at) / 86400)
            steps.append((match.group(1), at))
    return steps


def read_tunes(given):
    """[(tune, stop before it or None)] from a number (one tune) or a file of
    "stop TIME" and "tune TIME" lines, wall-clock seconds, in order."""
    try:
        return [(float(given), None)]
    except ValueError:
        pass
    tunes, stopped = [], None
    with open(given) as f:
        for line in f:
            kind, at = line.split()
            if kind == "stop":
                stopped = float(at)
            else:
                tunes.append((float(at), stopped))
                stopped = None
    return tunes


def spread(values):
    values = sorted(values)
    return f"{values[len(values) // 2]:.2f} s median, {values[-1]:.2f} s worst of {len(values)}"


def analyse(raw_path, tunes, start_at, lengths=DURATIONS, log=None):
    with open(raw_path, "rb") as f:
        heard = list(windows(f.read()))
    tune_at = tunes[0][0]
    steps = log_times(log, tune_at) if log else []
    # Each tune: from it to its first sound, where the song was joined, and where
    # the time went by the output's own steps. The first plays on for the song
    # changes; the others follow a stop, which is heard out first.
    firsts, kinds, silences = [], {"start": [], "midway": []}, []
    print("tune  at (s)  joined at       first sound    from the tune to the output's load, its play asked for,")
    print("                                                 playing, sought while playing; from the last of them to")
    print("                                                 the first sound")
    for i, (at, stopped) in enumerate(tunes):
        until = tunes[i + 1][1] if i + 1 < len(tunes) else float("inf")
        if stopped is not None:
            before = [w for w in heard if stopped - start_at <= w[0] < at - start_at]
            quiet = next((w[0] for w in before if w[1] is None), None)
            if quiet is not None:
                silences.append(quiet - (stopped - start_at))
        sounding = [w for w in heard if at - start_at <= w[0] < until - start_at and w[1] is not None and w[1] >= 0]
        if not sounding:
            print(f"{i + 1:4d}  {at - tune_at:6.1f}  nothing was heard")
            continue
        first = sounding[0][0] - (at - start_at)
        firsts.append(first)
        kind = "start" if sounding[0][2] < 1.0 else "midway"
        kinds[kind].append(first)
        # A tune of the file the output holds already (after a stop, Music's song
        # stays) loads nothing: its time goes to playing, or to a jump while playing.
        def step_at(name, since):
            return next((t for step, t in steps if step == name and since <= t < until), None)
        load = step_at("load", at)
        asked = step_at("play asked for", at)
        playing = step_at("playing", at)
        sought = step_at("sought while playing", playing) if playing else None
        last = max(t for t in (at, load, asked, playing, sought) if t)
        ms = lambda t, since: f"{(t - since) * 1000:5.0f}" if t and since else "    -"
        breakdown = (f"{ms(load, at)} ms  {ms(asked, at)} ms  {ms(playing, at)} ms  {ms(sought, at)} ms  "
                     f"{(sounding[0][0] + start_at - last) * 1000:5.0f} ms")
        print(f"{i + 1:4d}  {at - tune_at:6.1f}  {kind:6} {sounding[0][2]:5.1f} s  {first:8.2f} s    {breakdown}")
    if not firsts:
        print("nothing was heard")
        return
    print(f"tune to first sound: {spread(firsts)} tunes")
    print(f"tunes heard: {len(firsts)} of {len(tunes)}")
    for kind, values in kinds.items():
        if values:
            print(f"tune to first sound joining a song {'at its start' if kind == 'start' else 'midway'}: {spread(values)}")
    if silences:
        print(f"stop to silence: {spread(silences)} stops")
    # The song changes: while the first tune plays on, up to the first stop.
    if len(tunes) > 1 and tunes[1][1] is not None:
        heard = [w for w in heard if w[0] < tunes[1][1] - start_at]

    # Runs of one song, with what lies between them.
    runs = []
    for t, song, second in heard:
        if song is None or song < 0:
            continue
        if runs and runs[-1]["song"] == song and second >= runs[-1]["last"][1] - 0.5:
            runs[-1]["last"] = (t, second)
            runs[-1]["points"].append(t - second)
        else:
            runs.append({"song": song, "first": (t, second), "last": (t, second), "points": [t - second]})
    runs = [r for r in runs if r["last"][0] - r["first"][0] > 1.0]
    if not runs:
        print("no song was heard for a second")
        return

    def median(values):
        values = sorted(values)
        return values[len(values) // 2]

    # The station's clock: the first song's start as heard (from its second half: a
    # tune may be heard from the file's start for a moment before its seek), then
    # song after song on.
    first = runs[0]["points"]
    scheduled = median(first[len(first) // 2:])
    worst = 0.0
    longest_gap = 0.0
    print("song  heard from   gap before  start heard-clock  worst heard-clock")
    for i, run in enumerate(runs):
        if i > 0:
            previous = runs[i - 1]
            scheduled += lengths[previous["song"]]
            gap_windows = [w for w in heard if previous["last"][0] < w[0] < run["first"][0]]
            silent = sum(HOP for w in gap_windows if w[1] is None)
            mixed = sum(HOP for w in gap_windows if w[1] == -1)
            gap = f"{silent * 1000:5.0f} ms" + (f" (+{mixed * 1000:.0f} ms mixed)" if mixed else "")
            longest_gap = max(longest_gap, silent)
        else:
            gap = "     (tune)"
        offsets = [scheduled - p for p in run["points"]]  # > 0: heard ahead of the clock
        start_offset = median(offsets[:10])
        run_worst = max(offsets, key=abs)
        if i > 0:
            worst = max(worst, abs(run_worst))
        print(f"{run['song'] + 1:4d}  {run['first'][1]:7.2f} s  {gap:>20}  {start_offset:+8.2f} s  {run_worst:+8.2f} s")
    print(f"song changes: {len(runs) - 1}; after the first song the sound strays at most {worst:.2f} s from the clock")
    print(f"longest silence at a song change: {longest_gap * 1000:.0f} ms")
    # A song the output started on its own timer, to its first window heard.
    starts = [at - start_at for step, at in steps if step == "the next song starts"]
    delays = []
    for run in runs[1:]:
        before = [at for at in starts if run["first"][0] - 1.0 < at <= run["first"][0]]
        if before:
            delays.append(run["first"][0] - before[-1] - run["first"][1])
    if delays:
        print(f"song started to heard: median {median(delays) * 1000:.0f} ms, "
              f"{min(delays) * 1000:.0f} … {max(delays) * 1000:.0f} ms over {len(delays)} changes")


# A frame of the audio system: GStreamer, PulseAudio, or Mivaro's
# own sound output and effects.
AUDIO_FRAME = re.compile(r"\bgst_\w+|\bpa_\w+"
                         r"|libpulse|libgst|GStreamerOutput|AudioPlayer|SwitchSound|TickSound|SoundBuffer")
# The event loop waiting: the thread is idle.
IDLE_FRAME = re.compile(r"(?<![A-Za-z0-9])_*(poll|ppoll|g_poll|epoll_wait|select|pselect)\b")


def stacks(path):
    samples = []
    with open(path, errors="replace") as f:
        for line in f:
            if line.startswith("@ "):
                samples.append((float(line.split()[1]), []))
            elif line.startswith("#") and samples:
                samples[-1][1].append(line.rstrip())
    taken = [s for s in samples if s[1]]
    busy = [s for s in taken if not any(IDLE_FRAME.search(frame) for frame in s[1][:3])]
    audio = [s for s in busy if any(AUDIO_FRAME.search(frame) for frame in s[1])]
    print(f"main-thread samples: {len(taken)}, busy: {len(busy)}, busy with an audio call: {len(audio)}")

    def name(frame):
        match = re.match(r"#\d+\s+0x[0-9a-f]+\s+(?:- 1\s+)?(.+)$", frame)
        return match.group(1) if match else frame

    start = samples[0][0] if samples else 0
    for when, frames in audio:
        print(f"  audio on the main thread at +{when - start:.1f} s:")
        for frame in frames[:14]:
            print("    " + name(frame))
    # What keeps it busy otherwise: the innermost frame of Mivaro's own or Qt's.
    counts = {}
    for _, frames in busy:
        own = next((name(f) for f in frames if re.match(r"(Q|q|[A-Z]\w+::)", name(f))), name(frames[0]))
        counts[own] = counts.get(own, 0) + 1
    for own, count in sorted(counts.items(), key=lambda c: -c[1])[:8]:
        print(f"  busy in {own}: {count}")


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "make":
        make(sys.argv[2])
    elif len(sys.argv) in (5, 6, 7) and sys.argv[1] == "analyse":
        lengths = song_lengths(sys.argv[5]) if len(sys.argv) >= 6 else DURATIONS
        analyse(sys.argv[2], read_tunes(sys.argv[3]), float(sys.argv[4]), lengths,
                sys.argv[6] if len(sys.argv) == 7 else None)
    elif len(sys.argv) == 3 and sys.argv[1] == "stacks":
        stacks(sys.argv[2])
    else:
        sys.exit(__doc__)
