#!/usr/bin/env python3
"""Writes a large library file for the simulated Music app (the format in
src/music/simulated/MusicLibrary.h): tools/measure/big-library.py out.json
[--playlists 1000] [--per-playlist 50] [--covers 100] [--cover-side 300]
[--shared-playlists 0] [--playlist-art 0] [--song-seconds 120-420]. Every track sits in one playlist (and the shared
playlists, each of the songs of another playlist in another order: stations
that add no tracks, named like stations, so that a new user's dial holds them too) and carries one of the covers, small PNG files
written beside the library (in covers/) and shared among the tracks; --covers 0
writes no artwork. --playlist-art N gives the first N playlists artwork of their
own (one of the covers), as Music lists for a playlist; the shared playlists count after the
others, so an N above --playlists gives some of them artwork too. --song-seconds LOW-HIGH
(or one length) draws each song's length from that range: short songs make many
song changes in a measuring window. The same files for the same arguments. Point
MIVARO_MUSIC_LIBRARY at it."""
import argparse
import json
import os
import random
import struct
import zlib

parser = argparse.ArgumentParser()
parser.add_argument("out")
parser.add_argument("--playlists", type=int, default=1000)
parser.add_argument("--per-playlist", type=int, default=50)
parser.add_argument("--covers", type=int, default=100)
parser.add_argument("--cover-side", type=int, default=300)
parser.add_argument("--shared-playlists", type=int, default=0)
parser.add_argument("--playlist-art", type=int, default=0)
parser.add_argument("--song-seconds", default="120-420")
args = parser.parse_args()
low, _, high = args.song_seconds.partition("-")
song_seconds = (float(low), float(high or low))
if not 0 < song_seconds[0] <= song_seconds[1]:
    parser.error(f"--song-seconds {args.song_seconds}: want LOW-HIGH seconds, 0 < LOW <= HIGH")


def png(side, colours):
    """A square RGB PNG in four bands of colour with a diagonal stripe: each cover
    differs from the others in every quarter, as album art does."""
    rows = []
    for y in range(side):
        row = bytearray(b"\0")  # filter: none
        for x in range(side):
            r, g, b = colours[(2 * y // side) * 2 + 2 * x // side]
            if abs(x - y) < side // 10:
                r, g, b = 255 - r, 255 - g, 255 - b
            row += bytes((r, g, b))
        rows.append(bytes(row))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", side, side, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 6)) \
        + chunk(b"IEND", b"")


rng = random.Random(1)
folder = os.path.dirname(os.path.abspath(args.out))
covers = []
if args.covers > 0:
    os.makedirs(os.path.join(folder, "covers"), exist_ok=True)
    paint = random.Random(2)
    for c in range(args.covers):
        name = f"covers/cover-{c + 1:03d}.png"
        colours = [tuple(paint.randrange(256) for _ in range(3)) for _ in range(4)]
        with open(os.path.join(folder, name), "wb") as out:
            out.write(png(args.cover_side, colours))
        covers.append(name)

tracks, playlists = [], []
for p in range(args.playlists):
    ids = []
    for n in range(args.per_playlist):
        number = p * args.per_playlist + n
        track_id = f"{0xA000000000000000 + number:016X}"
        ids.append(track_id)
        track = {
            "id": track_id,
            "name": f"Song {number + 1}",
            "artist": f"Artist {number // 120 + 1}",
            "album": f"Album {number // 12 + 1}",
            "duration": round(rng.uniform(*song_seconds), 1),
            "disc": 1,
            "number": number % 12 + 1,
            "cloudStatus": "matched",
        }
        if covers:
            # One cover an album, as a music library has it.
            track["artwork"] = covers[(number // 12) % len(covers)]
        tracks.append(track)
    playlist = {"id": f"{0xB000000000000000 + p:016X}", "name": f"Station {p + 1} FM", "tracks": ids}
    if covers and p < args.playlist_art:
        playlist["artwork"] = covers[p % len(covers)]
    playlists.append(playlist)

for q in range(args.shared_playlists):
    source = playlists[q % len(playlists)]["tracks"]
    turn = 1 + q % (len(source) - 1) if len(source) > 1 else 0
    playlist = {"id": f"{0xC000000000000000 + q:016X}", "name": f"Station {q + 1} Mix FM",
                "tracks": source[turn:] + source[:turn]}
    if covers and args.playlists + q < args.playlist_art:
        playlist["artwork"] = covers[(args.playlists + q) % len(covers)]
    playlists.append(playlist)

with open(args.out, "w") as out:
    json.dump({"tracks": tracks, "playlists": playlists, "volume": 60}, out)
print(f"{args.out}: {len(tracks)} tracks, {len(playlists)} playlists, {len(covers)} covers")
