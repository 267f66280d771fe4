#pragma once

#include "CornerCellPresenter.h"

#include <QColor>
#include <QObject>
#include <QVariantList>

#include <functional>
#include <QtQml/qqmlregistration.h>

class FullScreenSettings;
class FullScreenState;
class ReduceMotion;

// Full screen's corner widgets: four cells in corner order, inset from the screen's
// edges, taking clicks only while the controls show or widgets are edited (else
// clicks pass through to full screen). Also the looks the edit cells share.
// Lengths in points, times in seconds.
class FullScreenCornersPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the full-screen scene")
    Q_PROPERTY(QVariantList cells READ cellList CONSTANT)
    Q_PROPERTY(bool takesClicks READ takesClicks NOTIFY takesClicksChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY reduceMotionChanged)
    Q_PROPERTY(double sideInset MEMBER sideInset CONSTANT)
    Q_PROPERTY(double edgeInset MEMBER edgeInset CONSTANT)
    Q_PROPERTY(double motionSeconds MEMBER motionSeconds CONSTANT)
    Q_PROPERTY(double selectSeconds MEMBER selectSeconds CONSTANT)
    Q_PROPERTY(double cellRadius MEMBER cellRadius CONSTANT)
    Q_PROPERTY(double cellPaddingX MEMBER cellPaddingX CONSTANT)
    Q_PROPERTY(double cellPaddingY MEMBER cellPaddingY CONSTANT)
    Q_PROPERTY(double dash MEMBER dash CONSTANT)
    Q_PROPERTY(double dashGap MEMBER dashGap CONSTANT)
    Q_PROPERTY(double plusFrame MEMBER plusFrame CONSTANT)
    Q_PROPERTY(double plusSize MEMBER plusSize CONSTANT)
    Q_PROPERTY(double plusRingWidth MEMBER plusRingWidth CONSTANT)
    Q_PROPERTY(double captionSize MEMBER captionSize CONSTANT)
    Q_PROPERTY(double captionTracking MEMBER captionTracking CONSTANT)
    Q_PROPERTY(double captionSpacing MEMBER captionSpacing CONSTANT)
    Q_PROPERTY(QColor emptyInk READ emptyInk CONSTANT)
    Q_PROPERTY(QColor plusRing READ plusRing CONSTANT)
    Q_PROPERTY(double removeSide MEMBER removeSide CONSTANT)
    Q_PROPERTY(double removeOffset MEMBER removeOffset CONSTANT)
    Q_PROPERTY(double removeSymbolSize MEMBER removeSymbolSize CONSTANT)
    Q_PROPERTY(QColor removeFill READ removeFill CONSTANT)
    Q_PROPERTY(QColor removeInk READ removeInk CONSTANT)
    Q_PROPERTY(QColor removeShadow READ removeShadow CONSTANT)
    Q_PROPERTY(double removeShadowRadius MEMBER removeShadowRadius CONSTANT)
    Q_PROPERTY(double removeShadowDrop MEMBER removeShadowDrop CONSTANT)

public:
    static constexpr double sideInset = 72;
    static constexpr double edgeInset = 44;
    // The fade and the lift over the controls bar.
    static constexpr double motionSeconds = 0.45;
    static constexpr double selectSeconds = 0.18;
    static constexpr double cellRadius = 28;
    static constexpr double cellPaddingX = 22;
    static constexpr double cellPaddingY = 18;
    static constexpr double dash = 8;
    static constexpr double dashGap = 6;
    static constexpr double plusFrame = 46;
    static constexpr double plusSize = 18;
    static constexpr double plusRingWidth = 2;
    static constexpr double captionSize = 16;
    static constexpr double captionTracking = 2.5;
    static constexpr double captionSpacing = 10;
    static constexpr double removeSide = 32;
    // The remove button straddles the cell's top-left corner.
    static constexpr double removeOffset = 12;
    static constexpr double removeSymbolSize = 13;
    static constexpr double removeShadowRadius = 4;
    static constexpr double removeShadowDrop = 2;

    FullScreenCornersPresenter(FullScreenSettings& settings, FullScreenState& state, ReduceMotion& motion,
                               Appearance& look = Appearance::shared(), QObject* parent = nullptr);

    // A new presenter for a widget view of this kind, owned by `owner` (the view):
    // each view has its own, as a widget shows in its corner and in the editor at once.
    // The scene fills it in; without it, or for an unknown kind, none.
    std::function<QObject*(FullScreenWidget kind, QObject* owner)> makeWidget;
    Q_INVOKABLE QObject* widgetPresenter(const QString& kind, QObject* owner) const;

    const QList<CornerCellPresenter*>& cells() const { return m_cells; }
    CornerCellPresenter* cell(FullScreenCorner corner) const { return m_cells[int(corner)]; }
    QVariantList cellList() const;
    bool takesClicks() const;
    bool reduceMotion() const;

    // An empty cell's plus and caption (white at 0.75); the plus's ring within it.
    static QColor emptyInk();
    static QColor plusRing();
    static QColor removeFill();
    static QColor removeInk();
    static QColor removeShadow();

Q_SIGNALS:
    void takesClicksChanged();
    void reduceMotionChanged();

private:
    FullScreenState& m_state;
    ReduceMotion& m_motion;
    QList<CornerCellPresenter*> m_cells;
};
