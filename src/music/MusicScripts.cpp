/*
 * Builds the AppleScript sources the bridge sends to Music: fixed scripts for whole-library and
 * player reads, and functions that splice references, quoted names, hex IDs and one-decimal
 * seconds into templates. Track and playlist references made here are reused by the play, details
 * and artwork scripts. Each script's reply shape is the one the bridge's readers expect, such as
 * the four-item player snapshot with index 0 when stopped.
 */
#include "MusicScripts.h"

#include "MusicBridge.h"

#include <charconv>

namespace MusicScripts {

// Only playlists with no special kind are listed, each as {persistent ID, name, track count}.
const QString loadPlaylists = QStringLiteral(
    "tell application \"Music\"\n"
    "    set out to {}\n"
    "    repeat with p in (every playlist whose special kind is none)\n"
    "        set end of out to {persistent ID of p, name of p, count of tracks of p}\n"
    "    end repeat\n"
    "    return out\n"
    "end tell");

// One reply of five whole-library lists, so any library is one exchange.
const QString loadAlbums = QStringLiteral(
    "tell application \"Music\"\n"
    "    set lp to library playlist 1\n"
    "    return {album of every track of lp, album artist of every track of lp, artist of every track of lp,"
    "         compilation of every track of lp, persistent ID of every track of lp}\n"
    "end tell");

const QString trackCount = QStringLiteral("tell application \"Music\" to count of tracks of library playlist 1");

const QString soundVolume = QStringLiteral("tell application \"Music\" to get sound volume");

// When stopped it answers index 0, which the bridge reads as no snapshot.
const QString playerSnapshot = QStringLiteral(
    "tell application \"Music\"\n"
    "    if player state is stopped then return {0, 0, \"\", \"\"}\n"
    "    set ct to current track\n"
    "    return {index of ct, player position, name of ct, persistent ID of ct}\n"
    "end tell");

// The state is turned into text so the bridge can read it with textOf; a stopped player answers
// empty name and artist.
const QString nowPlaying = QStringLiteral(
    "tell application \"Music\"\n"
    "    set ps to player state as text\n"
    "    if ps is \"stopped\" then return {\"\", \"\", ps}\n"
    "    return {name of current track, artist of current track, ps}\n"
    "end tell");

const QString pause = QStringLiteral("tell application \"Music\" to pause");

// A stopped player or a track without artwork both answer an empty text instead of an error.
const QString nowPlayingArtwork = QStringLiteral(
    "tell application \"Music\"\n"
    "    if player state is stopped then return \"\"\n"
    "    try\n"
    "        return raw data of artwork 1 of current track\n"
    "    end try\n"
    "    return \"\"\n"
    "end tell");

// Only available, audio-capable devices, each as the three fields airPlayDevices expects: name,
// kind as text, selected.
const QString airPlayDevices = QStringLiteral(
    "tell application \"Music\"\n"
    "    set out to {}\n"
    "    repeat with a in (every AirPlay device whose available is true and supports audio is true)\n"
    "        set end of out to {name of a, (kind of a) as text, selected of a}\n"
    "    end repeat\n"
    "    return out\n"
    "end tell");

namespace {

// Both artwork scripts collect into `out`; their blocks stand between these.
const QString artworkHead = QStringLiteral(
    "tell application \"Music\"\n"
    "    set out to {}\n"
    "    ");
// The tail opens with a newline so the last block ends its own line.
const QString artworkTail = QStringLiteral(
    "\n"
    "    return out\n"
    "end tell");

QString artworkScript(const QStringList& blocks)
{
    // Example: blocks "A" and "B" give the head, then "A\nB", then the tail.
    return artworkHead + blocks.join(QLatin1Char('\n')) + artworkTail;
}

// printf's "%.1f" without its dependence on the C library's locale.
QString tenths(double seconds)
{
    // 400 characters hold any finite double in fixed notation with one decimal, since the largest
    // has 309 integer digits.
    char buffer[400];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, seconds, std::chars_format::fixed, 1);
    // Example: 75.46 gives "75.5"; a failed conversion gives "0.0".
    return error == std::errc() ? QString::fromLatin1(buffer, end - buffer) : QStringLiteral("0.0");
}

} // namespace

QString quoted(const QString& text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString playlistReference(const QString& playlistID)
{
    // The ID goes through MusicBridge::hexDigits before it is placed inside the quotes.
    return QStringLiteral("(first playlist whose persistent ID is \"") + MusicBridge::hexDigits(playlistID)
        + QStringLiteral("\")");
}

QString trackReference(const StationSource& source, int index, const std::optional<QString>& trackID)
{
    // A playlist source picks the track by its index within that playlist; any other source finds
    // it by persistent ID in the library.
    if (const StationSource::Playlist* playlist = source.asPlaylist())
        return QStringLiteral("track ") + QString::number(index) + QStringLiteral(" of ")
            + playlistReference(playlist->id);
    return QStringLiteral("(first track of library playlist 1 whose persistent ID is \"")
        + MusicBridge::hexDigits(trackID.value_or(QString())) + QStringLiteral("\")");
}

QString playlistDetails(const QString& playlistID)
{
    // The reply is seven parallel lists, one per track property, in the order of the return line.
    return QStringLiteral(
               "tell application \"Music\"\n"
               "    set p to ")
        + playlistReference(playlistID)
        + QStringLiteral(
               "\n"
               "    set ns to name of every track of p\n"
               "    set ars to artist of every track of p\n"
               "    set ds to duration of every track of p\n"
               "    set als to album of every track of p\n"
               "    set ens to enabled of every track of p\n"
               "    set cs to cloud status of every track of p\n"
               "    set ids to persistent ID of every track of p\n"
               "    return {ns, ars, ds, als, ens, cs, ids}\n"
               "end tell");
}

QString albumDetails(const QString& albumName)
{
    // The album name is quoted for AppleScript; the reply is eleven parallel lists, the first
    // seven in playlistDetails' order.
    return QStringLiteral(
               "tell application \"Music\"\n"
               "    set lp to library playlist 1\n"
               "    set ts to a reference to (every track of lp whose album is ")
        + quoted(albumName)
        + QStringLiteral(
               ")\n"
               "    return {name of ts, artist of ts, duration of ts, album of ts, enabled of ts, cloud status of ts,"
               " persistent ID of ts,         album artist of ts, compilation of ts, disc number of ts,"
               " track number of ts}\n"
               "end tell");
}

QString playTrack(const QString& trackReference)
{
    // The reference appears twice: once to read the wanted ID that playCheck later compares, once
    // to play. Shuffle and repeat are turned off first.
    return QStringLiteral(
               "tell application \"Music\"\n"
               "    set shuffle enabled to false\n"
               "    set song repeat to off      -- Music only queues the one song; Mivaro picks the next\n"
               "    set want to persistent ID of ")
        + trackReference + QStringLiteral("\n    play ") + trackReference
        + QStringLiteral(
               "\n"
               "    return want\n"
               "end tell");
}

QString playCheck(const QString& wantedID)
{
    // Any error, such as no current track, falls through to false, so the bridge's poll simply
    // checks again.
    return QStringLiteral(
               "tell application \"Music\"\n"
               "    try\n"
               "        return player state is playing and persistent ID of current track is \"")
        + MusicBridge::hexDigits(wantedID)
        + QStringLiteral(
               "\"\n"
               "    end try\n"
               "    return false\n"
               "end tell");
}

QString setPosition(double seconds)
{
    return QStringLiteral(
               "tell application \"Music\"\n"
               "    set player position to ")
        + tenths(seconds) + QStringLiteral("\nend tell");
}

QString positionCheck(double seconds)
{
    const QString t = tenths(seconds);
    // Example: 30 seconds gives "if player position < (30.0 - 2) then set player position to
    // 30.0".
    return QStringLiteral(
               "tell application \"Music\"\n"
               "    if player position < (")
        + t + QStringLiteral(" - 2) then set player position to ") + t + QStringLiteral("\nend tell");
}

QString setVolume(int volume)
{
    // The caller clamps the volume to 0–100 before it reaches this script.
    return QStringLiteral("tell application \"Music\" to set sound volume to ") + QString::number(volume);
}

QString trackArtwork(const QStringList& trackReferences)
{
    QStringList blocks;
    blocks.reserve(trackReferences.size());
    for (const QString& reference : trackReferences)
        blocks << QStringLiteral("try\n set end of out to raw data of artwork 1 of ") + reference
                + QStringLiteral("\nend try");
    return artworkScript(blocks);
}

QString artworkByTrackID(const QStringList& trackIDs)
{
    QStringList blocks;
    blocks.reserve(trackIDs.size());
    // Unlike trackArtwork, an error adds an empty text, so the reply items stay aligned one for
    // one with the IDs.
    for (const QString& id : trackIDs)
        blocks << QStringLiteral(
                      "try\n"
                      " set end of out to raw data of artwork 1 of (first track of library playlist 1 whose"
                      " persistent ID is \"")
                + MusicBridge::hexDigits(id)
                + QStringLiteral(
                      "\")\n"
                      "on error\n"
                      " set end of out to \"\"\n"
                      "end try");
    return artworkScript(blocks);
}

QString setAirPlayDevices(const QStringList& deviceNames)
{
    QStringList devices;
    devices.reserve(deviceNames.size());
    for (const QString& name : deviceNames)
        devices << QStringLiteral("AirPlay device ") + quoted(name);
    // Example: names Kitchen and Den give "set current AirPlay devices to {AirPlay device
    // "Kitchen", AirPlay device "Den"}".
    return QStringLiteral("tell application \"Music\" to set current AirPlay devices to {")
        + devices.join(QStringLiteral(", ")) + QLatin1Char('}');
}

} // namespace MusicScripts
