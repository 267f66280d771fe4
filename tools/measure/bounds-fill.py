#!/usr/bin/env python3
"""Fills a home that ran Mivaro once on a music folder up to the bounds of what its
files may hold: tools/measure/bounds-fill.py CONFIG_DIR DATA_DIR [--over].

The settings get 100 dials with 20,000 station places in all (the current dial's
own stations first), a station list of 10,000 and 20,000 station names; the tag
cache 200,000 files (the real ones and entries for files that are not there); the
listening record 500,000 listens in two years' files. With --over each holds ten
times its bound (the settings 60,000 dials), to see the excess dropped."""
import base64, json, os, struct, sys

config, data = sys.argv[1], sys.argv[2]
over = '--over' in sys.argv
DIALS, PER_DIAL, PLACES, CACHE, LISTENS = 100, 10_000, 20_000, 200_000, 500_000
factor = 10 if over else 1

settings_path = os.path.join(config, 'com.tolvanhurst.mivaro.json')
with open(settings_path) as f:
    settings = json.load(f)
dials = json.loads(base64.b64decode(settings['dials']['data']))
stations = settings.get('stations', [])
current = dials[0]
dial_count = 60_000 if over else DIALS
places_left = PLACES * factor - len(current['stations'])
each = max(1, places_left // (dial_count - 1))
extra = []
for d in range(dial_count - 1):
    n = min(each, places_left) if places_left > 0 else 0
    places_left -= n
    extra.append({'id': 'FILL-%05d' % d, 'name': 'Dial %d' % d,
                  'stations': ['%016X' % (d * 1_000_000 + k) for k in range(n)]})
settings['dials'] = {'data': base64.b64encode(json.dumps([current] + extra).encode()).decode()}
settings['stations'] = stations + ['FFFF%012X' % k for k in range(PER_DIAL * factor - len(stations))]
names = settings.get('stationNames', {}).get('dictionary', {})
for k in range(PLACES * factor - len(names)):
    names['EEEE%012X' % k] = 'A station that was %d' % k
settings['stationNames'] = {'dictionary': names}
with open(settings_path, 'w') as f:
    json.dump(settings, f)

cache_path = os.path.join(data, 'Music Folder Tags.cache')
with open(cache_path, 'rb') as f:
    cache = bytearray(f.read())
count_at = 4 + 15 + 4
real = struct.unpack('>q', cache[count_at:count_at + 8])[0]
total = CACHE * factor
cache[count_at:count_at + 8] = struct.pack('>q', total)
def qstring(text):
    raw = text.encode('utf-16-be')
    return struct.pack('>I', len(raw)) + raw
chunks = [bytes(cache)]
for n in range(real, total):
    title = 'Song %d' % n
    chunks.append(qstring('/music/Artist %d/Album %d/%02d %s.flac' % (n // 100, n // 10, n % 10, title))
                  + struct.pack('>qq?', 1, 0, True)
                  + qstring(title) + qstring('Artist %d' % (n // 100)) + qstring('Album %d' % (n // 10))
                  + qstring('Artist %d' % (n // 100)) + struct.pack('>?iid', False, 1, n % 10, 215.0))
with open(cache_path, 'wb') as f:
    f.write(b''.join(chunks))

stats = os.path.join(data, 'Stats')
os.makedirs(stats, exist_ok=True)
listens = LISTENS * factor
for year, start in ((2024, 1704067200), (2025, 1735689600)):
    with open(os.path.join(stats, '%d.jsonl' % year), 'w') as f:
        for n in range(listens // 2):
            f.write(json.dumps({'s': '%016X' % (n % 50), 'n': 'Station %d' % (n % 50), 't': 'Song %d' % n,
                                'a': 'Artist %d' % (n % 900), 'd': start + n * 60 - 978307200, 'l': 200.0},
                               separators=(',', ':')) + '\n')
print('filled: %d dials, %d station places, cache %d files, %d listens' % (dial_count, PLACES * factor, total, listens))
