#pragma once

#include "music/MusicResult.h"
#include "music/PlaylistDetails.h"
#include "music/StationSource.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class MusicBridge;

// What one station's detail load hands back to the main thread.
struct StationLoad {
    PlaylistDetails details;
    // 1-based track numbers whose artwork was asked for.
    QList<int> picks;
    // What Music had for them, in pick order, as its bytes; shorter when some had none.
    QList<QByteArray> artworks;
};

// The songs whose artwork makes a station's mosaic: the first song of each
// different album name among the first 80 songs, at most 4, as 1-based numbers.
QList<int> artworkPicks(const QStringList& albums);

// On the Music queue: a station's songs and the artwork of its picks. Fails only
// when the songs cannot be read; without artwork it still succeeds.
MusicResult<StationLoad> loadStation(const MusicBridge& bridge, const StationSource& source, const QString& id);
