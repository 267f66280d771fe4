/*
 * Reconciles the rows with a new tile list in three passes: rows whose station id is no longer
 * wanted are removed, surviving rows take their tile's new numbers in place under one dataChanged,
 * and tiles without a row are appended in list order. data maps each role to one tile field,
 * except the art opacity, which the row keeps beside the tile.
 */
#include "FullScreenTileModel.h"

#include <QHash>

void FullScreenTileModel::update(const QList<FullScreenDialLayout::Tile>& tiles, const QList<double>& artOpacities)
{
    QHash<QString, int> wanted;
    // insert replaces an earlier value, so for a duplicated id the last index wins.
    for (int i = 0; i < tiles.size(); ++i)
        wanted.insert(tiles[i].id, i);
    // Removing from the bottom up keeps the indices still to be checked valid.
    for (int row = int(m_rows.size()) - 1; row >= 0; --row) {
        if (wanted.contains(m_rows[row].tile.id))
            continue;
        beginRemoveRows({}, row, row);
        m_rows.removeAt(row);
        endRemoveRows();
    }
    QHash<QString, int> kept;
    for (int row = 0; row < m_rows.size(); ++row) {
        const int i = wanted.value(m_rows[row].tile.id);
        // QList::value gives 0 when artOpacities is shorter than tiles.
        m_rows[row] = {tiles[i], artOpacities.value(i)};
        kept.insert(m_rows[row].tile.id, row);
    }
    // One signal spans every row, changed or not; with no rows the range would be invalid, so it
    // is skipped.
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1));
    for (int i = 0; i < tiles.size(); ++i) {
        // A station listed twice has one tile.
        if (kept.contains(tiles[i].id))
            continue;
        const int row = int(m_rows.size());
        beginInsertRows({}, row, row);
        m_rows.append({tiles[i], artOpacities.value(i)});
        endInsertRows();
        kept.insert(tiles[i].id, row);
    }
}

int FullScreenTileModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: only the invalid root index has rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant FullScreenTileModel::data(const QModelIndex& index, int role) const
{
    // Indices from an older row count can reach past the list; they answer nothing.
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const FullScreenDialLayout::Tile& tile = m_rows[index.row()].tile;
    switch (role) {
    case IndexRole:
        return tile.index;
    case StationIdRole:
        return tile.id;
    case XRole:
        return tile.centre.x();
    case YRole:
        return tile.centre.y();
    case SideRole:
        return tile.side;
    case OpacityRole:
        return tile.opacity;
    case ZRole:
        return tile.z;
    case RadiusRole:
        return tile.cornerRadius;
    case BorderWidthRole:
        return tile.borderWidth;
    case BorderOpacityRole:
        return tile.borderOpacity;
    case ShadowOpacityRole:
        return tile.shadowOpacity;
    case IsMiddleRole:
        return tile.isMiddle;
    case ArtOpacityRole:
        return m_rows[index.row()].artOpacity;
    default:
        return {};
    }
}

QHash<int, QByteArray> FullScreenTileModel::roleNames() const
{
    return {
        {IndexRole, "stationIndex"},
        {StationIdRole, "stationId"},
        {XRole, "centreX"},
        {YRole, "centreY"},
        {SideRole, "side"},
        {OpacityRole, "tileOpacity"},
        {ZRole, "stacking"},
        {RadiusRole, "radius"},
        {BorderWidthRole, "borderWidth"},
        {BorderOpacityRole, "borderOpacity"},
        {ShadowOpacityRole, "shadowOpacity"},
        {IsMiddleRole, "isMiddle"},
        {ArtOpacityRole, "artOpacity"},
    };
}
