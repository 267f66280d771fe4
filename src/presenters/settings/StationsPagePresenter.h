#pragma once

#include "AddListModel.h"
#include "StationListModel.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class AlbumArt;
class Appearance;
class Lineup;
class StationArt;
class StationList;

// The Stations page: the default cover style, the shuffle switch and the current
// dial's stations, reordered by dragging and removed by the minus button or the
// delete keys; below them the library's playlists or albums to add, searched
// together. Every change goes straight to the radio or the appearance; the page
// keeps only which half of the library it shows.
class StationsPagePresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the settings scene")
    Q_PROPERTY(StationListModel* stations READ stations CONSTANT)
    Q_PROPERTY(bool shuffle READ shuffle WRITE setShuffle NOTIFY shuffleChanged)
    // The Covers picker's segment: 0 "Mosaic", 1 "Same as Music", -1 (a custom default) neither.
    Q_PROPERTY(int coverSegment READ coverSegment NOTIFY coverSegmentChanged)
    Q_PROPERTY(AddListModel* addList READ addList CONSTANT)
    // The add list's search text, kept by the radio.
    Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY filterChanged)
    // While a search shows both kinds the Playlists/Albums picker is off, keeping its choice.
    Q_PROPERTY(bool searching READ searching NOTIFY filterChanged)
    // 0 playlists, 1 albums.
    Q_PROPERTY(int kind READ kind WRITE setKind NOTIFY kindChanged)

public:
    StationsPagePresenter(Lineup& lineup, StationList& stationList, StationArt& stationArt, Appearance& appearance,
                          AlbumArt& art, QObject* parent = nullptr);

    StationListModel* stations() { return &m_stations; }
    bool shuffle() const;
    void setShuffle(bool on);
    int coverSegment() const;
    AddListModel* addList() { return &m_addList; }
    QString filter() const;
    void setFilter(const QString& filter);
    bool searching() const;
    int kind() const { return int(m_addList.kind()); }
    void setKind(int kind);

    // A segment of the Covers picker: the default style, then the Music covers
    // that stations now want are fetched.
    Q_INVOKABLE void chooseCoverSegment(int segment);
    // The minus button of a station row.
    Q_INVOKABLE void removeStation(const QString& id);
    // Delete or Backspace on the selected list rows (row 0, the title, is left alone).
    Q_INVOKABLE void removeRows(const QList<int>& rows);
    // Delete or Backspace in the list: the selected rows go, and nothing stays selected.
    Q_INVOKABLE void removeSelected();
    // A row dropped before another list row (rowCount: after the last). False when nothing moved.
    Q_INVOKABLE bool dropRow(int draggedRow, int dropBeforeRow);
    // A row dragged by its handle, over list row `row` (see StationListModel::dragOver).
    Q_INVOKABLE void dragOver(int row, double fraction);
    // The dragged row let go: it lands where the list shows, and nothing stays
    // selected. False when nothing moved.
    Q_INVOKABLE bool drop(int draggedRow);
    Q_INVOKABLE void cancelDrag();
    // The plus button of a playlist or album not on the dial: it becomes the dial's last station.
    Q_INVOKABLE void addStation(const QString& id);

Q_SIGNALS:
    void shuffleChanged();
    void coverSegmentChanged();
    void filterChanged();
    void kindChanged();

private:
    Lineup& m_lineup;
    StationList& m_stationList;
    StationArt& m_stationArt;
    Appearance& m_appearance;
    StationListModel m_stations;
    AddListModel m_addList;
};
