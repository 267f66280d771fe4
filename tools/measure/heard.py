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
                                   makes an M4A, or an MP3 without LAME's tag,
                                   some milliseconds longer);
                                   with Mivaro's debug log, where the tune's time
                                   went (to the output's load, to playing, to the
                                   ear) and how long a song started by the output
                                   takes to be heard (what the output must start
                                   it ahead by)
  heard.py stacks FILE            reads the main thread's sampled stacks ("@ time"
                                   then eu-stack's "#n" frame lines, as heard.sh --stacks
                                   writes them) and tells how many found it busy and
                                   every busy one with an audio call on it

  heard.py drive LOG TUNES SECONDS FOLDER [RAW]
                                   plays the radio for SECONDS (inside heard.sh's
                                   session), stopped and tuned again at a song's
                                   start, in its last 8 s or in its middle by the
                                   station's clock in the debug log LOG; writes the
                                   tunes and stops to TUNES
  heard.py listen RAW TUNES START_AT FOLDER LOG
                                   what drive's listening sounded like against the
                                   station's clock: every tune and song change, the
                                   silences, two songs at once, level steps,
                                   dropouts and jumps, then one table
  heard.py check                  measures a made recording with known faults and
                                   exits 1 if any reads otherwise

Every song is a chirp in a band of its own that rises evenly from its first second
to its last, so one frequency names the song and the second in it. make, analyse
and stacks are plain Python; listen and check need numpy (python3-numpy).
"""

import array
import bisect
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


# Song n's band: one song's end lies four bands or more (1,100 Hz) from the next
# song's start, so two songs heard at once show as two pitches far apart.
BAND_ORDER = [0, 4, 8, 1, 5, 9, 2, 6, 10, 3, 7, 11]


def band(song):
    low = BAND0 + BAND_STEP * BAND_ORDER[song]
    return low, low + BAND_WIDTH


def song_in_band(frequency):
    """The song whose band holds `frequency` (25 Hz either side), else None."""
    index = int((frequency - BAND0 + (BAND_STEP - BAND_WIDTH) / 2) // BAND_STEP)
    return BAND_ORDER.index(index) if 0 <= index < len(BAND_ORDER) else None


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
            flags = struct.unpack_from(">I", data, at + 4)[0] if at >= 0 else 0
            if flags & 1:
                samples = struct.unpack_from(">I", data, at + 8)[0] * 1152
                # LAME's tag after the header: the encoder's delay and padding, which
                # the decoder leaves out, and Mivaro's length too.
                lame = at + 8 + sum(size for bit, size in ((1, 4), (2, 4), (4, 100), (8, 4)) if flags & bit)
                if data[lame:lame + 4] == b"LAME":
                    both = int.from_bytes(data[lame + 21:lame + 24], "big")
                    samples -= (both >> 12) + (both & 0xFFF)
                return samples / rate
        bitrate = [0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320][data[start + 2] >> 4] * 1000
        return (len(data) - start) * 8 / bitrate
    return None


def song_lengths(folder):
    """The header lengths of the songs in the folder, by song, else the made ones."""
    lengths = list(DURATIONS)
    for name in os.listdir(folder) if os.path.isdir(folder) else []:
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
        song = song_in_band(frequency)
        if spread > 0.25 or song is None:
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
            kind, at = line.split()[:2]
            if kind == "stop":
                stopped = float(at)
            elif kind == "tune":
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


# Listening at length: tunes aimed by the station's clock (a song's start, its last 8 s,
# its middle) and what is heard measured against that clock. The clock is the one the
# app holds: every move of it is a "clock: re-anchored …" line of its debug log (at a
# play, and to Music's position), and between two moves it runs on, song after song in
# the station's order. numpy does the spectra (python3-numpy).

FORMATS = ["MP3", "FLAC", "Ogg", "M4A"]  # song n's, as heard.sh encodes them
SILENT_DB = -60.0   # a 1-ms block under this is silence
SOUND_DB = -50.0    # a frame's pitch is read at this level or above
DROPOUT = 0.010     # a silence inside a song this long or longer is a dropout
STEP_DB = 3.0       # a level step this large or larger counts
OTHER_DB = 25.0     # a second song's pitch no more than this under the first: both are heard
BOTH_SPREAD = 0.003  # an 8-ms spectrum holds two songs this much longer than they sound together
SHORTEST_BOTH = 0.005  # two songs at once for less than this are not told from a splice
SECOND_SONG_FRAMES = 10  # inside a song, a second song's pitch in this many 64-ms spectra (0.1 s)
FADE = 1.5          # a tune's fade-in is under way this long after its first sound
FRAME, FRAME_HOP = 1024, 160  # 64-ms spectra every 10 ms
BLOCK = RATE // 1000
CLOCK_LINE = re.compile(r"clock: re-anchored by (.+?) at #(\d+) (.*), (-?\d+\.\d+) s into it at (\d+\.\d+) "
                        r"\(a song of (-?\d+\.\d+) s\)")


def read_clock(path):
    """Every move of the station's clock in a debug log: (date, station number,
    second, the song's length, its title), by date."""
    anchors = []
    with open(path, errors="replace") as f:
        for line in f:
            match = CLOCK_LINE.search(line)
            if match:
                anchors.append((float(match.group(5)), int(match.group(2)), float(match.group(4)),
                                float(match.group(6)), match.group(3)))
    anchors.sort(key=lambda anchor: anchor[0])
    return anchors


class StationClock:
    """Where the station's clock stands at a wall-clock moment: its last move before
    then, run on song after song (the station's songs by number, unshuffled, with the
    lengths the app gave, else `lengths`)."""

    def __init__(self, anchors, lengths):
        self.anchors = anchors
        self.dates = [anchor[0] for anchor in anchors]
        self.count = len(lengths)
        self.length = {n + 1: lengths[n] for n in range(self.count)}
        self.song = {n + 1: n for n in range(self.count)}
        self.misnamed = set()  # station numbers whose title names another song
        for _, number, _, length, title in anchors:
            if length > 0:
                self.length[number] = length
            named = re.search(r"(\d+) chirp", title)
            if named and int(named.group(1)) != number:
                self.misnamed.add(number)

    def following(self, number):
        return number % self.count + 1

    def before(self, number):
        return (number - 2) % self.count + 1

    def at(self, when):
        """(station number, second) at `when`; None before the clock's first move."""
        i = bisect.bisect_right(self.dates, when) - 1
        if i < 0:
            return None
        date, number, second, _, _ = self.anchors[i]
        second += when - date
        while second >= self.length[number]:
            second -= self.length[number]
            number = self.following(number)
        return number, second

    def offset(self, when, song, second):
        """How far the song and second heard at `when` are ahead of the clock (< 0:
        behind), the song before or after the clock's own counted too; None for
        another song or before the clock's first move."""
        here = self.at(when)
        if here is None:
            return None
        number, at = here
        if self.song[number] == song:
            return second - at
        after, before = self.following(number), self.before(number)
        if self.song[after] == song:
            return second + self.length[number] - at
        if self.song[before] == song:
            return second - self.length[before] - at
        return None

    def next_time(self, when, second_of):
        """The first moment from `when` at which the clock stands at second
        `second_of(length)` of a song."""
        number, at = self.at(when)
        wait = 0.0
        for _ in range(2 * self.count + 2):
            target = second_of(self.length[number])
            if target >= at:
                return when + wait + target - at
            wait += self.length[number] - at
            at = 0.0
            number = self.following(number)
        return None


def drive(log, tunes_path, seconds, lengths, recording=None):
    """Plays the radio for `seconds` from the first tune, stopped and tuned again
    after each song change or two, each tune aimed by the clock in the debug log at a
    song's start (0.15-0.45 s in: Music starts the song from its beginning), its last
    8 s (the next song is started) or its middle, in turns. Writes "tune TIME AIM",
    "stop TIME" and a last "end TIME" line (wall-clock seconds) to `tunes_path`, and
    every second or so "mark TIME SECONDS", the seconds of sound in the file
    `recording` (s16le mono at RATE) by then."""
    import subprocess
    import time

    out = open(tunes_path, "w")

    def note(*words):
        out.write(" ".join(words) + "\n")
        out.flush()

    def wait(seconds):
        until = time.time() + seconds
        while True:
            left = until - time.time()
            if recording and os.path.exists(recording):
                note("mark", f"{time.time():.6f}", f"{os.path.getsize(recording) / (2 * RATE):.6f}")
            if left <= 0:
                return
            time.sleep(min(1.0, left))

    def send(what):
        subprocess.run(["dbus-send", "--session", "--type=signal", "/", "com.tolvanhurst.mivaro." + what], check=False)

    def clock_after(since, limit):
        """The clock once it has moved at `since` or later (a tune's play), else as it is."""
        until = time.time() + limit
        while True:
            anchors = read_clock(log)
            if (anchors and anchors[-1][0] >= since) or time.time() > until:
                return StationClock(anchors, lengths)
            time.sleep(0.1)

    aims = [("start", lambda length, k: (0.15, 0.3, 0.45)[k % 3]),
            ("end", lambda length, k: length - (6.5, 4.0, 1.5)[k % 3]),
            ("middle", lambda length, k: length * (0.3, 0.5, 0.7)[k % 3])]
    extras = [3.0, 9.0, 6.0, 12.0]  # heard on past the change, so that stops land all over a song
    changes = {name: 0 for name in FORMATS}  # by the format of the song ending
    begin = time.time()
    end = begin + seconds
    note("tune", f"{begin:.6f}", "first")
    send("play")
    tuned = begin
    turn = 0
    while True:
        clock = clock_after(tuned, 30 if turn == 0 else 5)
        now = time.time()
        here = clock.at(now)
        if here is None:
            print("heard.py: no \"clock: re-anchored\" line in the debug log: a build that does not trace "
                  "its station's clock", file=sys.stderr)
            break
        # Played on through the next change, or the one after or after that, whichever ends
        # a song of the format least heard ending so far.
        number, second = here
        ends, passed, best = now + clock.length[number] - second, [], None
        for _ in range(3):
            passed.append(FORMATS[clock.song[number] % 4])
            if best is None or changes[passed[-1]] < changes[best[1][-1]]:
                best = (ends, list(passed))
            number = clock.following(number)
            ends += clock.length[number]
        for name in best[1]:
            changes[name] += 1
        until = best[0] + extras[turn % len(extras)]
        if until >= end:
            wait(max(0.0, end - now))
            break
        wait(until - now)
        note("stop", f"{time.time():.6f}")
        send("stop")
        wait(1.5)
        kind, second_of = aims[turn % len(aims)]
        k = turn // len(aims)
        at = clock_after(until, 2).next_time(time.time() + 0.3, lambda length: second_of(length, k))
        if at is None or at >= end:
            break
        wait(max(0.0, at - time.time()))
        tuned = time.time()
        note("tune", f"{tuned:.6f}", kind)
        send("play")
        turn += 1
    note("end", f"{time.time():.6f}")


def read_events(path):
    """[(kind, wall-clock time, aim)] from a file of drive's lines (or heard.sh's
    "tune"/"stop" lines, with no aim)."""
    events = []
    with open(path) as f:
        for line in f:
            words = line.split()
            if len(words) >= 2:
                events.append((words[0], float(words[1]), words[2] if len(words) > 2 else ""))
    return events


def hear(samples):
    """What the recording holds: every 1-ms block's level (dBFS, RMS), and every
    10 ms a 64-ms spectrum's two strongest pitches far apart (Hz) with their
    amplitudes (dBFS of a sine's peak)."""
    import numpy as np

    blocks = samples[: len(samples) // BLOCK * BLOCK].reshape(-1, BLOCK)
    block_db = 10 * np.log10(np.mean(blocks * blocks, axis=1) + 1e-20)
    window = np.hanning(FRAME).astype(np.float32)
    gain = window.sum() / 2
    bin_hz = RATE / FRAME
    low, high = int(200 / bin_hz), int(4800 / bin_hz)
    count = max(0, (len(samples) - FRAME) // FRAME_HOP + 1)
    times = (np.arange(count) * FRAME_HOP + FRAME / 2) / RATE
    pitch = np.zeros((2, count))
    level = np.full((2, count), -200.0)
    apart = int(150 / bin_hz)
    samples = np.ascontiguousarray(samples, dtype=np.float32)
    for first in range(0, count, 2048):
        rows = min(count, first + 2048) - first
        frames = np.lib.stride_tricks.as_strided(samples[first * FRAME_HOP:], shape=(rows, FRAME),
                                                 strides=(FRAME_HOP * 4, 4))
        spectrum = np.abs(np.fft.rfft(frames * window, axis=1))[:, low:high] + 1e-12
        logs = np.log(spectrum)
        index = np.arange(rows)
        strongest = spectrum.argmax(axis=1)
        for k in range(2):
            at = np.clip(strongest, 1, spectrum.shape[1] - 2)
            left, centre, right = logs[index, at - 1], logs[index, at], logs[index, at + 1]
            curve = left - 2 * centre + right
            shift = np.where(curve < 0, 0.5 * (left - right) / np.where(curve < 0, curve, -1), 0.0).clip(-0.5, 0.5)
            pitch[k, first:first + rows] = (low + at + shift) * bin_hz
            level[k, first:first + rows] = 20 * np.log10(np.exp(centre - 0.25 * (left - right) * shift) / gain)
            if k == 0:
                near = np.abs(np.arange(spectrum.shape[1])[None, :] - strongest[:, None]) <= apart
                masked = np.where(near, 1e-12, spectrum)
                strongest = masked.argmax(axis=1)
    return block_db, times, pitch, level


def silences(block_db, first, last):
    """The runs of silent 1-ms blocks from block `first` to `last`: [(start s, length s)]."""
    import numpy as np

    first, last = max(0, first), min(len(block_db), last)
    if last <= first:
        return []
    quiet = np.concatenate(([False], block_db[first:last] < SILENT_DB, [False]))
    edges = np.flatnonzero(quiet[1:] != quiet[:-1])
    return [((first + a) / 1000, (b - a) / 1000) for a, b in zip(edges[::2], edges[1::2])]


class RecordingTime:
    """Seconds into the recording and on the wall clock, one from the other. The first
    sample was heard at `start_at`; each "mark" of the drive (the wall clock and the
    seconds recorded by then) tells whether the recorder lost sound since: the least
    its marks lag from one on is where the recording stands then (a mark's sound may
    still be on its way to the file, never ahead of it)."""

    def __init__(self, start_at, marks=()):
        import numpy as np

        recorded = np.array([0.0] + [seconds for _, seconds in marks])
        lag = np.array([start_at] + [wall - seconds for wall, seconds in marks])
        self.recorded = recorded
        self.lag = np.minimum.accumulate(lag[::-1])[::-1]
        self.lost = float(self.lag[-1] - self.lag[0])

    def wall(self, seconds):
        import numpy as np

        return seconds + float(np.interp(seconds, self.recorded, self.lag))

    def into(self, wall):
        import numpy as np

        seconds = wall - float(self.lag[0])
        for _ in range(2):
            seconds = wall - float(np.interp(seconds, self.recorded, self.lag))
        return seconds


def measure(samples, events, start_at, clock):
    """Everything the table tells, from a recording (float samples at RATE) whose
    first sample was heard at wall-clock `start_at` (or a RecordingTime), the drive's
    events and the clock."""
    import numpy as np

    if not isinstance(start_at, RecordingTime):
        start_at = RecordingTime(start_at, [(at, float(aim)) for kind, at, aim in events if kind == "mark"])
    recording = start_at

    block_db, times, pitch, level = hear(samples)
    # Each frame's song and second, if it is loud enough and in a band.
    heard = []
    for i in range(len(times)):
        song = song_in_band(pitch[0, i]) if level[0, i] >= SOUND_DB else None
        if song is None:
            heard.append(None)
            continue
        low, high = band(song)
        heard.append((song, (pitch[0, i] - low) / (high - low) * DURATIONS[song]))
    def runs_in(since, until):
        """Runs of one song going on evenly from `since` to `until` (s); a frame or two
        that reads otherwise (at a change, a click) is passed over. A tune after a stop
        may go on with the song where the clock has moved on: each stretch is read apart."""
        runs = []
        for i in range(bisect.bisect_left(times, since), bisect.bisect_left(times, until)):
            here = heard[i]
            if here is None:
                continue
            t = times[i]
            run = runs[-1] if runs else None
            if (run and run["song"] == here[0] and t - run["last"] < 0.5
                    and abs(here[1] - run["seconds"][-1] - (t - run["last"])) < 0.3):
                run["last"] = t
                run["frames"].append(i)
                run["seconds"].append(here[1])
            else:
                runs.append({"song": here[0], "first": t, "last": t, "frames": [i], "seconds": [here[1]]})
        runs = [run for run in runs if run["last"] - run["first"] >= 0.1]
        joined = []
        for run in runs:
            previous = joined[-1] if joined else None
            if (previous and previous["song"] == run["song"]
                    and abs(run["seconds"][0] - previous["seconds"][-1] - (run["first"] - previous["last"])) < 0.3):
                previous["last"] = run["last"]
                previous["frames"] += run["frames"]
                previous["seconds"] += run["seconds"]
            else:
                joined.append(run)
        return joined

    def offsets(run, since, until):
        values = []
        for i, second in zip(run["frames"], run["seconds"]):
            if since <= times[i] <= until:
                value = clock.offset(recording.wall(times[i]), run["song"], second)
                values.append(value)
        return values

    def median(values):
        values = sorted(values)
        return values[len(values) // 2] if values else None

    def offset_at(run, since, until):
        """The median offset over a stretch of a run; None if most of it is another song."""
        values = offsets(run, since, until)
        known = [v for v in values if v is not None and abs(v) < 2.0]
        return median(known) if known and len(known) * 2 >= len(values) else None

    # A spectrum that holds a silence (a dropout's edge) reads a lower level: no level is
    # read from it.
    silent = np.concatenate(([0], np.cumsum(block_db < SILENT_DB)))
    edges = np.clip(np.round((times[:, None] + [-FRAME / 2 / RATE, FRAME / 2 / RATE]) * 1000).astype(int), 0,
                    len(block_db))
    whole = silent[edges[:, 1]] == silent[edges[:, 0]]

    def level_of(run, since, until):
        values = [level[0, i] for i in run["frames"] if since <= times[i] <= until and whole[i]]
        return median(values)

    # Each listening stretch: from a tune to the next stop (or the end).
    stretches = []
    tune = None
    for kind, at, aim in events:
        if kind == "tune":
            tune = (recording.into(at), aim)
        elif kind in ("stop", "end") and tune:
            stretches.append((tune[0], recording.into(at), tune[1], kind == "stop"))
            tune = None
    if tune:
        stretches.append((tune[0], len(samples) / RATE, tune[1], False))

    found = {"tunes": [], "changes": [], "overlaps": [], "steps": [], "dropouts": [], "skips": [],
             "stops": [], "off": [], "wrong": 0.0, "listened": 0.0, "runs": [], "lost": recording.lost,
             "length": len(samples) / RATE}
    loud = []
    for begin, end, aim, stopped in stretches:
        found["listened"] += end - begin
        mine = runs_in(begin, end + 0.3)
        # The first sound: a block of sound with most of the next 20 ms sound too.
        first_block = None
        b = int(begin * 1000)
        while b < min(len(block_db) - 20, int(end * 1000)):
            if block_db[b] >= SILENT_DB and np.count_nonzero(block_db[b:b + 20] >= SILENT_DB) >= 15:
                first_block = b
                break
            b += 1
        sounding = first_block / 1000 if first_block is not None else None
        # The first tune comes before the clock's first move: its clock is read at its first sound.
        here = clock.at(recording.wall(begin)) or (clock.at(recording.wall(sounding)) if sounding is not None else None)
        tune = {"at": begin, "aim": aim, "first": None if sounding is None else sounding - begin,
                "clock": here, "song": None, "second": None, "offset": None, "right": None}
        found["tunes"].append(tune)
        playing = np.count_nonzero(block_db[max(0, int(end * 1000) - 300):int(end * 1000)] >= SILENT_DB) >= 150
        if stopped and playing:
            after = silences(block_db, int(end * 1000), int(end * 1000) + 3000)
            lasting = [start for start, length in after if length >= 0.1]
            if lasting:
                found["stops"].append(lasting[0] - end)
        if not mine or sounding is None:
            continue
        first = mine[0]
        tune["song"], tune["second"] = first["song"], first["seconds"][0]
        tune["offset"] = offset_at(first, first["first"] + 0.1, first["first"] + 1.1)
        tune["right"] = tune["offset"] is not None
        faded = sounding + FADE
        for a, run in enumerate(mine):
            found["runs"].append(run)
            since = max(run["first"] + 1.1, faded)
            # Heard against the clock inside the song, a second at a time.
            t = since
            while t + 1.0 <= min(run["last"], end):
                values = offsets(run, t, t + 1.0)
                strays = [v for v in values if v is not None and abs(v) < 2.0]
                if len(strays) * 2 < len(values):
                    found["wrong"] += 1.0
                elif strays:
                    found["off"].append((t, median(strays)))
                t += 1.0
            # Its level, and steps in it half a second at a time (after a tune's fade).
            if run["last"] - since > 0.5:
                loud.append((run, level_of(run, since, run["last"] - 0.1)))
                steady = None
                t = since
                while t + 0.5 <= run["last"] - 0.1:
                    value = level_of(run, t, t + 0.5)
                    if steady is not None and value is not None and abs(value - steady) >= STEP_DB:
                        found["steps"].append({"at": t, "step": value - steady, "where": "inside a song"})
                    steady = value if value is not None else steady
                    t += 0.5
            if a == 0:
                continue
            before = mine[a - 1]
            if before["song"] == run["song"]:
                found["skips"].append({"at": run["first"], "song": run["song"],
                                       "by": run["seconds"][0] - before["seconds"][-1] - (run["first"] - before["last"]),
                                       "before_end": DURATIONS[run["song"]] - before["seconds"][-1]})
                continue
            # A song change: the silence between, its offset, both songs at once, the level's step.
            gaps = silences(block_db, int((before["last"] - 0.1) * 1000), int((run["first"] + 0.1) * 1000))
            gap = max((length for _, length in gaps), default=0.0)
            change = {"at": run["first"], "from": before["song"], "to": run["song"], "gap": gap,
                      "format": FORMATS[before["song"] % 4], "offset": offset_at(run, run["first"] + 0.1, run["first"] + 1.1),
                      "ending": offset_at(before, before["last"] - 1.1, before["last"] - 0.1),
                      "second": run["seconds"][0], "overlap": 0.0, "step": None}
            ends = [pitch[0, i] for i in before["frames"] if times[i] >= before["last"] - 0.3]
            starts = [pitch[0, i] for i in run["frames"] if times[i] <= run["first"] + 0.3]
            together = both_heard(samples, before["last"] - 0.3, run["first"] + 0.3, median(ends), median(starts))
            if together:
                change["overlap"] = together[1]
                found["overlaps"].append({"at": together[0], "length": together[1], "where": "at a change"})
            if before["last"] - 1.1 >= max(before["first"], faded if before is first else -1):
                was, now = level_of(before, before["last"] - 1.1, before["last"] - 0.1), \
                    level_of(run, run["first"] + 0.1, run["first"] + 1.1)
                if was is not None and now is not None:
                    change["step"] = now - was
                    if abs(change["step"]) >= STEP_DB:
                        found["steps"].append({"at": run["first"], "step": change["step"], "where": "at a change"})
            found["changes"].append(change)
        # Dropouts: silences inside a run of one song (a jump in it included).
        for start, length in silences(block_db, int(sounding * 1000), int(end * 1000)):
            if length < DROPOUT:
                continue
            inside = any(run["first"] + 0.05 < start and start + length < run["last"] - 0.05 for run in mine)
            at_skip = any(x["song"] == y["song"] and x["last"] - 0.1 <= start and start + length <= y["first"] + 0.1
                          for x, y in zip(mine, mine[1:]))
            if inside or at_skip:
                found["dropouts"].append({"at": start, "length": length})
    # Two songs at once anywhere else: frames a change's look did not cover.
    # Inside a song, a second song's pitch in 64-ms spectra for 0.1 s or more: the splash
    # of a cut or a click (a dropout's edges) fills no more than the spectra that hold it,
    # with pitches all over, and a second song shorter than that is not told from it.
    for run in found["runs"]:
        together = [i for i in run["frames"] if run["first"] + 0.4 <= times[i] <= run["last"] - 0.4
                    and level[1, i] >= SOUND_DB and level[1, i] >= level[0, i] - OTHER_DB
                    and song_in_band(pitch[1, i]) not in (None, run["song"])]
        spans = []
        for i in together:
            if spans and i - spans[-1][-1] <= 3 and song_in_band(pitch[1, i]) == song_in_band(pitch[1, spans[-1][0]]):
                spans[-1].append(i)
            else:
                spans.append([i])
        for span in spans:
            if len(span) >= SECOND_SONG_FRAMES:
                found["overlaps"].append({"at": times[span[0]], "length": times[span[-1]] - times[span[0]],
                                          "where": "inside a song"})
    usual = median([value for _, value in loud if value is not None])
    found["usual"] = usual
    found["loud"] = [(run["first"], value - usual) for run, value in loud
                     if value is not None and usual is not None and abs(value - usual) >= STEP_DB]
    return found


def both_heard(samples, since, until, one, other):
    """The longest time from `since` to `until` (s) in which pitches `one` and
    `other` (Hz) sound together, the weaker no more than OTHER_DB under the
    stronger: (its start, its length), or None. Read in 8-ms spectra every 1 ms,
    which tell apart two pitches 1,100 Hz apart at once; a spectrum holds both over
    some 3 ms more than they overlap (heard.py check), none at a splice or a silence."""
    import numpy as np

    size, step = 128, 16
    first, last = max(0, int(since * RATE)), min(len(samples) - size, int(until * RATE))
    if last <= first or one is None or other is None:
        return None
    window = np.hanning(size)
    starts = np.arange(first, last, step)
    frames = np.stack([samples[s:s + size] for s in starts]) * window
    n = np.arange(size)
    tones = np.exp(-2j * np.pi * np.outer(n, [one, other]) / RATE)
    amplitude = 20 * np.log10(np.abs(frames @ tones) / (window.sum() / 2) + 1e-12)
    weaker, stronger = amplitude.min(axis=1), amplitude.max(axis=1)
    both = (weaker >= SOUND_DB) & (weaker >= stronger - OTHER_DB)
    best, at, run_start = 0, None, None
    for i, on in enumerate(np.append(both, False)):
        if on and run_start is None:
            run_start = i
        elif not on and run_start is not None:
            if i - run_start > best:
                best, at = i - run_start, run_start
            run_start = None
    length = best * step / RATE - BOTH_SPREAD
    if length < SHORTEST_BOTH:
        return None
    return (starts[at] + size / 2) / RATE, length


def report(found, clock):
    """The tunes, the changes and what went wrong, line by line, then one table."""
    def ms(value):
        return "-" if value is None else f"{value * 1000:.0f} ms"

    def secs(value):
        return "-" if value is None else f"{value:+.2f} s"

    def name(number_or_song, is_number=False):
        song = clock.song[number_or_song] if is_number else number_or_song
        return f"#{song + 1} {FORMATS[song % 4]}"

    print("tune  at (s)  aim     clock at the tune   heard from          first sound  offset")
    for i, tune in enumerate(found["tunes"]):
        where = "-" if tune["clock"] is None else f"{name(tune['clock'][0], True):9} {tune['clock'][1]:6.2f} s"
        heard = "nothing" if tune["song"] is None else f"{name(tune['song']):9} {tune['second']:6.2f} s"
        wrong = "" if tune["song"] is None or tune["right"] else "  another song than the clock's"
        print(f"{i + 1:4d}  {tune['at']:6.1f}  {tune['aim'] or '-':6}  {where:18}  {heard:18}  "
              f"{'-' if tune['first'] is None else format(tune['first'], '.2f') + ' s':>10}  {secs(tune['offset']):>7}{wrong}")
    print("change  at (s)  from       to          heard from  gap      offset   end of the one before  "
          "overlap  level step")
    for i, change in enumerate(found["changes"]):
        step = "-" if change["step"] is None else f"{change['step']:+.1f} dB"
        print(f"{i + 1:6d}  {change['at']:6.1f}  {name(change['from']):9}  {name(change['to']):9}  "
              f"{change['second']:7.2f} s  {ms(change['gap']):>7}  {secs(change['offset']):>7}  "
              f"{secs(change['ending']):>21}  {ms(change['overlap']) if change['overlap'] else '-':>7}  {step:>9}")
    for skip in found["skips"]:
        how = "skipped ahead" if skip["by"] > 0 else "went on behind where it stood (a pause)"
        print(f"jump at {skip['at']:.1f} s in {name(skip['song'])}: {how} by {abs(skip['by']):.2f} s, "
              f"{skip['before_end']:.2f} s before its end")
    for overlap in found["overlaps"]:
        print(f"two songs at once at {overlap['at']:.1f} s ({overlap['where']}): {ms(overlap['length'])}")
    for step in found["steps"]:
        print(f"level step at {step['at']:.1f} s ({step['where']}): {step['step']:+.1f} dB")
    for at, off in found["loud"]:
        print(f"song heard from {at:.1f} s at {off:+.1f} dB from the usual level")
    for dropout in found["dropouts"]:
        print(f"dropout at {dropout['at']:.3f} s: {ms(dropout['length'])}")
    if clock.misnamed:
        print("the station's songs are not in the files' order: the clock's songs past a move are guessed "
              f"(station numbers {sorted(clock.misnamed)})")

    def spread(values, unit=lambda v: f"{v:.2f} s"):
        values = sorted(values)
        if not values:
            return "none"
        return f"{unit(values[len(values) // 2])} median, {unit(values[-1])} worst, {len(values)}"

    def worst(values):
        values = [v for v in values if v is not None]
        if not values:
            return "none"
        by = sorted(values, key=abs)
        return f"{by[len(by) // 2]:+.2f} s median, {max(values, key=abs):+.2f} s worst, {len(values)}"

    rows = []
    tunes = found["tunes"]
    heard = [t for t in tunes if t["song"] is not None]
    rows.append(("listened", f"{found['length'] / 60:.1f} min, the radio on for {found['listened'] / 60:.1f} of them: "
                             f"{len(tunes)} tunes, {len(found['changes'])} song changes", ""))
    rows.append(("sound lost by the recorder (offsets set right for it)", f"{found['lost'] * 1000:.0f} ms", "0 ms"))
    for aim, label in (("start", "at a song's start"), ("end", "in a song's last 8 s"), ("middle", "in a song's middle"),
                       ("first", "the first (after the launch)")):
        mine = [t for t in tunes if t["aim"] == aim]
        if not mine:
            continue
        rows.append((f"tune {label}: to the first sound", spread([t["first"] for t in mine if t["first"] is not None])
                     + f" of {len(mine)}", "<= 0.30 s"))
        # Joining a song less than 0.5 s in, Music starts it from its beginning: behind
        # the clock by that much until the change after it.
        rows.append((f"tune {label}: heard against the clock", worst([t["offset"] for t in mine]),
                     "behind by the second joined" if aim == "start" else "within 0.10 s"))
    rows.append(("tunes heard on the clock's song", f"{sum(1 for t in heard if t['right'])} of {len(tunes)}", "all"))
    rows.append(("song changes: heard against the clock", worst([c["offset"] for c in found["changes"]]),
                 "within 0.10 s"))
    rows.append(("song changes: the ending song against the clock", worst([c["ending"] for c in found["changes"]]), ""))
    off = [value for _, value in found["off"]]
    rows.append(("inside songs: heard against the clock (1-s medians)", worst(off), "within 0.10 s"))
    rows.append(("inside songs: time on another song than the clock's", f"{found['wrong']:.0f} s", "0 s"))
    for name_ in FORMATS:
        gaps = [c["gap"] for c in found["changes"] if c["format"] == name_]
        rows.append((f"silence at a change from {name_}", spread(gaps, lambda v: f"{v * 1000:.0f} ms"), "<= 20 ms"))
    overlaps = found["overlaps"]
    rows.append(("two songs at once", f"{len(overlaps)}" + (f", longest {max(o['length'] for o in overlaps) * 1000:.0f} ms"
                                                           if overlaps else ""), "none"))
    for where in ("at a change", "inside a song"):
        steps = [s["step"] for s in found["steps"] if s["where"] == where]
        rows.append((f"level steps of {STEP_DB:.0f} dB or more {where}",
                     f"{len(steps)}" + (f", largest {max(steps, key=abs):+.1f} dB" if steps else ""), "none"))
    rows.append((f"songs {STEP_DB:.0f} dB or more off the usual level",
                 f"{len(found['loud'])}" + (f" (usual {found['usual']:.1f} dBFS)" if found["usual"] is not None else ""),
                 "none"))
    drops = [d["length"] for d in found["dropouts"]]
    rows.append((f"dropouts of {DROPOUT * 1000:.0f} ms or more inside songs",
                 f"{len(drops)}" + (f", longest {max(drops) * 1000:.0f} ms" if drops else ""), "none"))
    skips = [s["by"] for s in found["skips"]]
    ahead = [s_ for s_ in skips if s_ > 0]
    rows.append(("jumps inside songs (ahead; behind, a pause)",
                 f"{len(ahead)}; {len(skips) - len(ahead)}" + (f", {min(skips):+.2f} … {max(skips):+.2f} s" if skips else ""),
                 "none"))
    rows.append(("stop to silence", spread(found["stops"]), ""))
    width = max(len(r[0]) for r in rows)
    vwidth = max(len(r[1]) for r in rows)
    print()
    print(f"| {'figure':{width}} | {'value':{vwidth}} | goal |")
    print(f"|{'-' * (width + 2)}|{'-' * (vwidth + 2)}|------|")
    for figure, value, goal in rows:
        print(f"| {figure:{width}} | {value:{vwidth}} | {goal} |")


def listen(raw_path, tunes_path, start_at, folder, log):
    import numpy as np

    with open(raw_path, "rb") as f:
        raw = f.read()
    samples = np.frombuffer(raw[: len(raw) // 2 * 2], "<i2").astype(np.float32) / 32768.0
    anchors = read_clock(log)
    if not anchors:
        print("no \"clock: re-anchored\" line in the debug log: this build does not trace its station's clock")
        return
    clock = StationClock(anchors, song_lengths(folder))
    report(measure(samples, read_events(tunes_path), start_at, clock), clock)


def check():
    """Makes a recording with known faults, measures it and says whether each was
    found as made: a tune heard 0.05 s behind its clock; a change from an MP3 with
    30 ms of silence and the next song 6 dB louder, 0.38 s behind its clock's move; a
    change where both songs play for 65 ms; dropouts of 0.3 s (two, 40 ms apart) and
    15 ms; a stop; a tune in a
    song's last 8 s that starts the next song with a fade, 0.3 s late; a step of 4 dB
    and 0.3 s of another song inside a song; the recorder's marks. Exits 1 if any
    figure is off."""
    import numpy as np

    start_at = 1000.0
    amplitude = 0.03
    noise = np.random.default_rng(1).normal(0, 1e-5, RATE * 62).astype(np.float32)
    samples = noise.copy()

    def play(song, second, at, until, gain=1.0, fade=0.0):
        low, high = band(song)
        slope = (high - low) / DURATIONS[song]
        first, last = int(at * RATE), int(until * RATE)
        t = second + np.arange(last - first) / RATE
        wave_ = np.sin(2 * np.pi * (low * t + 0.5 * slope * t * t)) * amplitude * gain
        if fade:
            wave_ *= np.clip(np.arange(last - first) / (fade * RATE), 0, 1)
        samples[first:last] += wave_.astype(np.float32)

    # Tune 1 at 1.0 s: song 1 (MP3) at 5 s by the clock, heard from 1.08 s 0.05 s behind it.
    play(0, 5.0 + 0.08 - 0.05, 1.08, 1.0 + 12.0 + 0.05)
    # Its end at 13.05 s, 30 ms of silence, song 2 6 dB louder: the clock moved to it at 12.7 s.
    play(1, 0.0, 13.08, 32.58, gain=2.0)
    # Song 3 starts 65 ms before song 2 ends, on its clock; a 15-ms dropout at 40 s.
    play(2, 0.0, 32.515, 45.02, gain=2.0)
    samples[40 * RATE:int(40.015 * RATE)] = noise[40 * RATE:int(40.015 * RATE)]
    # And two of 0.3 s in song 2 from 20 s with 40 ms of it heard between: no level step
    # for the spectra that hold a part of them.
    samples[20 * RATE:int(20.3 * RATE)] = noise[20 * RATE:int(20.3 * RATE)]
    samples[int(20.34 * RATE):int(20.64 * RATE)] = noise[int(20.34 * RATE):int(20.64 * RATE)]
    # Stopped at 45 s; tuned at 48 s in its last 8 s: song 4 from its start, 0.3 s late,
    # fading in over 1 s, and 4 dB louder from 58.3 s.
    play(3, 0.0, 48.3, 58.3, gain=2.0, fade=1.0)
    play(3, 10.0, 58.3, 62.0, gain=2.0 * 10 ** (4 / 20))
    # And song 8 heard in it for 0.3 s at 55 s, 6 dB under it.
    play(7, 3.0, 55.0, 55.3)
    anchors = [(1001.0, 1, 5.0, 17.0, "01 chirp"), (1012.7, 2, 0.0, 19.5, "02 chirp"),
               (1032.515, 3, 0.0, 16.0, "03 chirp"), (1045.0, 3, 12.485, 16.0, "03 chirp"),
               (1048.0, 4, 0.0, 21.0, "04 chirp")]
    # The recorder's marks: one 0.1 s behind (its sound on the way to the file), none lost.
    events = [("tune", 1001.0, "middle"), ("mark", 1010.0, "9.9"), ("mark", 1030.0, "30.0"), ("stop", 1045.0, ""),
              ("tune", 1048.0, "end"), ("mark", 1061.5, "61.5"), ("end", 1062.0, "")]
    clock = StationClock(anchors, DURATIONS)
    found = measure(samples, events, start_at, clock)
    report(found, clock)

    failures = []

    def near(what, value, want, within):
        if value is None or abs(value - want) > within:
            failures.append(f"{what}: {value} where {want} ± {within} was made")

    tunes, changes = found["tunes"], found["changes"]
    if len(tunes) != 2 or len(changes) != 2:
        failures.append(f"{len(tunes)} tunes and {len(changes)} changes where 2 and 2 were made")
    else:
        near("tune 1: first sound", tunes[0]["first"], 0.08, 0.005)
        near("tune 1: offset", tunes[0]["offset"], -0.05, 0.02)
        near("tune 2: first sound", tunes[1]["first"], 0.3, 0.03)
        near("tune 2: offset", tunes[1]["offset"], -0.3, 0.02)
        near("change 1: silence", changes[0]["gap"], 0.030, 0.002)
        near("change 1: offset", changes[0]["offset"], -0.38, 0.02)
        near("change 1: level step", changes[0]["step"], 6.0, 0.3)
        near("change 2: silence", changes[1]["gap"], 0.0, 0.001)
        near("change 2: offset", changes[1]["offset"], 0.0, 0.02)
        near("change 2: two songs at once", changes[1]["overlap"], 0.065, 0.015)
        near("change 2: level step", changes[1]["step"], 0.0, 0.3)
        if changes[0]["format"] != "MP3" or changes[0]["overlap"]:
            failures.append(f"change 1: from {changes[0]['format']}, overlap {changes[0]['overlap']}")
        if [t["right"] for t in tunes] != [True, True]:
            failures.append("a tune heard on another song than the clock's")
    inside = [o for o in found["overlaps"] if o["where"] == "inside a song"]
    if len(found["overlaps"]) != 2 or len(inside) != 1:
        failures.append(f"{len(found['overlaps'])} overlaps ({len(inside)} inside a song) where 2 (1) were made")
    else:
        near("two songs at once inside a song", inside[0]["length"], 0.3, 0.05)
        near("its time", inside[0]["at"], 55.0, 0.05)
    if len(found["dropouts"]) != 3:
        failures.append(f"{len(found['dropouts'])} dropouts where 3 were made")
    else:
        for dropout, (at, length) in zip(found["dropouts"], [(20.0, 0.3), (20.34, 0.3), (40.0, 0.015)]):
            near("dropout", dropout["length"], length, 0.002)
            near("dropout's time", dropout["at"], at, 0.003)
    inside = [s for s in found["steps"] if s["where"] == "inside a song"]
    if len(inside) != 1:
        failures.append(f"{len(inside)} level steps inside songs where 1 was made")
    else:
        near("level step inside a song", inside[0]["step"], 4.0, 0.5)
        near("its time", inside[0]["at"], 58.3, 0.5)
    if len(found["loud"]) != 1:
        failures.append(f"{len(found['loud'])} songs off the usual level where 1 was made (song 1, 6 dB under)")
    else:
        near("song 1's level against the usual", found["loud"][0][1], -6.0, 0.5)
    if found["wrong"] or found["skips"]:
        failures.append(f"{found['wrong']} s on another song, {len(found['skips'])} jumps where none were made")
    near("stop to silence", found["stops"][0] if found["stops"] else None, 0.02, 0.003)
    near("sound lost by the recorder", found["lost"], 0.0, 1e-6)
    # 0.3 s lost between the marks at 10 s and 20 s (the one at 30 s behind): from there on
    # the wall clock is 0.3 s ahead.
    lossy = RecordingTime(1000.0, [(1010.0, 10.0), (1020.0, 19.7), (1030.0, 29.65), (1040.0, 39.7)])
    near("sound lost", lossy.lost, 0.3, 1e-9)
    near("a second after the loss", lossy.wall(25.0), 1025.3, 1e-9)
    near("a second before it", lossy.wall(5.0), 1005.0, 1e-9)
    near("the wall clock after the loss", lossy.into(1035.0), 34.7, 1e-9)
    near("worst offset inside songs", max((abs(v) for _, v in found["off"]), default=None), 0.38, 0.03)
    # The drive's aim: the next start of a song 0.3 s in, from 20 s (song 2 since 12.7 s).
    near("aim at a song's start", clock.next_time(1020.0, lambda length: 0.3), 1012.7 + 19.5 + 0.3, 1e-9)
    print()
    for failure in failures:
        print("self-check: " + failure)
    print("self-check: " + ("failed" if failures else "every made fault measured as made"))
    return not failures


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "make":
        make(sys.argv[2])
    elif len(sys.argv) in (5, 6, 7) and sys.argv[1] == "analyse":
        lengths = song_lengths(sys.argv[5]) if len(sys.argv) >= 6 else DURATIONS
        analyse(sys.argv[2], read_tunes(sys.argv[3]), float(sys.argv[4]), lengths,
                sys.argv[6] if len(sys.argv) == 7 else None)
    elif len(sys.argv) in (6, 7) and sys.argv[1] == "drive":
        drive(sys.argv[2], sys.argv[3], float(sys.argv[4]), song_lengths(sys.argv[5]),
              sys.argv[6] if len(sys.argv) == 7 else None)
    elif len(sys.argv) == 7 and sys.argv[1] == "listen":
        listen(sys.argv[2], sys.argv[3], float(sys.argv[4]), sys.argv[5], sys.argv[6])
    elif len(sys.argv) == 2 and sys.argv[1] == "check":
        sys.exit(0 if check() else 1)
    elif len(sys.argv) == 3 and sys.argv[1] == "stacks":
        stacks(sys.argv[2])
    else:
        sys.exit(__doc__)
