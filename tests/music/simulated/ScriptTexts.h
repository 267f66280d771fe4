/*
 * Holds the exact AppleScript texts sent to Music, cut into fixed head, middle and tail pieces,
 * plus inline builders that put IDs, indices, quoted names and numbers between those pieces. The
 * builders build on each other: playlistReference feeds trackInPlaylist and playlistTracks, and
 * any reference string can be wrapped by play or artworkOfTracks. The spacing, newlines and
 * one-decimal number format in these pieces are significant, because the test file sends slightly
 * altered copies and expects them to fail as syntax errors.
 */
#pragma once

#include <QString>
#include <QStringList>

// The AppleScript texts that Mivaro sends to Music, in their fixed pieces, and the
// same texts filled in as the bridge fills them.
namespace texts {

// Answers one {ID, name, track count} triple per playlist whose special kind is none, in the
// library's playlist order.
inline const QString listPlaylists = QStringLiteral(
    "tell application \"Music\"\n"
    "    set out to {}\n"
    "    repeat with p in (every playlist whose special kind is none)\n"
    "        set end of out to {persistent ID of p, name of p, count of tracks of p}\n"
    "    end repeat\n"
    "    return out\n"
    "end tell");
// Answers five parallel lists with one value per library track in each: album, album artist,
// artist, compilation flag and persistent ID. The run of spaces before "compilation" is part of
// the text; a copy with that run collapsed must fail.
inline const QString loadAlbums = QStringLiteral(
    "tell application \"Music\"\n"
    "    set lp to library playlist 1\n"
    "    return {album of every track of lp, album artist of every track of lp, artist of every track of lp,         compilation of every track of lp, persistent ID of every track of lp}\n"
    "end tell");
// Followed by a playlist reference and then playlistTail; playlistTracks joins the three pieces.
inline const QString playlistHead = QStringLiteral(
    "tell application \"Music\"\n"
    "    set p to ");
// Seven parallel lists, each in playlist order: name, artist, duration, album, enabled, cloud
// status and persistent ID.
inline const QString playlistTail = QStringLiteral(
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
// The album name goes between albumHead and albumTail as a literal from quoted(), and the "whose
// album is" clause is closed by the parenthesis that starts albumTail.
inline const QString albumHead = QStringLiteral(
    "tell application \"Music\"\n"
    "    set lp to library playlist 1\n"
    "    set ts to a reference to (every track of lp whose album is ");
// Eleven columns: the seven playlist columns, then album artist, compilation, disc number and
// track number.
inline const QString albumTail = QStringLiteral(
    ")\n"
    "    return {name of ts, artist of ts, duration of ts, album of ts, enabled of ts, cloud status of ts, persistent ID of ts,         album artist of ts, compilation of ts, disc number of ts, track number of ts}\n"
    "end tell");
inline const QString getVolume = QStringLiteral("tell application \"Music\" to get sound volume");
// A stopped player answers {0, 0, "", ""} instead of failing on a missing current track; otherwise
// it gives the index within the playing container, the position, the name and the ID.
inline const QString snapshot = QStringLiteral(
    "tell application \"Music\"\n"
    "    if player state is stopped then return {0, 0, \"\", \"\"}\n"
    "    set ct to current track\n"
    "    return {index of ct, player position, name of ct, persistent ID of ct}\n"
    "end tell");
// The state is turned into text, so the stopped test compares it with lowercase "stopped" and the
// state word is returned as the third item.
inline const QString nowPlaying = QStringLiteral(
    "tell application \"Music\"\n"
    "    set ps to player state as text\n"
    "    if ps is \"stopped\" then return {\"\", \"\", ps}\n"
    "    return {name of current track, artist of current track, ps}\n"
    "end tell");
// Turns shuffle and song repeat off before playing. The reference follows "persistent ID of", so
// the reply is the ID of the track asked for, not of whatever ends up playing.
inline const QString playHead = QStringLiteral(
    "tell application \"Music\"\n"
    "    set shuffle enabled to false\n"
    "    set song repeat to off      -- Music only queues the one song; Mivaro picks the next\n"
    "    set want to persistent ID of ");
// The same reference comes again after "play"; play() inserts it twice.
inline const QString playMiddle = QStringLiteral(
    "\n"
    "    play ");
inline const QString playTail = QStringLiteral(
    "\n"
    "    return want\n"
    "end tell");
// The ID is put between the quotes as it is, without quoted(). The try block makes a missing
// current track yield false instead of an error.
inline const QString checkHead = QStringLiteral(
    "tell application \"Music\"\n"
    "    try\n"
    "        return player state is playing and persistent ID of current track is \"");
inline const QString checkTail = QStringLiteral(
    "\"\n"
    "    end try\n"
    "    return false\n"
    "end tell");
inline const QString positionHead = QStringLiteral(
    "tell application \"Music\"\n"
    "    set player position to ");
// positionCheck sets the position again only when the player is more than two seconds short of the
// target. For a target of 80.0, a player at 0.2 jumps and one at 80.3 stays.
inline const QString positionCheckHead = QStringLiteral(
    "tell application \"Music\"\n"
    "    if player position < (");
inline const QString positionRetry = QStringLiteral(" - 2) then set player position to ");
inline const QString positionTail = QStringLiteral(
    "\n"
    "end tell");
inline const QString setVolume = QStringLiteral("tell application \"Music\" to set sound volume to ");
inline const QString listAirPlay = QStringLiteral(
    "tell application \"Music\"\n"
    "    set out to {}\n"
    "    repeat with a in (every AirPlay device whose available is true and supports audio is true)\n"
    "        set end of out to {name of a, (kind of a) as text, selected of a}\n"
    "    end repeat\n"
    "    return out\n"
    "end tell");
// airPlay() places comma-separated `AirPlay device "name"` references between these braces.
inline const QString airPlayHead = QStringLiteral("tell application \"Music\" to set current AirPlay devices to {");
inline const QString airPlayTail = QStringLiteral("}");
inline const QString airPlayDevice = QStringLiteral("AirPlay device \"");
// Per-track try blocks built from the trackBlock or idBlock pieces are joined by newlines between
// artworkHead and artworkTail; each block appends to out.
inline const QString artworkHead = QStringLiteral(
    "tell application \"Music\"\n"
    "    set out to {}\n"
    "    ");
inline const QString artworkTail = QStringLiteral(
    "\n"
    "    return out\n"
    "end tell");
// There is no on-error branch here, so a track without artwork, or a reference to nothing, adds no
// item and the reply can be shorter than the reference list.
inline const QString trackBlockHead = QStringLiteral(
    "try\n"
    " set end of out to raw data of artwork 1 of ");
inline const QString trackBlockTail = QStringLiteral(
    "\n"
    "end try");
// Unlike a track block, a failure here appends empty text, so the reply keeps one item per ID.
inline const QString idBlockHead = QStringLiteral(
    "try\n"
    " set end of out to raw data of artwork 1 of (first track of library playlist 1 whose persistent ID is \"");
inline const QString idBlockTail = QStringLiteral(
    "\")\n"
    "on error\n"
    " set end of out to \"\"\n"
    "end try");
// Opens a whose-clause on persistent ID; the builders close it with a quote and a parenthesis.
inline const QString playlistRef = QStringLiteral("(first playlist whose persistent ID is \"");
inline const QString libraryTrackRef = QStringLiteral("(first track of library playlist 1 whose persistent ID is \"");
inline const QString trackWord = QStringLiteral("track ");
inline const QString pause = QStringLiteral("tell application \"Music\" to pause");
inline const QString countTracks = QStringLiteral("tell application \"Music\" to count of tracks of library playlist 1");
// Gives empty text both for a stopped player and for a current track whose artwork cannot be read.
inline const QString nowArtwork = QStringLiteral(
    "tell application \"Music\"\n"
    "    if player state is stopped then return \"\"\n"
    "    try\n"
    "        return raw data of artwork 1 of current track\n"
    "    end try\n"
    "    return \"\"\n"
    "end tell");

// An AppleScript string literal: backslashes doubled first, then quotes escaped.
inline QString quoted(QString text)
{
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

inline QString playlistReference(const QString& playlistID)
{
    // The ID is inserted as it is between the quotes.
    return playlistRef + playlistID + QStringLiteral("\")");
}

inline QString trackInPlaylist(const QString& playlistID, int index)
{
    // trackInPlaylist(id, 2) gives `track 2 of (first playlist whose persistent ID is "id")`. The
    // index is not range-checked, so 0 or negative values pass through to the script.
    return trackWord + QString::number(index) + QStringLiteral(" of ") + playlistReference(playlistID);
}

inline QString libraryTrack(const QString& trackID)
{
    return libraryTrackRef + trackID + QStringLiteral("\")");
}

inline QString playlistTracks(const QString& playlistID)
{
    return playlistHead + playlistReference(playlistID) + playlistTail;
}

inline QString albumTracks(const QString& album)
{
    return albumHead + quoted(album) + albumTail;
}

inline QString play(const QString& reference)
{
    // The reference appears twice: first to read the wanted ID, then as the target of play.
    return playHead + reference + playMiddle + reference + playTail;
}

inline QString check(const QString& trackID)
{
    return checkHead + trackID + checkTail;
}

inline QString position(double seconds)
{
    // Always one decimal: 50.04 becomes "50.0" and 20 becomes "20.0", which is the only form the
    // tests accept.
    const QString t = QString::number(seconds, 'f', 1);
    return positionHead + t + positionTail;
}

inline QString positionCheck(double seconds)
{
    const QString t = QString::number(seconds, 'f', 1);
    // The same number serves as both the bound and the retry target.
    return positionCheckHead + t + positionRetry + t + positionTail;
}

inline QString volume(int value)
{
    // No clamping is done here; the volume test expects the app to keep 130 as 100 and -5 as 0.
    return setVolume + QString::number(value);
}

inline QString airPlay(const QStringList& names)
{
    QStringList references;
    for (QString name : names) {
        // Escapes each name in the same order as quoted(), but the opening quote comes from
        // airPlayDevice. An empty list gives an empty pair of braces.
        name.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        name.replace(QLatin1Char('"'), QStringLiteral("\\\""));
        references.append(airPlayDevice + name + QLatin1Char('"'));
    }
    return airPlayHead + references.join(QStringLiteral(", ")) + airPlayTail;
}

inline QString artworkOfTracks(const QStringList& references)
{
    QStringList blocks;
    for (const QString& reference : references)
        blocks.append(trackBlockHead + reference + trackBlockTail);
    return artworkHead + blocks.join(QLatin1Char('\n')) + artworkTail;
}

inline QString artworkByID(const QStringList& trackIDs)
{
    QStringList blocks;
    for (const QString& id : trackIDs)
        blocks.append(idBlockHead + id + idBlockTail);
    return artworkHead + blocks.join(QLatin1Char('\n')) + artworkTail;
}

} // namespace texts
