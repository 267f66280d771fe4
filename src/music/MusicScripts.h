#pragma once

#include "StationSource.h"

#include <QString>
#include <QStringList>

#include <optional>

// Every AppleScript text the application sends to Music, in one place: the fixed
// ones as constants, the assembled ones as functions. Music's scripting is picky
// about every character, so these are kept exactly as written here.
//
// Whatever text is spliced into a script is made safe first: persistent IDs keep
// only their hexadecimal digits, names are quoted as AppleScript strings.
namespace MusicScripts {

// The library.
extern const QString loadPlaylists;
extern const QString loadAlbums;
extern const QString trackCount;

// Playback and volume.
extern const QString soundVolume;
extern const QString playerSnapshot;
extern const QString nowPlaying;
extern const QString pause;

// Artwork of the track Music plays now ("" when stopped or without artwork).
extern const QString nowPlayingArtwork;

// Music's available AirPlay devices that play audio.
extern const QString airPlayDevices;

// text as an AppleScript string literal: backslashes doubled, then double quotes
// escaped, the whole in double quotes.
QString quoted(const QString& text);

// "(first playlist whose persistent ID is "…")".
QString playlistReference(const QString& playlistID);
// A track of a station: a playlist's track by its 1-based index, an album's by
// its persistent ID in the library.
QString trackReference(const StationSource& source, int index, const std::optional<QString>& trackID);

QString playlistDetails(const QString& playlistID);
// albumName exactly as Music stores it; it is quoted here.
QString albumDetails(const QString& albumName);

QString playTrack(const QString& trackReference);
// True once Music plays the track with this persistent ID.
QString playCheck(const QString& wantedID);
// Seconds are written with one decimal and a full stop, whatever the locale.
QString setPosition(double seconds);
// Sets the position again when Music stands more than 2 s before it: the jump did
// not take (Music may drop one made as its song starts).
QString positionCheck(double seconds);
QString setVolume(int volume);

// One block per track reference; only tracks that have artwork add to the reply.
QString trackArtwork(const QStringList& trackReferences);
// One reply item per ID: the artwork's bytes, or "" when there is none.
QString artworkByTrackID(const QStringList& trackIDs);

QString setAirPlayDevices(const QStringList& deviceNames);

} // namespace MusicScripts
