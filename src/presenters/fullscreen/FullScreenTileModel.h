#pragma once

#include "FullScreenDialLayout.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

// Full screen's tiles as rows keyed by station id: a tile that stays keeps its row
// (and the view its item) while its numbers change; only tiles that come or go add
// or remove rows. Its rows' order is not the dial's: the tiles stack by their z.
class FullScreenTileModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by full screen's tiles")

public:
    enum Role {
        IndexRole = Qt::UserRole + 1,
        StationIdRole,
        XRole,
        YRole,
        SideRole,
        OpacityRole,
        ZRole,
        RadiusRole,
        BorderWidthRole,
        BorderOpacityRole,
        ShadowOpacityRole,
        IsMiddleRole,
        ArtOpacityRole,
    };

    using QAbstractListModel::QAbstractListModel;

    // The tiles now, with the art overlay's opacity of each.
    void update(const QList<FullScreenDialLayout::Tile>& tiles, const QList<double>& artOpacities);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    struct Row {
        FullScreenDialLayout::Tile tile;
        double artOpacity = 0;
    };
    QList<Row> m_rows;
};
