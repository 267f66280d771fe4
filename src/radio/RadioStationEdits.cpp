/*
 * Edits the user's station selection. The list the user sees is selectedStations, in m_selectedIDs
 * order, and offsets from the station manager index into that list. Every edit writes a new
 * m_selectedIDs, saves it and then reapplies it, so the stored selection and the rebuilt lineup
 * agree.
 */
#include "Radio.h"

#include "CoversStore.h"

#include <algorithm>

namespace {

// Offsets as the station manager hands them over: each once, ascending, inside the list.
QList<int> validOffsets(QList<int> offsets, qsizetype count)
{
    std::sort(offsets.begin(), offsets.end());
    offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
    // For example, [3, 1, 3, -1, 9] with count 4 is sorted to [-1, 1, 3, 3, 9], made unique as
    // [-1, 1, 3, 9] and trimmed to [1, 3].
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

} // namespace

QList<Station> Radio::selectedStations() const
{
    const QHash<QString, QString> names = libraryNames();
    QList<Station> list;
    for (const QString& id : m_selectedIDs) {
        // A station the lineup already knows keeps its loaded state. Otherwise one is built from
        // the library name and the stored cover. Ids known to neither are left out, so offsets
        // skip them.
        if (std::optional<Station> station = stationWithID(id)) {
            list.append(std::move(*station));
        } else if (const auto name = names.constFind(id); name != names.constEnd()) {
            Station fresh;
            fresh.id = id;
            fresh.name = *name;
            fresh.customCover = CoversStore::readCover(id);
            fresh.coverStyle = CoversStore::storedCoverStyle(id);
            list.append(std::move(fresh));
        }
    }
    return list;
}

QList<Station> Radio::realStations() const
{
    // Index 0 of the lineup is the placeholder, so only the entries after it are real stations.
    return m_lineup.stations().mid(1);
}

void Radio::moveStations(const QList<int>& sources, int destination)
{
    const QStringList shown = idsOf(selectedStations());
    const QList<int> from = validOffsets(sources, shown.size());
    // A destination equal to the size means after the last entry.
    const int to = std::clamp(destination, 0, int(shown.size()));

    // The moved entries keep their order and land before the entry that stood at `to`.
    QStringList moved;
    QStringList rest;
    int insertAt = to;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (from.contains(int(i))) {
            moved.append(shown[i]);
            // Each moved entry before the target leaves `rest`, so the insert point shifts one to
            // the left. For example, [a, b, c, d] with from [0] and to 3 gives rest [b, c, d] and
            // insertAt 2, so the result is [b, c, a, d]: a lands before d, which stood at 3.
            if (i < to)
                --insertAt;
        } else {
            rest.append(shown[i]);
        }
    }
    QStringList reordered = rest.mid(0, insertAt) + moved + rest.mid(insertAt);

    // Ids the library does not know now are kept, after the shown ones.
    const QSet<QString> shownIDs(shown.cbegin(), shown.cend());
    // Ids that are not shown keep their relative order and go at the end.
    for (const QString& id : m_selectedIDs) {
        if (!shownIDs.contains(id))
            reordered.append(id);
    }
    setSelectedIDs(reordered);
    saveStations();
    applyStations();
}

void Radio::removeStations(const QList<int>& offsets)
{
    const QStringList shown = idsOf(selectedStations());
    QSet<QString> removed;
    // Offsets become ids first, so removeIf then drops every copy of each chosen id from
    // m_selectedIDs.
    for (const int offset : validOffsets(offsets, shown.size()))
        removed.insert(shown[offset]);
    QStringList ids = m_selectedIDs;
    ids.removeIf([&](const QString& id) { return removed.contains(id); });
    setSelectedIDs(ids);
    saveStations();
    applyStations();
}

void Radio::toggleStation(const QString& id)
{
    QStringList ids = m_selectedIDs;
    // removeOne drops only the first copy; an id that is absent is appended at the end.
    if (!ids.removeOne(id))
        ids.append(id);
    setSelectedIDs(ids);
    saveStations();
    applyStations();
}
