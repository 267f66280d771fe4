// The station list: the library's loads, the dials, the stations selected on the
// current dial and their edits, the rebuild of the lineup from the selection, and
// each station's songs and mosaic artwork from Music.

#include "StationList.h"

#include "Changed.h"
#include "CoversStore.h"
#include "DialBounds.h"
#include "platform/process/DebugLog.h"
#include "RadioDefaults.h"

#include "music/MusicReply.h"
#include "music/MusicScripts.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "platform/files/Defaults.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <utility>

namespace {

const QString kAlbumIDPrefix = QStringLiteral("album:");

qsizetype dialIndex(const QList<Dial>& dials, const QString& id)
{
    for (qsizetype i = 0; i < dials.size(); ++i) {
        if (dials[i].id == id)
            return i;
    }
    return -1;
}

// The ids of every dial's stations and the selected ones, each once: the selected
// ones first, then the dials in their order. The order decides which of two vanished
// stations with the same name finds which new playlist, so it must not be left to a hash.
QStringList idsInUse(const QStringList& selected, const QList<Dial>& dials)
{
    QStringList ids;
    QSet<QString> seen;
    const auto add = [&](const QStringList& list) {
        for (const QString& id : list) {
            if (!seen.contains(id)) {
                seen.insert(id);
                ids.append(id);
            }
        }
    };
    add(selected);
    for (const Dial& dial : dials)
        add(dial.stations);
    return ids;
}

// The mosaic needs at most four pictures, and long playlists should not make the
// artwork request long: only the first songs are looked at.
constexpr int kMaxPicks = 4;
constexpr qsizetype kPickWindow = 80;

// Offsets as the station manager hands them over: each once, ascending, inside the list.
QList<int> validOffsets(QList<int> offsets, qsizetype count)
{
    std::sort(offsets.begin(), offsets.end());
    offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
    offsets.removeIf([count](int offset) { return offset < 0 || offset >= count; });
    return offsets;
}

QStringList idsOf(const QList<Station>& stations)
{
    QStringList ids;
    ids.reserve(stations.size());
    for (const Station& station : stations)
        ids.append(station.id);
    return ids;
}

// The dials with the current one's copy of the selected stations made equal to
// them; none when it is equal already or no dial is current.
std::optional<QList<Dial>> dialsListing(QList<Dial> dials, const QString& dialID, const QStringList& selected)
{
    for (Dial& dial : dials) {
        if (dial.id == dialID) {
            if (dial.stations == selected)
                return std::nullopt;
            dial.stations = selected;
            return dials;
        }
    }
    return std::nullopt;
}

} // namespace

StationList::StationList(MusicBridge& music, Lineup& lineup, Hooks hooks, QObject* parent)
    : QObject(parent)
    , m_music(music)
    , m_lineup(lineup)
    , m_hooks(std::move(hooks))
{
    DialBounds::keepStoredWithin();
    m_selectedIDs = RadioDefaults::texts(RadioDefaults::stations).value_or(QStringList());
    m_dials = loadDials();
    m_dialID = Defaults::standard().stringValue(RadioDefaults::dial).value_or(QString());
}

void StationList::setPlaylistFilter(const QString& filter)
{
    if (assignChanged(m_playlistFilter, filter))
        Q_EMIT playlistFilterChanged();
}

void StationList::setSelectedIDs(const QStringList& ids)
{
    if (assignChanged(m_selectedIDs, ids))
        Q_EMIT selectedIDsChanged();
}

void StationList::setDials(const QList<Dial>& dials)
{
    if (assignChanged(m_dials, dials))
        Q_EMIT dialsChanged();
}

void StationList::setDialID(const QString& id)
{
    if (assignChanged(m_dialID, id))
        Q_EMIT dialIDChanged();
}

void StationList::validateDial()
{
    const auto index = [this]() -> qsizetype {
        for (qsizetype i = 0; i < m_dials.size(); ++i) {
            if (m_dials[i].id == m_dialID)
                return i;
        }
        return -1;
    };
    if (index() < 0 && !m_dials.isEmpty())
        setDialID(m_dials.front().id);
    const qsizetype current = index();
    if (current < 0) {
        saveDials();
        return;
    }
    // The stored station list wins over the dial's copy of it.
    if (RadioDefaults::texts(RadioDefaults::stations)) {
        QList<Dial> dials = m_dials;
        dials[current].stations = m_selectedIDs;
        setDials(dials);
    }
    setSelectedIDs(m_dials[current].stations);
    saveDials();
}

void StationList::refreshLibrary(bool forceAlbums)
{
    const qint64 known = forceAlbums ? -1 : m_albumsSongCount;
    MusicBridge* music = &m_music;
    m_music.run(
        MusicBridge::Priority::Normal, this, [music, known] { return loadLibrary(*music, known); },
        [this, generation = m_libraryGeneration](MusicResult<LibraryLoad> outcome) {
            // Read (or partly read) from the library that was replaced since.
            if (generation == m_libraryGeneration)
                libraryLoaded(outcome);
        });
}

void StationList::libraryReplaced()
{
    ++m_libraryGeneration;
    m_saveDue = false;
    m_pickedOnDemo.reset();
    setSelectedIDs(RadioDefaults::texts(RadioDefaults::stations).value_or(QStringList()));
    setDials(loadDials());
    setDialID(Defaults::standard().stringValue(RadioDefaults::dial).value_or(QString()));
    validateDial();
    refreshLibrary(true);
}

StationList::FirstRun StationList::firstRunNow() const
{
    // A load whose save is still to come made its pick already.
    if (m_saveDue)
        return {};
    if (!RadioDefaults::texts(RadioDefaults::stations).has_value())
        return {true, false};
    if (!m_libraryIsDemo && Defaults::standard().boolValue(RadioDefaults::demoStations).value_or(false))
        return {true, true};
    return {};
}

MusicResult<LibraryLoad> loadLibrary(const MusicBridge& bridge, qint64 known)
{
    MusicResult<QList<PlaylistInfo>> playlists = bridge.loadPlaylists();
    if (!playlists)
        return playlists.error();
    LibraryLoad load;
    load.playlists = std::move(playlists).value();
    for (const PlaylistInfo& playlist : std::as_const(load.playlists)) {
        if (StationList::looksLikeStation(playlist.name))
            load.stationLike.append(playlist.id);
    }

    // The count is cheap and the album read is not: albums only when the count moved.
    const MusicResult<Descriptor> count = bridge.runScript(MusicScripts::trackCount);
    if (!count)
        return load;
    const qint64 songs = MusicReply::integerOf(*count);
    if (songs == known)
        return load;
    QHash<QString, QString> tags;
    MusicResult<QList<AlbumInfo>> albums = bridge.loadAlbums(&tags);
    if (!albums)
        return load;
    load.songCount = songs;
    load.albums = std::move(albums).value();
    load.albumTags = std::move(tags);
    return load;
}

void StationList::saveDials()
{
    Defaults& defaults = Defaults::standard();
    defaults.setData(RadioDefaults::dials, dialsJSON(m_dials));
    defaults.setString(RadioDefaults::dial, m_dialID);
}

void StationList::switchDial(const QString& id, const std::optional<QString>& station)
{
    if (id == m_dialID)
        return;
    const qsizetype index = dialIndex(m_dials, id);
    if (index < 0)
        return;
    const Dial dial = m_dials[index];

    // Chosen before anything changes: the tuned station keeps the needle when the
    // new dial holds it too.
    std::optional<QString> tuned;
    std::optional<QString> focus = station;
    if (const std::optional<QString> onAir = m_hooks.onAir()) {
        tuned = onAir;
        if (!focus)
            focus = tuned && dial.stations.contains(*tuned) ? tuned : dial.last;
    } else if (!focus) {
        focus = dial.last;
    }

    setDialID(id);
    setSelectedIDs(dial.stations);
    setPlaylistFilter(QString());
    saveStations();
    applyStations(focus.value_or(QString()));

    if (!tuned || tuned->isEmpty())
        return;
    if (m_lineup.stationWithID(*tuned))
        return;  // still on the dial: it keeps playing
    if (m_lineup.stations().size() == 1)
        m_hooks.turnOff();
    else
        m_hooks.tuneToIndex(m_lineup.focused());
}

void StationList::addDial()
{
    qsizetype n = m_dials.size() + 1;
    const auto taken = [this](const QString& name) {
        return std::any_of(m_dials.cbegin(), m_dials.cend(), [&](const Dial& dial) { return dial.name == name; });
    };
    while (taken(QStringLiteral("Dial ") + QString::number(n)))
        ++n;
    const Dial dial{newDialID(), QStringLiteral("Dial ") + QString::number(n), {}, std::nullopt};
    QList<Dial> dials = m_dials;
    dials.append(dial);
    setDials(dials);
    saveDials();
    switchDial(dial.id);
}

void StationList::renameDial(const QString& id, const QString& name)
{
    const qsizetype index = dialIndex(m_dials, id);
    if (index < 0)
        return;
    QList<Dial> dials = m_dials;
    dials[index].name = name;
    setDials(dials);
    saveDials();
}

void StationList::deleteDial(const QString& id)
{
    if (m_dials.size() < 2)
        return;
    const qsizetype index = dialIndex(m_dials, id);
    if (index < 0)
        return;
    QList<Dial> dials = m_dials;
    dials.removeAt(index);
    setDials(dials);
    if (id != m_dialID) {
        saveDials();
        return;
    }
    // Cleared first, so that the switch below never takes the first dial for the current one.
    setDialID(QString());
    const QString first = m_dials.front().id;
    switchDial(first);
}

std::optional<QString> StationList::rememberedStation() const
{
    std::optional<QString> last;
    for (const Dial& dial : m_dials) {
        if (dial.id == m_dialID) {
            last = dial.last;
            break;
        }
    }
    return last ? last : Defaults::standard().stringValue(RadioDefaults::lastStation);
}

void StationList::noteTuned(const QString& id)
{
    for (qsizetype i = 0; i < m_dials.size(); ++i) {
        if (m_dials[i].id != m_dialID)
            continue;
        if (m_dials[i].last != id) {
            QList<Dial> dials = m_dials;
            dials[i].last = id;
            setDials(dials);
            saveDials();
        }
        break;
    }
}

bool StationList::tuneToStation(const QString& id)
{
    if (!m_lineup.stationWithID(id)) {
        for (const Dial& dial : std::as_const(m_dials)) {
            if (dial.stations.contains(id)) {
                const QString dialID = dial.id;  // the switch replaces the list it lives in
                switchDial(dialID, id);
                break;
            }
        }
    }
    for (qsizetype i = 0; i < m_lineup.stations().size(); ++i) {
        if (m_lineup.stations()[i].id == id) {
            m_hooks.tuneToIndex(int(i));
            return true;
        }
    }
    return false;
}

bool StationList::looksLikeStation(const QString& name)
{
    // Unicode properties make \b and \d see letters and digits of every script, as
    // the pattern's ICU origin does: "CaféFM" holds no word "fm".
    static const QRegularExpression pattern(QStringLiteral(R"((?i)(radio|\bfm\b|\d{2,3}\.\d))"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return pattern.match(name).hasMatch();
}

void StationList::libraryLoaded(const MusicResult<LibraryLoad>& outcome)
{
    if (!outcome) {
        m_hooks.showMusicError(outcome.error());
        return;
    }
    const LibraryLoad& load = *outcome;
    debugLog([&]() -> QString {
        return QStringLiteral("library: ") + logText::integer(load.playlists.size()) + QStringLiteral(" playlists taken");
    });
    // Asked at every load, not only at start: a first load that fails (Music not
    // allowed, not running) must not cost the user the first-run pick for good.
    const FirstRun firstRunState = firstRunNow();
    bool firstRun = firstRunState.first;
    // The counts the selected stations have now, one look-up each: a station whose
    // count moves with this load is read again.
    QHash<QString, int> oldCounts;
    oldCounts.reserve(m_selectedIDs.size());
    for (const QString& id : std::as_const(m_selectedIDs)) {
        if (const std::optional<int> count = m_library.songCount(id))
            oldCounts.insert(id, *count);
    }

    m_library.setAllPlaylists(load.playlists);
    if (load.albums) {
        m_library.setAlbumTags(load.albumTags);
        m_library.setAllAlbums(*load.albums);
        m_albumsSongCount = load.songCount;
        debugLog([&]() -> QString {
            return QStringLiteral("albums: ") + logText::integer(load.albums->size()) + QStringLiteral(" from ")
                + logText::integer(load.songCount) + QStringLiteral(" songs");
        });
    }

    // The demo's stations are never looked for in the user's library, even by name.
    if (!firstRunState.afterDemo)
        restoreStations(load.playlists);
    // A library with nothing in it (a music folder that is empty, or can't be read,
    // or a drive not mounted yet) is no library to pick from: the pick, and the save
    // that would stand in for it, wait for the first load that brings music.
    const bool waitsForMusic = firstRun && m_library.allPlaylists().isEmpty() && m_library.allAlbums().isEmpty();
    if (waitsForMusic)
        firstRun = false;
    if (firstRun) {
        // Whatever the demo left (its dials, the stations on them) goes: one dial, the pick.
        if (firstRunState.afterDemo) {
            setDials({Dial{newDialID(), QStringLiteral("Main"), {}, std::nullopt}});
            setDialID(m_dials.front().id);
            Defaults::standard().remove(RadioDefaults::lastStation);
        }
        setSelectedIDs(load.stationLike);
        m_pickedOnDemo = m_libraryIsDemo;
    }
    // Saved once, with a first run's pick, in the last turn: with a thousand
    // playlists a save is long.
    if (!waitsForMusic)
        m_saveDue = true;
    if (firstRun && m_selectedIDs.isEmpty() && onOpenStations)
        onOpenStations();

    // Rebuild only when the dial would show other stations or other names.
    const QHash<QString, QString>& names = m_library.names();
    QStringList wanted;
    for (const QString& id : availableStationIDs())
        wanted.append(id + u'|' + names.value(id));
    QStringList shown;
    for (qsizetype i = 1; i < m_lineup.stations().size(); ++i)
        shown.append(m_lineup.stations()[i].id + u'|' + m_lineup.stations()[i].name);
    const bool rebuild = firstRun || wanted != shown;

    QStringList recount;
    for (const QString& id : std::as_const(m_selectedIDs)) {
        const auto before = oldCounts.constFind(id);
        if (before == oldCounts.constEnd())
            continue;
        if (const std::optional<int> after = m_library.songCount(id); after && *after != *before)
            recount.append(id);
    }

    // The dial is shown in a turn of its own, its songs asked for in the next and
    // the stations saved in the last: with a thousand stations, reading the library,
    // showing the new dial (the views follow the lineup at once), queueing its loads
    // and saving are each a stall a frame can wait out, not one that holds up several. On timers, not posted: posted work runs back to
    // back with the turn that posted it, while a timer waits until the frames and
    // the input that came meanwhile have had their turn.
    Scheduler::shared().after(0, this, [this, rebuild, recount] {
        const QSet<QString> shownBefore = rebuild ? showStations() : QSet<QString>();
        debugLog([&]() -> QString {
            return QStringLiteral("library: dial of ") + logText::integer(m_lineup.stations().size())
                + (rebuild ? QStringLiteral(" stations shown") : QStringLiteral(" stations kept"));
        });
        // The dial's songs asked for, the library told arrived (a play waiting for it
        // tunes), then the save.
        Scheduler::shared().after(0, this, [this, rebuild, recount, shownBefore] {
            if (rebuild)
                loadStations(shownBefore);
            for (const QString& id : recount)
                queueStationLoad(id, MusicBridge::Priority::Low);
            // The dial lists the pick before anyone is told the library is in: a
            // query answered before the save must find the stations on it.
            if (std::optional<QList<Dial>> dials = dialsListing(m_dials, m_dialID, m_selectedIDs))
                setDials(*dials);
            m_hasLibrary = true;
            if (m_hooks.libraryArrived)
                m_hooks.libraryArrived();
            Scheduler::shared().after(0, this, [this] {
                // An edit in between saved already.
                if (m_saveDue)
                    saveStations();
            });
        });
    });
}

void StationList::restoreStations(const QList<PlaylistInfo>& playlists)
{
    const QHash<QString, QString> stored
        = RadioDefaults::textMap(RadioDefaults::stationNames).value_or(QHash<QString, QString>());
    QSet<QString> libraryIDs;
    for (const PlaylistInfo& playlist : playlists)
        libraryIDs.insert(playlist.id);
    const QStringList ordered = idsInUse(m_selectedIDs, m_dials);
    QSet<QString> inUse(ordered.cbegin(), ordered.cend());

    Defaults& defaults = Defaults::standard();
    QHash<QString, QString> replacements;
    for (const QString& oldID : ordered) {
        if (libraryIDs.contains(oldID) || oldID.startsWith(kAlbumIDPrefix))
            continue;
        const auto name = stored.constFind(oldID);
        if (name == stored.constEnd())
            continue;
        // A playlist deleted and made again under the same name comes back with a new id.
        for (const PlaylistInfo& playlist : playlists) {
            if (playlist.name != *name || inUse.contains(playlist.id))
                continue;
            CoversStore::moveCover(oldID, playlist.id);
            if (defaults.stringValue(RadioDefaults::lastStation) == oldID)
                defaults.setString(RadioDefaults::lastStation, playlist.id);
            replacements.insert(oldID, playlist.id);
            inUse.insert(playlist.id);
            break;
        }
    }
    if (replacements.isEmpty())
        return;

    const auto replaced = [&](QStringList ids) {
        for (QString& id : ids)
            id = replacements.value(id, id);
        return ids;
    };
    setSelectedIDs(replaced(m_selectedIDs));
    QList<Dial> dials = m_dials;
    for (Dial& dial : dials) {
        dial.stations = replaced(dial.stations);
        if (dial.last)
            dial.last = replacements.value(*dial.last, *dial.last);
    }
    setDials(dials);
}

void StationList::saveStations()
{
    m_saveDue = false;
    RadioDefaults::setTexts(RadioDefaults::stations, m_selectedIDs);
    if (const std::optional<bool> demo = std::exchange(m_pickedOnDemo, std::nullopt)) {
        if (*demo)
            Defaults::standard().setBool(RadioDefaults::demoStations, true);
        else
            Defaults::standard().remove(RadioDefaults::demoStations);
    }
    if (std::optional<QList<Dial>> dials = dialsListing(m_dials, m_dialID, m_selectedIDs))
        setDials(*dials);
    saveDials();

    // Names outlive their playlists while some dial lists them, so that a playlist
    // made again under the same name is found at a later load, even after a relaunch.
    const QStringList used = idsInUse(m_selectedIDs, m_dials);
    const QSet<QString> inUse(used.cbegin(), used.cend());
    QHash<QString, QString> names
        = RadioDefaults::textMap(RadioDefaults::stationNames).value_or(QHash<QString, QString>());
    const QHash<QString, QString>& library = m_library.names();
    for (auto it = library.constBegin(); it != library.constEnd(); ++it) {
        if (inUse.contains(it.key()))
            names.insert(it.key(), it.value());
    }
    names.removeIf([&](const QHash<QString, QString>::iterator& entry) { return !inUse.contains(entry.key()); });
    RadioDefaults::setTextMap(RadioDefaults::stationNames, names);
}

QStringList StationList::availableStationIDs() const
{
    const QHash<QString, QString>& names = m_library.names();
    QStringList ids;
    for (const QString& id : m_selectedIDs) {
        if (names.contains(id))
            ids.append(id);
    }
    return ids;
}

void StationList::applyStations(const std::optional<QString>& focus)
{
    loadStations(showStations(focus));
}

QSet<QString> StationList::showStations(const std::optional<QString>& focus)
{
    QSet<QString> oldIDs;
    for (const Station& station : m_lineup.stations()) {
        oldIDs.insert(station.id);
        if (!station.id.isEmpty())
            m_parked.insert(station.id, station);
    }

    const QHash<QString, QString>& names = m_library.names();
    const QString focusID = focus ? *focus : m_lineup.focusedStation().id;
    const QString last = Defaults::standard().stringValue(RadioDefaults::lastStation).value_or(QString());

    const QStringList available = availableStationIDs();
    const CoversStore::Shelf covers;
    QList<Station> list{Station::placeholder()};
    list.reserve(available.size() + 1);
    for (const QString& id : available) {
        const auto name = names.constFind(id);
        if (name == names.constEnd())
            continue;
        const auto parked = m_parked.constFind(id);
        const bool known = parked != m_parked.constEnd();
        Station station = known ? *parked : Station();
        station.id = id;
        station.name = *name;
        // A station that comes (back) onto the dial takes its cover choices afresh:
        // they may have changed while it was away.
        if (!known || !oldIDs.contains(id)) {
            station.customCover = covers.cover(id);
            station.coverStyle = covers.style(id);
        }
        list.append(std::move(station));
    }
    m_lineup.setStations(list);

    int index = 0;
    if (m_lineup.stations().size() > 1) {
        const QString wanted = focusID.isEmpty() ? last : focusID;
        index = 1;
        if (!wanted.isEmpty()) {
            for (qsizetype i = 1; i < m_lineup.stations().size(); ++i) {
                if (m_lineup.stations()[i].id == wanted) {
                    index = int(i);
                    break;
                }
            }
        }
    }
    m_hooks.placeNeedle(index);
    m_lineup.setFocused(index);
    return oldIDs;
}

void StationList::loadStations(const QSet<QString>& shownBefore)
{
    // The station at the needle first: normal priority passes the other loads still
    // waiting, and queued before them it also comes first when the queue was idle.
    const QList<Station>& stations = m_lineup.stations();
    const int index = m_lineup.focused();
    const bool needleLoads = index > 0 && index < stations.size() && stations[index].durations.isEmpty();
    if (needleLoads)
        queueStationLoad(stations[index].id, MusicBridge::Priority::Normal);
    for (qsizetype i = 1; i < stations.size(); ++i) {
        const Station& station = stations[i];
        if ((!station.durations.isEmpty() && shownBefore.contains(station.id)) || (needleLoads && i == index))
            continue;
        queueStationLoad(station.id, MusicBridge::Priority::Low);
    }

    m_hooks.fetchMusicCovers();
    if (onStationsApplied)
        onStationsApplied();
}

QList<int> artworkPicks(const QStringList& albums)
{
    QList<int> picks;
    QSet<QString> seen;
    const qsizetype window = std::min(albums.size(), kPickWindow);
    for (qsizetype i = 0; i < window && picks.size() < kMaxPicks; ++i) {
        if (seen.contains(albums[i]))
            continue;
        seen.insert(albums[i]);
        picks.append(int(i + 1));
    }
    return picks;
}

MusicResult<StationLoad> loadStation(const MusicBridge& bridge, const StationSource& source, const QString& id)
{
    Clock& clock = Clock::shared();
    const double start = clock.monotonic();
    MusicResult<PlaylistDetails> details = bridge.stationDetails(source);
    if (!details)
        return details.error();
    StationLoad load;
    load.details = std::move(details).value();
    debugLog([&]() -> QString {
        return QStringLiteral("details ") + id + QStringLiteral(": ") + logText::integer(load.details.names.size())
            + QStringLiteral(" songs in ") + logText::fixed1(clock.monotonic() - start) + QStringLiteral("s");
    });

    load.picks = artworkPicks(load.details.albums);
    const double start2 = clock.monotonic();
    QList<MusicBridge::ArtworkTrack> tracks;
    for (const int pick : std::as_const(load.picks)) {
        const qsizetype at = pick - 1;
        tracks.append({pick, at < load.details.trackIDs.size() ? std::optional<QString>(load.details.trackIDs[at])
                                                                : std::nullopt});
    }
    load.artworks = bridge.trackArtworkBytes(source, tracks).valueOr(QList<QByteArray>());
    debugLog([&]() -> QString {
        return QStringLiteral("artworks ") + id + QStringLiteral(": ") + logText::integer(load.artworks.size())
            + u'/' + logText::integer(load.picks.size()) + QStringLiteral(" in ")
            + logText::fixed1(clock.monotonic() - start2) + QStringLiteral("s");
    });
    return load;
}

bool StationList::queueStationLoad(const QString& id, MusicBridge::Priority priority)
{
    if (priority == MusicBridge::Priority::Low) {
        m_waitingLoads.push_back(id);
        startWaitingLoads();
        return true;
    }
    const std::optional<StationSource> source = m_library.sourceOf(id);
    if (!source)
        return false;
    MusicBridge* music = &m_music;
    m_music.run(
        priority, this, [music, source = *source, id] { return loadStation(*music, source, id); },
        [this, id](MusicResult<StationLoad> outcome) { stationLoaded(outcome, id, false); });
    return true;
}

void StationList::startWaitingLoads()
{
    while (m_loadsOut < loadsAhead && !m_waitingLoads.empty()) {
        const QString id = m_waitingLoads.front();
        m_waitingLoads.pop_front();
        // Its source as the library has it now, not when it was queued.
        const std::optional<StationSource> source = m_library.sourceOf(id);
        if (!source)
            continue;
        ++m_loadsOut;
        MusicBridge* music = &m_music;
        m_music.run(
            MusicBridge::Priority::Low, this, [music, source = *source, id] { return loadStation(*music, source, id); },
            [this, id](MusicResult<StationLoad> outcome) { stationLoaded(outcome, id, true); });
    }
}

void StationList::loadEnded(bool counted)
{
    if (!counted)
        return;
    --m_loadsOut;
    startWaitingLoads();
}

void StationList::stationLoaded(const MusicResult<StationLoad>& outcome, const QString& id, bool counted)
{
    if (!outcome) {
        m_hooks.songsArrived(id);
        loadEnded(counted);
        return;
    }
    // Applied with the other loads that arrive in this turn, found by id then: the
    // list may have been rebuilt since the load was queued, and a station that left
    // it keeps what it had in `m_parked`. One change per station, so that no
    // observer sees a station with half its lists new.
    const StationLoad& load = *outcome;
    const PlaylistDetails details = load.details;
    m_lineup.changeSoon(
        id,
        [details](Station& station) {
            station.trackNames = details.names;
            station.trackIDs = details.trackIDs;
            station.artists = details.artists;
            station.durations = details.durations;
        },
        [this, id, load, counted](bool found) {
            if (found) {
                m_hooks.composeMosaic(id, load.artworks);
                if (m_lineup.focusedStation().id == id)
                    m_hooks.updatePreview();
                if (load.artworks.size() < load.picks.size())
                    m_hooks.completeMosaic(id, load.picks, load.artworks, load.details);
            }
            m_hooks.songsArrived(id);
            loadEnded(counted);
        });
}

QList<Station> StationList::selectedStations() const
{
    const QHash<QString, QString>& names = m_library.names();
    const CoversStore::Shelf covers;
    // One look-up table, not a search of the lineup for each: a dial may hold a thousand.
    const QHash<QString, qsizetype> shown = m_lineup.indexesByID();
    QList<Station> list;
    list.reserve(m_selectedIDs.size());
    for (const QString& id : m_selectedIDs) {
        if (const qsizetype at = shown.value(id, -1); at >= 0) {
            list.append(m_lineup.stations().at(at));
        } else if (const auto name = names.constFind(id); name != names.constEnd()) {
            Station fresh;
            fresh.id = id;
            fresh.name = *name;
            fresh.customCover = covers.cover(id);
            fresh.coverStyle = covers.style(id);
            list.append(std::move(fresh));
        }
    }
    return list;
}

QList<Station> StationList::realStations() const
{
    return m_lineup.stations().mid(1);
}

void StationList::moveStations(const QList<int>& sources, int destination)
{
    const QStringList shown = idsOf(selectedStations());
    const QList<int> from = validOffsets(sources, shown.size());
    const int to = std::clamp(destination, 0, int(shown.size()));

    // The moved entries keep their order and land before the entry that stood at `to`.
    QStringList moved;
    QStringList rest;
    int insertAt = to;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (from.contains(int(i))) {
            moved.append(shown[i]);
            if (i < to)
                --insertAt;
        } else {
            rest.append(shown[i]);
        }
    }
    QStringList reordered = rest.mid(0, insertAt) + moved + rest.mid(insertAt);

    // Ids the library does not know now are kept, after the shown ones.
    const QSet<QString> shownIDs(shown.cbegin(), shown.cend());
    for (const QString& id : m_selectedIDs) {
        if (!shownIDs.contains(id))
            reordered.append(id);
    }
    setSelectedIDs(reordered);
    saveStations();
    applyStations();
}

void StationList::removeStations(const QList<int>& offsets)
{
    const QStringList shown = idsOf(selectedStations());
    QSet<QString> removed;
    for (const int offset : validOffsets(offsets, shown.size()))
        removed.insert(shown[offset]);
    QStringList ids = m_selectedIDs;
    ids.removeIf([&](const QString& id) { return removed.contains(id); });
    setSelectedIDs(ids);
    saveStations();
    applyStations();
}

void StationList::toggleStation(const QString& id)
{
    QStringList ids = m_selectedIDs;
    if (!ids.removeOne(id))
        ids.append(id);
    setSelectedIDs(ids);
    saveStations();
    applyStations();
}
