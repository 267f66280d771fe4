/*
 * Mirrors the radio's dials as list rows, each with a one-line summary. currentRows() builds the
 * wanted rows from the station list and the library's names. Whenever the dials, the current dial
 * or the library change, sync() edits the held rows toward them with removals, moves, insertions
 * and per-row changes.
 */
#include "DialListModel.h"

#include "radio/MusicCatalog.h"
#include "radio/StationList.h"

#include <QSet>

QString dialSummary(const Dial& dial, const QHash<QString, QString>& libraryNames)
{
    // Stations whose id the library does not know are left out of both the count and the names.
    QStringList names;
    for (const QString& id : dial.stations) {
        const auto found = libraryNames.constFind(id);
        if (found != libraryNames.constEnd())
            names.append(*found);
    }
    if (names.isEmpty())
        return QStringLiteral("No stations yet");
    const qsizetype n = names.size();
    const QString count = n == 1 ? QStringLiteral("1 station") : QStringLiteral("%1 stations").arg(n);
    // Five known names give "5 stations: first, second, third, …"; three give the three names with
    // no ellipsis.
    QString list = QStringList(names.mid(0, 3)).join(QStringLiteral(", "));
    if (n >= 4)
        list += QStringLiteral(", …");
    return count + QStringLiteral(": ") + list;
}

// m_rows is filled in the initializer list, which relies on m_stationList being declared, and so
// set, before it.
DialListModel::DialListModel(const StationList& stationList, QObject* parent)
    : QAbstractListModel(parent)
    , m_stationList(stationList)
    , m_rows(currentRows())
{
    for (auto changed : {&StationList::dialsChanged, &StationList::dialIDChanged})
        connect(&m_stationList, changed, this, &DialListModel::sync);
    for (auto changed : {&MusicCatalog::allPlaylistsChanged, &MusicCatalog::allAlbumsChanged})
        connect(&m_stationList.library(), changed, this, &DialListModel::sync);
}

int DialListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant DialListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row& row = m_rows.at(index.row());
    switch (role) {
    case DialIdRole:
        return row.dial.id;
    case Qt::DisplayRole:
    case NameRole:
        return row.dial.name;
    case SummaryRole:
        return row.summary;
    case CurrentRole:
        return row.current;
    default:
        return {};
    }
}

QHash<int, QByteArray> DialListModel::roleNames() const
{
    return {{DialIdRole, "dialId"}, {NameRole, "name"}, {SummaryRole, "summary"}, {CurrentRole, "current"}};
}

QList<DialListModel::Row> DialListModel::currentRows() const
{
    const QHash<QString, QString> names = m_stationList.library().names();
    QList<Row> rows;
    for (const Dial& dial : m_stationList.dials())
        rows.append({dial, dialSummary(dial, names), dial.id == m_stationList.dialID()});
    return rows;
}

int DialListModel::indexOf(const QString& id) const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).dial.id == id)
            return i;
    }
    return -1;
}

void DialListModel::sync()
{
    const QList<Row> wanted = currentRows();
    // Taken before any edit, so countChanged goes out once at the end rather than once per
    // inserted or removed row.
    const int countBefore = count();
    QSet<QString> wantedIDs;
    for (const Row& row : wanted)
        wantedIDs.insert(row.dial.id);
    // Rows whose dial is gone, from the end.
    for (int i = int(m_rows.size()) - 1; i >= 0; --i) {
        if (!wantedIDs.contains(m_rows.at(i).dial.id)) {
            beginRemoveRows({}, i, i);
            m_rows.removeAt(i);
            endRemoveRows();
        }
    }
    // Then each place in turn takes its dial: moved up from further down, or new.
    for (int i = 0; i < wanted.size(); ++i) {
        const Row& row = wanted.at(i);
        if (i < m_rows.size() && m_rows.at(i).dial.id == row.dial.id) {
            if (m_rows.at(i) != row) {
                m_rows[i] = row;
                Q_EMIT dataChanged(index(i), index(i));
            }
            continue;
        }
        // The rows before i already match wanted, so from is -1 for a dial not yet shown, above i
        // for one further down, and below i only when wanted repeats the id; -1 and below i both
        // insert a new row.
        const int from = indexOf(row.dial.id);
        if (from > i) {
            // Moving a row up, the destination i is the row it lands before: for old [A, C] and
            // wanted [C, A], C moves from 1 to 0 and A then matches at 1.
            beginMoveRows({}, from, from, {}, i);
            m_rows.move(from, i);
            endMoveRows();
            // The moved row may also carry a new name, summary or current flag, which is reported
            // after the move.
            if (m_rows.at(i) != row) {
                m_rows[i] = row;
                Q_EMIT dataChanged(index(i), index(i));
            }
        } else {
            beginInsertRows({}, i, i);
            m_rows.insert(i, row);
            endInsertRows();
        }
    }
    // Left over only when the radio holds one id twice.
    if (m_rows.size() > wanted.size()) {
        beginRemoveRows({}, int(wanted.size()), int(m_rows.size()) - 1);
        m_rows.resize(wanted.size());
        endRemoveRows();
    }
    if (count() != countBefore)
        Q_EMIT countChanged();
}
