#include "Lineup.h"

#include "platform/process/DebugLog.h"
#include "RadioDefaults.h"

#include "platform/time/Clock.h"
#include "platform/files/Defaults.h"
#include "platform/time/Scheduler.h"

#include <QHash>

#include <utility>

Lineup::Lineup(QObject* parent)
    : QObject(parent)
    , m_stations{Station::placeholder()}
    , m_shuffle(Defaults::standard().boolValue(RadioDefaults::shuffleStations).value_or(false))
{
}

void Lineup::setStations(const QList<Station>& stations)
{
    m_stations = stations;
    Q_EMIT stationsChanged();
    Q_EMIT focusedStationChanged();
}

void Lineup::changeStation(qsizetype index, const std::function<void(Station&)>& change)
{
    if (index < 0 || index >= m_stations.size())
        return;
    change(m_stations[index]);
    Q_EMIT stationsChanged();
    Q_EMIT focusedStationChanged();
}

void Lineup::changeSoon(const QString& id, std::function<void(Station&)> change,
                        std::function<void(bool found)> then)
{
    if (m_soon.isEmpty())
        Scheduler::shared().post(this, [this] { applySoonChanges(); });
    m_soon.append(SoonChange{id, std::move(change), std::move(then)});
}

void Lineup::applySoonChanges()
{
    // A batch at a time, so that a library of many stations arriving at once keeps
    // each turn of the main loop short; the rest follows on a later turn, on a timer:
    // posted, it would run straight after this one, before any frame.
    QList<SoonChange> soon;
    if (m_soon.size() <= soonBatch) {
        soon = std::exchange(m_soon, {});
    } else {
        soon = m_soon.first(soonBatch);
        m_soon.remove(0, soonBatch);
        Scheduler::shared().after(0, this, [this] { applySoonChanges(); });
    }
    // A large batch looks the stations up once, in a table; a few changes (a library's
    // artwork arrives a station or two a turn) look each up in the list, not making a
    // table of a thousand stations a turn.
    const bool tabled = soon.size() > soonLookedUpInTurn;
    const QHash<QString, qsizetype> indexes = tabled ? indexesByID() : QHash<QString, qsizetype>();
    QList<bool> found;
    found.reserve(soon.size());
    bool changed = false;
    for (const SoonChange& entry : soon) {
        const qsizetype index = tabled ? indexes.value(entry.id, -1) : stationIndex(entry.id);
        found.append(index >= 0);
        if (index >= 0 && entry.change) {
            entry.change(m_stations[index]);
            changed = true;
        }
    }
    if (changed) {
        Q_EMIT stationsChanged();
        Q_EMIT focusedStationChanged();
    }
    for (qsizetype i = 0; i < soon.size(); ++i) {
        if (soon[i].then)
            soon[i].then(found[i]);
    }
}

void Lineup::picturesArrived()
{
    Q_EMIT stationsChanged();
}

void Lineup::setFocused(int focused)
{
    if (m_focused == focused)
        return;
    m_focused = focused;
    Q_EMIT focusedChanged();
    Q_EMIT focusedStationChanged();
}

const Station& Lineup::focusedStation() const
{
    if (m_focused >= 0 && m_focused < m_stations.size())
        return m_stations[m_focused];
    if (m_stations.isEmpty()) {
        // A list given without its placeholder still reads as the radio off.
        static const Station placeholder = Station::placeholder();
        return placeholder;
    }
    return m_stations.front();
}

std::optional<Station> Lineup::stationWithID(const QString& id) const
{
    for (const Station& station : m_stations) {
        if (station.id == id)
            return station;
    }
    return std::nullopt;
}

QHash<QString, qsizetype> Lineup::indexesByID() const
{
    QHash<QString, qsizetype> indexes;
    indexes.reserve(m_stations.size());
    for (qsizetype i = m_stations.size() - 1; i >= 0; --i)
        indexes.insert(m_stations[i].id, i);  // the first station with an id wins
    return indexes;
}

qsizetype Lineup::stationIndex(const QString& id) const
{
    for (qsizetype i = 0; i < m_stations.size(); ++i) {
        if (m_stations[i].id == id)
            return i;
    }
    return -1;
}

void Lineup::setShuffle(bool on)
{
    if (on == m_shuffle)
        return;
    // One moment throughout, so every station keeps exactly the song and second it has now.
    const EpochSeconds now = Clock::shared().now();
    struct Note {
        qsizetype index;
        int track;
        double offset;
    };
    QList<Note> notes;
    for (qsizetype i = 0; i < m_stations.size(); ++i) {
        const Station& station = m_stations[i];
        if (const std::optional<Station::Position> p = station.clockPosition(station.stationTime(now)))
            notes.append(Note{i, station.playOrder(p->cycle).at(p->slot), p->offset});
    }

    Defaults::standard().setBool(RadioDefaults::shuffleStations, on);
    m_shuffle = on;
    Q_EMIT shuffleChanged();
    for (const Note& note : notes)
        changeStation(note.index, [&](Station& station) { station.reanchor(note.track, note.offset, now); });

    debugLog([&]() -> QString { return QStringLiteral("shuffle ") + (on ? QStringLiteral("on") : QStringLiteral("off")); });
}
