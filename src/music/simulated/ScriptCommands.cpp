/*
 * Carries out parsed Music scripts against an indexed library and a simulated player. compile
 * parses the text and turns a syntax error into a ScriptErrorInfo carrying AppleScript's syntax
 * error number. run dispatches the command with std::visit to the matching operator() of
 * Execution, which reads tracks and playlists through IndexedLibrary and acts on SimulatedPlayer.
 * Each operator returns a Fallible: either a Descriptor reply shaped like Music's reply to that
 * script, or an AppleError with Music's message and number. run then calls announce on the player
 * and wraps the result in a ScriptOutcome.
 */
#include "ScriptCommands.h"

#include "MusicFolder.h"


#include <algorithm>
#include <numeric>

using namespace MusicScript;

namespace {

using Place = IndexedLibrary::Place;

// AppleScript's error numbers for what can go wrong in a script.
constexpr int errCantGet = -1728;
constexpr int errSyntax = -2741;
constexpr int errCantSet = -10006;

struct AppleError {
    QString message;
    int number = 0;
};

// Prefixes the text as Music does, for example "Music got an error: Can’t get playlist whose
// persistent ID is …".
AppleError musicError(int number, const QString& what)
{
    return AppleError{QStringLiteral("Music got an error: %1").arg(what), number};
}

// A value, or the AppleScript error that stopped it.
template <typename T>
class Fallible {
public:
    // Both constructors are implicit, so a function returning Fallible can return either a plain
    // value or a musicError result directly.
    Fallible(T value)
        : m_value(std::move(value))
    {
    }
    Fallible(AppleError error)
        : m_value(std::move(error))
    {
    }
    // value() and error() use std::get, which throws std::bad_variant_access on the wrong
    // alternative, so ok() must be checked first.
    bool ok() const { return std::holds_alternative<T>(m_value); }
    const T& value() const { return std::get<T>(m_value); }
    const AppleError& error() const { return std::get<AppleError>(m_value); }

private:
    std::variant<T, AppleError> m_value;
};

// Wraps the text in straight double quotes for error messages and escapes nothing inside it.
QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Builds one column of a reply: for each index in tracks, in that order, the property of that
// entry of all, gathered into a list. Columns placed side by side form the parallel lists that a
// "property of every track" clause returns. An empty index list gives an empty list.
template <typename Property>
Descriptor column(const QList<int>& tracks, const QList<MusicTrack>& all, Property property)
{
    QList<Descriptor> out;
    out.reserve(tracks.size());
    for (int index : tracks)
        out.append(property(all[index]));
    return Descriptor::list(out);
}

Descriptor name(const MusicTrack& t) { return Descriptor::text(t.name); }
Descriptor artist(const MusicTrack& t) { return Descriptor::text(t.artist); }
Descriptor album(const MusicTrack& t) { return Descriptor::text(t.album); }
Descriptor albumArtist(const MusicTrack& t) { return Descriptor::text(t.albumArtist); }
Descriptor compilation(const MusicTrack& t) { return Descriptor::boolean(t.compilation); }
Descriptor persistentID(const MusicTrack& t) { return Descriptor::text(t.id); }
Descriptor duration(const MusicTrack& t) { return Descriptor::real(t.duration); }
Descriptor enabled(const MusicTrack& t) { return Descriptor::boolean(t.enabled); }
// Sends the status's four-character enumeration code, not its name.
Descriptor cloudStatus(const MusicTrack& t) { return Descriptor::enumeration(musicCloudStatusCode(t.cloudStatus)); }
Descriptor discNumber(const MusicTrack& t) { return Descriptor::integer(t.disc); }
Descriptor trackNumber(const MusicTrack& t) { return Descriptor::integer(t.number); }

// Starting is reported as paused. Stopped, and any value outside the listed cases, falls through
// to stopped.
QString playerStateText(SimulatedPlayer::State state)
{
    switch (state) {
    case SimulatedPlayer::State::Playing: return QStringLiteral("playing");
    case SimulatedPlayer::State::Starting:
    case SimulatedPlayer::State::Paused: return QStringLiteral("paused");
    case SimulatedPlayer::State::Stopped: break;
    }
    return QStringLiteral("stopped");
}

// Carries out one command.
class Execution {
public:
    // Holds references only and lives for a single run call.
    Execution(const IndexedLibrary& library, SimulatedPlayer& player)
        : library(library)
        , player(player)
    {
    }

    Fallible<int> findPlaylist(const QString& id) const
    {
        if (const std::optional<int> playlist = library.findPlaylist(id))
            return *playlist;
        return musicError(errCantGet, QStringLiteral("Can’t get playlist whose persistent ID is %1.").arg(quoted(id)));
    }

    // A library reference looks the track up by id. A playlist reference first finds the playlist,
    // so an unknown playlist gives the playlist error; only then is the position looked up, and
    // its error names the playlist by name.
    Fallible<Place> resolve(const TrackReference& reference) const
    {
        if (reference.kind == TrackReference::Kind::LibraryID) {
            if (const std::optional<Place> place = library.libraryTrack(reference.id))
                return *place;
            return musicError(errCantGet, QStringLiteral("Can’t get track of library playlist 1 whose persistent "
                                                         "ID is %1.")
                                              .arg(quoted(reference.id)));
        }
        const Fallible<int> playlist = findPlaylist(reference.id);
        if (!playlist.ok())
            return playlist.error();
        if (const std::optional<Place> place = library.playlistTrack(playlist.value(), reference.index))
            return *place;
        return musicError(errCantGet, QStringLiteral("Can’t get track %1 of playlist %2.")
                                          .arg(reference.index)
                                          .arg(quoted(library.library().playlists[playlist.value()].name)));
    }

    // Returns the indices 0 through size - 1, that is, every library track in library order.
    QList<int> everyLibraryTrack() const
    {
        QList<int> all(library.library().tracks.size());
        std::iota(all.begin(), all.end(), 0);
        return all;
    }

    Fallible<Descriptor> operator()(const ListPlaylists&) const
    {
        const QList<MusicPlaylist>& playlists = library.library().playlists;
        QList<Descriptor> out;
        out.reserve(playlists.size());
        for (int p = 0; p < playlists.size(); ++p) {
            // The count comes from the indexed playlist's track list and is narrowed to 32 bits
            // for the integer descriptor.
            out.append(Descriptor::list({Descriptor::text(playlists[p].id), Descriptor::text(playlists[p].name),
                                         Descriptor::integer(qint32(library.playlistTracks(p).size()))}));
        }
        return Descriptor::list(out);
    }

    // Returns five columns in the order the script asks for them: album, album artist, artist,
    // compilation, persistent ID.
    Fallible<Descriptor> operator()(const ReadLibraryAlbums&) const
    {
        const QList<int> all = everyLibraryTrack();
        const auto& t = library.library().tracks;
        return Descriptor::list({column(all, t, album), column(all, t, albumArtist), column(all, t, artist),
                                 column(all, t, compilation), column(all, t, persistentID)});
    }

    Fallible<Descriptor> operator()(const ReadPlaylistTracks& read) const
    {
        const Fallible<int> playlist = findPlaylist(read.playlistID);
        if (!playlist.ok())
            return playlist.error();
        const QList<int>& tracks = library.playlistTracks(playlist.value());
        const auto& t = library.library().tracks;
        return Descriptor::list({column(tracks, t, name), column(tracks, t, artist), column(tracks, t, duration),
                                 column(tracks, t, album), column(tracks, t, enabled), column(tracks, t, cloudStatus),
                                 column(tracks, t, persistentID)});
    }

    // An album name that matches no track gives eleven empty lists, not an error; matches keep
    // library order.
    Fallible<Descriptor> operator()(const ReadAlbumTracks& read) const
    {
        const auto& t = library.library().tracks;
        QList<int> tracks;
        for (int i = 0; i < t.size(); ++i) {
            // Music compares texts in a whose clause ignoring case.
            if (t[i].album.compare(read.album, Qt::CaseInsensitive) == 0)
                tracks.append(i);
        }
        return Descriptor::list({column(tracks, t, name), column(tracks, t, artist), column(tracks, t, duration),
                                 column(tracks, t, album), column(tracks, t, enabled), column(tracks, t, cloudStatus),
                                 column(tracks, t, persistentID), column(tracks, t, albumArtist),
                                 column(tracks, t, compilation), column(tracks, t, discNumber),
                                 column(tracks, t, trackNumber)});
    }

    Fallible<Descriptor> operator()(const GetVolume&) const { return Descriptor::integer(player.volume()); }

    Fallible<Descriptor> operator()(const SetVolume& set) const
    {
        // Out-of-range volumes are clamped rather than refused: 150 sets 100, and -5 sets 0.
        player.setVolume(int(std::clamp<qint64>(set.volume, 0, 100)));
        return Descriptor();
    }

    Fallible<Descriptor> operator()(const ReadPlayerSnapshot&) const
    {
        const SimulatedPlayer::Now now = player.now();
        // A player with no current track answers like the script's stopped branch: {0, 0, "", ""}.
        if (!now.track)
            return Descriptor::list({Descriptor::integer(0), Descriptor::integer(0), Descriptor::text(QString()),
                                     Descriptor::text(QString())});
        return Descriptor::list({Descriptor::integer(now.index), Descriptor::real(now.position),
                                 Descriptor::text(now.track->name), Descriptor::text(now.track->id)});
    }

    Fallible<Descriptor> operator()(const ReadNowPlaying&) const
    {
        const SimulatedPlayer::Now now = player.now();
        const QString playerState = playerStateText(now.state);
        if (!now.track)
            return Descriptor::list(
                {Descriptor::text(QString()), Descriptor::text(QString()), Descriptor::text(playerState)});
        return Descriptor::list(
            {Descriptor::text(now.track->name), Descriptor::text(now.track->artist), Descriptor::text(playerState)});
    }

    Fallible<Descriptor> operator()(const PlayTrack& play) const
    {
        // The script turns shuffle and repeat off first, whether or not the track is found.
        player.setShuffleEnabled(false);
        player.setSongRepeat(SimulatedPlayer::SongRepeat::Off);
        // want is resolved before play is, so if either one fails nothing plays. The reply is the
        // stored id of want's track, not the text written in the script.
        const Fallible<Place> want = resolve(play.want);
        if (!want.ok())
            return want.error();
        const Fallible<Place> target = resolve(play.play);
        if (!target.ok())
            return target.error();
        player.play(target.value());
        return Descriptor::text(library.trackAt(want.value()).id);
    }

    Fallible<Descriptor> operator()(const CheckPlaying& check) const
    {
        // The whole test sits in a try block: nothing here can fail, a stopped player reads false.
        const SimulatedPlayer::Now now = player.now();
        // Ids in a script may use either letter case, so they are compared ignoring case.
        return Descriptor::boolean(now.state == SimulatedPlayer::State::Playing
                                   && now.track->id.compare(check.trackID, Qt::CaseInsensitive) == 0);
    }

    Fallible<Descriptor> operator()(const SetPosition& set) const
    {
        player.setPosition(set.seconds);
        return Descriptor();
    }

    Fallible<Descriptor> operator()(const CheckPosition& check) const
    {
        // Mirrors the script's test, which is the position being below the threshold minus 2.
        // Example: a threshold of 120.0 passes 118.0 as the bound, with 120.0 as the retry
        // position.
        player.setPositionIfBelow(check.threshold - 2, check.retry);
        return Descriptor();
    }

    Fallible<Descriptor> operator()(const ListAirPlayDevices&) const
    {
        QList<Descriptor> out;
        // Keeps only the devices the script's whose clause selects: those that are available and
        // support audio.
        for (const MusicAirPlayDevice& device : player.airPlayDevices()) {
            if (device.available && device.supportsAudio)
                out.append(Descriptor::list({Descriptor::text(device.name), Descriptor::text(device.kind),
                                             Descriptor::boolean(device.selected)}));
        }
        return Descriptor::list(out);
    }

    Fallible<Descriptor> operator()(const SetAirPlayDevices& set) const
    {
        using Reason = SimulatedPlayer::AirPlayRefusal::Reason;
        const std::optional<SimulatedPlayer::AirPlayRefusal> refused = player.selectAirPlayDevices(set.names);
        if (!refused)
            return Descriptor();
        // An unknown name is reported as a failed get; any other refusal is reported as a failed
        // set, naming the device.
        if (refused->reason == Reason::Unknown)
            return musicError(errCantGet, QStringLiteral("Can’t get AirPlay device %1.").arg(quoted(refused->name)));
        return musicError(errCantSet, QStringLiteral("Can’t set current AirPlay devices: AirPlay device %1 is "
                                                     "not available.")
                                          .arg(quoted(refused->name)));
    }

    Fallible<Descriptor> operator()(const ReadArtwork& read) const
    {
        QList<Descriptor> out;
        for (const ArtworkBlock& block : read.blocks) {
            // A reference that cannot be resolved is treated like missing artwork. Either way, the
            // block appends the empty text only if it has an on error branch, and appends nothing
            // otherwise, so the reply can hold fewer items than there are blocks.
            const Fallible<Place> place = resolve(block.track);
            const QByteArray artwork = place.ok() ? musicTrackArtwork(library.trackAt(place.value())) : QByteArray();
            if (!artwork.isEmpty())
                out.append(Descriptor::data(artwork));
            else if (block.emptyOnError)
                out.append(Descriptor::text(QString()));
        }
        return Descriptor::list(out);
    }

    Fallible<Descriptor> operator()(const Pause&) const
    {
        player.pause();
        return Descriptor();
    }

    Fallible<Descriptor> operator()(const CountLibraryTracks&) const
    {
        return Descriptor::integer(qint32(library.library().tracks.size()));
    }

    Fallible<Descriptor> operator()(const ReadCurrentArtwork&) const
    {
        const SimulatedPlayer::Now now = player.now();
        const QByteArray artwork = now.track ? musicTrackArtwork(*now.track) : QByteArray();
        // Having no current track and having no artwork both give the empty text, as the script's
        // two return "" lines do.
        if (artwork.isEmpty())
            return Descriptor::text(QString());
        return Descriptor::data(artwork);
    }

private:
    const IndexedLibrary& library;
    SimulatedPlayer& player;
};

} // namespace

ScriptCommands::ScriptCommands(const IndexedLibrary& library, SimulatedPlayer& player)
    : m_library(library)
    , m_player(player)
{
}

std::variant<Command, ScriptErrorInfo> ScriptCommands::compile(const QString& source)
{
    Parsed parsed = parse(source);
    if (const auto* error = std::get_if<SyntaxError>(&parsed))
        return ScriptErrorInfo{error->message(), errSyntax};
    return std::get<Command>(std::move(parsed));
}

ScriptOutcome ScriptCommands::run(const Command& command)
{
    const Fallible<Descriptor> result = std::visit(Execution(m_library, m_player), command);
    // announce runs after every command, including one that failed.
    m_player.announce();
    if (!result.ok())
        return ScriptOutcome{Descriptor(), ScriptErrorInfo{result.error().message, result.error().number}};
    return ScriptOutcome{result.value(), std::nullopt};
}
