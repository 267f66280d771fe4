#pragma once

#include "StationListModel.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class Appearance;
class Radio;

// The Stations page: the default cover style, the shuffle switch and the current
// dial's stations, reordered by dragging and removed by the minus button or the
// delete keys. Every change goes straight to the radio or the appearance.
class StationsPagePresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the settings scene")
    Q_PROPERTY(StationListModel* stations READ stations CONSTANT)
    Q_PROPERTY(bool shuffle READ shuffle WRITE setShuffle NOTIFY shuffleChanged)
    // The Covers picker's segment: 0 "Mosaic", 1 "Same as Apple Music", -1 (a custom default) neither.
    Q_PROPERTY(int coverSegment READ coverSegment NOTIFY coverSegmentChanged)

public:
    StationsPagePresenter(Radio& radio, Appearance& appearance, QObject* parent = nullptr);

    StationListModel* stations() { return &m_stations; }
    bool shuffle() const;
    void setShuffle(bool on);
    int coverSegment() const;

    // A segment of the Covers picker: the default style, then the Music covers
    // that stations now want are fetched.
    Q_INVOKABLE void chooseCoverSegment(int segment);
    // The minus button of a station row.
    Q_INVOKABLE void removeStation(const QString& id);
    // Delete or Backspace on the selected list rows (row 0, the title, is left alone).
    Q_INVOKABLE void removeRows(const QList<int>& rows);
    // A row dropped before another list row (rowCount: after the last). False when nothing moved.
    Q_INVOKABLE bool dropRow(int draggedRow, int dropBeforeRow);

Q_SIGNALS:
    void shuffleChanged();
    void coverSegmentChanged();

private:
    Radio& m_radio;
    Appearance& m_appearance;
    StationListModel m_stations;
};
