#include "Radio.h"

#include "CoversStore.h"
#include "platform/DebugLog.h"
#include "RadioDefaults.h"

#include "platform/Defaults.h"

#include <QRegularExpression>

namespace {

const QString kAlbumPrefix = QStringLiteral("album:");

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

} // namespace

bool Radio::looksLikeStation(const QString& name)
{
    // Unicode properties make \b and \d see letters and digits of every script, as
    // the pattern's ICU origin does: "CaféFM" holds no word "fm".
    static const QRegularExpression pattern(QStringLiteral(R"((?i)(radio|\bfm\b|\d{2,3}\.\d))"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return pattern.match(name).hasMatch();
}

void Radio::libraryLoaded(const MusicResult<LibraryLoad>& outcome)
{
    if (!outcome) {
        showMusicError(outcome.error());
        return;
    }
    const LibraryLoad& load = *outcome;
    // Asked at every load, not only at start: a first load that fails (Music not
    // allowed, not running) must not cost the user the first-run pick for good.
    const bool firstRun = !RadioDefaults::texts(RadioDefaults::stations).has_value();
    const QHash<QString, int> oldCounts = songCounts();

    setAllPlaylists(load.playlists);
    if (load.albums) {
        m_albumTags = load.albumTags;
        setAllAlbums(*load.albums);
        m_albumsSongCount = load.songCount;
        debugLog([&]() -> QString {
            return QStringLiteral("albums: ") + logText::integer(load.albums->size()) + QStringLiteral(" from ")
                + logText::integer(load.songCount) + QStringLiteral(" songs");
        });
    }

    restoreStations(load.playlists);
    saveStations();

    if (firstRun) {
        QStringList picked;
        for (const PlaylistInfo& playlist : load.playlists) {
            if (looksLikeStation(playlist.name))
                picked.append(playlist.id);
        }
        setSelectedIDs(picked);
        saveStations();
        if (m_selectedIDs.isEmpty() && onOpenStations)
            onOpenStations();
    }

    // Rebuild only when the dial would show other stations or other names.
    const QHash<QString, QString> names = libraryNames();
    QStringList wanted;
    for (const QString& id : availableStationIDs())
        wanted.append(id + u'|' + names.value(id));
    QStringList shown;
    for (qsizetype i = 1; i < m_lineup.stations().size(); ++i)
        shown.append(m_lineup.stations()[i].id + u'|' + m_lineup.stations()[i].name);
    if (firstRun || wanted != shown)
        applyStations();

    const QHash<QString, int> newCounts = songCounts();
    for (const QString& id : std::as_const(m_selectedIDs)) {
        const auto before = oldCounts.constFind(id);
        const auto after = newCounts.constFind(id);
        if (before != oldCounts.constEnd() && after != newCounts.constEnd() && *before != *after)
            queueStationLoad(id, MusicBridge::Priority::Low);
    }
}

void Radio::restoreStations(const QList<PlaylistInfo>& playlists)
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
        if (libraryIDs.contains(oldID) || oldID.startsWith(kAlbumPrefix))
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

void Radio::saveStations()
{
    RadioDefaults::setTexts(RadioDefaults::stations, m_selectedIDs);
    for (qsizetype i = 0; i < m_dials.size(); ++i) {
        if (m_dials[i].id == m_dialID) {
            if (m_dials[i].stations != m_selectedIDs) {
                QList<Dial> dials = m_dials;
                dials[i].stations = m_selectedIDs;
                setDials(dials);
            }
            break;
        }
    }
    saveDials();

    // Names outlive their playlists while some dial lists them, so that a playlist
    // made again under the same name is found at a later load, even after a relaunch.
    const QStringList used = idsInUse(m_selectedIDs, m_dials);
    const QSet<QString> inUse(used.cbegin(), used.cend());
    QHash<QString, QString> names
        = RadioDefaults::textMap(RadioDefaults::stationNames).value_or(QHash<QString, QString>());
    const QHash<QString, QString> library = libraryNames();
    for (auto it = library.constBegin(); it != library.constEnd(); ++it) {
        if (inUse.contains(it.key()))
            names.insert(it.key(), it.value());
    }
    names.removeIf([&](const QHash<QString, QString>::iterator& entry) { return !inUse.contains(entry.key()); });
    RadioDefaults::setTextMap(RadioDefaults::stationNames, names);
}

QStringList Radio::availableStationIDs() const
{
    const QHash<QString, QString> names = libraryNames();
    QStringList ids;
    for (const QString& id : m_selectedIDs) {
        if (names.contains(id))
            ids.append(id);
    }
    return ids;
}

void Radio::applyStations(const std::optional<QString>& focus)
{
    QSet<QString> oldIDs;
    for (const Station& station : std::as_const(m_lineup.stations())) {
        oldIDs.insert(station.id);
        if (!station.id.isEmpty())
            m_parked.insert(station.id, station);
    }

    const QHash<QString, QString> names = libraryNames();
    const QString focusID = focus ? *focus : focusedStation().id;
    const QString last = Defaults::standard().stringValue(RadioDefaults::lastStation).value_or(QString());

    QList<Station> list{Station::placeholder()};
    for (const QString& id : availableStationIDs()) {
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
            station.customCover = CoversStore::readCover(id);
            station.coverStyle = CoversStore::storedCoverStyle(id);
        }
        list.append(std::move(station));
    }
    setStations(list);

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
    m_dial.place(index);
    setFocused(index);

    // The station at the needle first: normal priority passes the other loads still waiting.
    for (qsizetype i = 1; i < m_lineup.stations().size(); ++i) {
        const Station& station = m_lineup.stations()[i];
        if (!station.durations.isEmpty() && oldIDs.contains(station.id))
            continue;
        const bool atNeedle = i == index && station.durations.isEmpty();
        queueStationLoad(station.id, atNeedle ? MusicBridge::Priority::Normal : MusicBridge::Priority::Low);
    }

    m_art.fetchMusicCovers();
    if (onStationsApplied)
        onStationsApplied();
}
