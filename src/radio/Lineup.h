#pragma once

#include "Station.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The state the radio's parts share: the stations on the dial with the placeholder
// "Radio Off" first, the one under the needle, and the shuffle switch of their
// clocks. The station list fills it, the dial moves its needle, the tuner and the
// station art change stations in it. Main thread only.
//
// `stations` notifies on every assignment and every change of one of its stations
// (station values are not compared), and once for every batch of changes made soon;
// the others only when their value changes. `focusedStationChanged` follows every
// change of either.
class Lineup : public QObject {
    Q_OBJECT

public:
    // The placeholder alone, the needle on it, and the stored shuffle switch.
    explicit Lineup(QObject* parent = nullptr);

    // Index 0 is always the placeholder.
    const QList<Station>& stations() const { return m_stations; }
    void setStations(const QList<Station>& stations);
    // Changes the station at index in place; notifies like an assignment. An index
    // outside the list does nothing.
    void changeStation(qsizetype index, const std::function<void(Station&)>& change);
    // Changes the station with this id at the next turn of the event loop, together
    // with every change asked for until then, in one notification: results that
    // arrive back to back cost the observers one update, not one each. `then` runs
    // after that notification, in the order asked, told whether the station was
    // found; with no change only `then` runs. At most soonBatch changes go in one
    // turn; more wait for the next.
    void changeSoon(const QString& id, std::function<void(Station&)> change,
                    std::function<void(bool found)> then = {});

    static constexpr qsizetype soonBatch = 48;
    // Up to this many changes in a turn look their stations up one by one in the list;
    // more, in a table of the stations made once for the turn.
    static constexpr qsizetype soonLookedUpInTurn = 8;

    // The stations' pictures asked for were decoded (DecodedCovers): told as a change
    // of the stations, so that the views ask for them again.
    void picturesArrived();

    int focused() const { return m_focused; }
    void setFocused(int focused);
    // The station under the needle; the placeholder when `focused` is out of range.
    const Station& focusedStation() const;

    std::optional<Station> stationWithID(const QString& id) const;
    // Station id -> index, the first station with an id winning: for looking up many at once.
    QHash<QString, qsizetype> indexesByID() const;
    // The index of the first station with this id; -1 for none.
    qsizetype stationIndex(const QString& id) const;

    // Mirrors the stored "shuffleStations", which the station clock reads itself.
    bool shuffle() const { return m_shuffle; }
    // Every station goes on from the song it plays now, in the new order.
    void setShuffle(bool on);

Q_SIGNALS:
    void stationsChanged();
    void focusedChanged();
    void focusedStationChanged();
    void shuffleChanged();

private:
    struct SoonChange {
        QString id;
        std::function<void(Station&)> change;
        std::function<void(bool found)> then;
    };
    void applySoonChanges();

    QList<Station> m_stations;
    QList<SoonChange> m_soon;
    int m_focused = 0;
    bool m_shuffle = false;
};
