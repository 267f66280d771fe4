#pragma once

#include <QAbstractListModel>
#include <QImage>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "radio/CompressedCover.h"
#include "radio/StationMosaic.h"

class Appearance;
class Lineup;
class StationList;

// The stations section of the Stations page as list rows: row 0 is the section's
// title, then one row per station of the current dial in the radio's order. The
// title row takes part in no move and no delete. Rows follow the radio: changed
// stations in the same order change their rows in place, anything else resets.
// The rows also carry what the user does to them before it reaches the radio:
// which are selected (by station, so a selection survives a reorder and loses a
// station that goes) and where a dragged row would land. A row's thumbnail is made
// when its role is read, from the mosaic's shared pieces, and only the last ones
// read are kept: a thousand rows no view shows cost no pictures. A thumbnail still
// being decoded (DecodedCovers) reads as none, and its row changes when it arrives.
class StationListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the Stations page")
    Q_PROPERTY(int stationCount READ stationCount NOTIFY stationCountChanged)
    // The list row a dragged row would land before (stationCount + 1: after the
    // last); -1 while nothing is dragged.
    Q_PROPERTY(int dropBefore READ dropBefore NOTIFY dropBeforeChanged)

public:
    enum Role {
        TitleRole = Qt::UserRole + 1, // true on row 0
        StationIdRole,
        NameRole,
        DetailsRole,
        AlbumRole,     // an album station: the details line shows the album symbol
        InitialsRole,  // the thumbnail's placeholder text
        ThumbnailRole, // the picture by the cover style in effect; null: the placeholder. Made when read
        SelectedRole,
        DropAboveRole, // a dragged row would land just above this one
        DropBelowRole, // ... just below this one, the last
    };

    StationListModel(const Lineup& lineup, const StationList& stationList, Appearance& appearance,
                     QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int stationCount() const { return int(m_rows.size()); }

    struct Row {
        QString id;
        QString name;
        QString details;
        bool album = false;
        QString initials;
        // What the thumbnail is made of: the Music or custom cover in effect, else the mosaic.
        StationMosaic mosaic;
        CompressedCover ownCover;
        bool operator==(const Row&) const = default;
        bool sameThumbnail(const Row& other) const { return mosaic == other.mosaic && ownCover == other.ownCover; }
    };
    const QList<Row>& rows() const { return m_rows; }
    const QString& title() const { return m_title; }

    // A click on a list row: it alone is selected, or with `toggle` (Ctrl) it joins
    // or leaves the selection. The title row is never selected.
    Q_INVOKABLE void select(int row, bool toggle);
    void clearSelection();
    // The selected list rows, in order.
    QList<int> selectedRows() const;

    // The stations whose thumbnails are kept, the last read first.
    QStringList thumbnailsKept() const;
    // How many thumbnails are kept: a few screens of rows.
    static constexpr int thumbnailsKeptAtMost = 64;

    int dropBefore() const { return m_dropBefore; }
    // A dragged row is over list row `row`, `fraction` of the way down it: it would
    // land before that row, or after it in its lower half; over the title, before
    // the first station. Outside every row (-1) nothing changes.
    void dragOver(int row, double fraction);
    // The drag ended or was given up: no row shows where it would land.
    void endDrag();

Q_SIGNALS:
    void stationCountChanged();
    void dropBeforeChanged();

private:
    // The rows as the radio stands; `before` lends what it can of the rows shown.
    QList<Row> currentRows(const QList<Row>& before) const;
    QImage thumbnail(const Row& row) const;
    // Forgets the thumbnails of stations gone or whose picture changed.
    void dropThumbnails(const QList<Row>& before);
    void sync();
    void setDropBefore(int row);
    // Tells the views of the rows whose selection or drop line may have changed.
    void rowsChanged(int from, int to, const QList<int>& roles);

    const Lineup& m_lineup;
    const StationList& m_stationList;
    Appearance& m_appearance;
    QString m_title;
    QList<Row> m_rows;
    QStringList m_selected;  // station ids
    // The thumbnails read lately by station id, the last read first.
    mutable QList<std::pair<QString, QImage>> m_thumbnails;
    // Rows whose thumbnail was read while it was being decoded, by station.
    mutable QSet<QString> m_thumbnailsAwaited;
    int m_dropBefore = -1;
};
