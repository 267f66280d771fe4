#pragma once

#include "FullScreenDialLayout.h"
#include "FullScreenTileModel.h"

#include "platform/time/Scheduler.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class FullScreenCoverSwap;
class FullScreenState;
class DialMotion;
class Lineup;
class StationArt;
class Tuner;

// Full screen's row of station tiles for the view: the tiles of the stations nearer
// than three to the needle (six at most, keyed by station id), each with the song's
// art over the middle one while the covers are swapped, and what a click on one does.
// Follows the radio's needle and the window's state: at once while full screen shows;
// while it is closed, at most once every `closedCatchUpSeconds` (a library arriving
// changes the stations dozens of times a second) and at once when it opens. Main
// thread only.
class FullScreenDialPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by full screen's scene")
    Q_PROPERTY(double k READ k WRITE setK NOTIFY kChanged)
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY tilesChanged)
    Q_PROPERTY(FullScreenTileModel* tiles READ tiles CONSTANT)
    Q_PROPERTY(double shadowOffset READ shadowOffset CONSTANT)
    Q_PROPERTY(QColor ink READ ink CONSTANT)
    Q_PROPERTY(QImage songArt READ songArt NOTIFY tilesChanged)
    Q_PROPERTY(double height READ height NOTIFY kChanged)

public:
    static constexpr double designHeight = 360;
    static constexpr double closedCatchUpSeconds = 1;

    FullScreenDialPresenter(const Lineup& lineup, const Tuner& tuner, DialMotion& dial, const StationArt& art,
                            FullScreenState& state, FullScreenCoverSwap& swap, QObject* parent = nullptr);
    ~FullScreenDialPresenter() override;

    // Whether full screen shows (as made: it does). Shown again, the tiles catch up at once.
    void setShown(bool shown);

    double k() const { return m_k; }
    void setK(double k);
    double width() const { return m_width; }
    void setWidth(double width);
    double height() const { return designHeight * m_k; }
    // The tiles as rows keyed by station id.
    FullScreenTileModel* tiles() const { return m_model; }
    static double shadowOffset() { return FullScreenDialLayout::shadowOffset; }
    // The tiles' borders.
    static QColor ink();
    const QList<FullScreenDialLayout::Tile>& tileLayouts() const { return m_tiles; }
    // The art the middle tile shows while the covers are swapped; null when none.
    QImage songArt() const;
    // The art overlay's opacity on a tile (only on the station under the needle).
    double artOpacity(const FullScreenDialLayout::Tile& tile) const;

    // A click on the tile of the station at index: the middle tile swaps the covers
    // (not while tuning, nor without song art); another turns the dial there.
    Q_INVOKABLE void clickTile(int index);

Q_SIGNALS:
    void kChanged();
    void tilesChanged();

private:
    // The radio moved: the tiles follow now, or soon while full screen is closed.
    void follow();
    void relayout();

    const Lineup& m_lineup;
    const Tuner& m_tuner;
    DialMotion& m_dial;
    const StationArt& m_art;
    FullScreenState& m_state;
    FullScreenCoverSwap& m_swap;
    double m_k = 0;
    double m_width = 0;
    bool m_shown = true;
    TimerId m_catchUp = 0;
    QList<FullScreenDialLayout::Tile> m_tiles;
    FullScreenTileModel* m_model;
};
