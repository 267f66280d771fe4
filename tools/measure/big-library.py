#!/usr/bin/env python3
"""Writes a large library file for the simulated Music app (the format in
src/music/simulated/MusicLibrary.h): tools/measure/big-library.py out.json
[--playlists 1000] [--per-playlist 50]. Every track sits in one playlist; the
same file for the same arguments. Point MIVARO_MUSIC_LIBRARY at it."""
import argparse
import json
import random

parser = argparse.ArgumentParser()
parser.add_argument("out")
parser.add_argument("--playlists", type=int, default=1000)
parser.add_argument("--per-playlist", type=int, default=50)
args = parser.parse_args()

rng = random.Random(1)
tracks, playlists = [], []
for p in range(args.playlists):
    ids = []
    for n in range(args.per_playlist):
        number = p * args.per_playlist + n
        track_id = f"{0xA000000000000000 + number:016X}"
        ids.append(track_id)
        tracks.append({
            "id": track_id,
            "name": f"Song {number + 1}",
            "artist": f"Artist {number // 120 + 1}",
            "album": f"Album {number // 12 + 1}",
            "duration": round(rng.uniform(120, 420), 1),
            "disc": 1,
            "number": number % 12 + 1,
            "cloudStatus": "matched",
        })
    playlists.append({"id": f"{0xB000000000000000 + p:016X}", "name": f"Station {p + 1} FM", "tracks": ids})

with open(args.out, "w") as out:
    json.dump({"tracks": tracks, "playlists": playlists, "volume": 60}, out)
print(f"{args.out}: {len(tracks)} tracks, {len(playlists)} playlists")
