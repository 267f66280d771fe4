#pragma once

#include "WidgetTilePresenter.h"

#include "look/Appearance.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class FullScreenSettings;
class FullScreenState;

// The widget editor over full screen: a header that counts the corners in use and
// offers Done, and a panel of six tiles with a hint of what a click does next.
// Lengths in points.
class FullScreenWidgetEditorPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the full-screen scene")
    Q_PROPERTY(QString count READ count NOTIFY changed)
    Q_PROPERTY(QString hint READ hint NOTIFY changed)
    Q_PROPERTY(QVariantList tiles READ tileList CONSTANT)
    Q_PROPERTY(QColor accent READ accent NOTIFY changed)
    Q_PROPERTY(QColor ink READ ink CONSTANT)
    Q_PROPERTY(QColor panelTint READ panelTint CONSTANT)
    Q_PROPERTY(QColor material READ material CONSTANT)
    Q_PROPERTY(QColor panelShadow READ panelShadow CONSTANT)
    Q_PROPERTY(double headerTop MEMBER headerTop CONSTANT)
    Q_PROPERTY(double panelGap MEMBER panelGap CONSTANT)
    Q_PROPERTY(double panelWidth MEMBER panelWidth CONSTANT)
    Q_PROPERTY(double panelRadius MEMBER panelRadius CONSTANT)
    Q_PROPERTY(double panelShadowRadius MEMBER panelShadowRadius CONSTANT)
    Q_PROPERTY(double panelShadowDrop MEMBER panelShadowDrop CONSTANT)
    Q_PROPERTY(double doneHeight MEMBER doneHeight CONSTANT)
    Q_PROPERTY(double doneBaseShift MEMBER doneBaseShift CONSTANT)
    Q_PROPERTY(double tileBoxHeight MEMBER tileBoxHeight CONSTANT)
    Q_PROPERTY(double tileRadius MEMBER tileRadius CONSTANT)

public:
    static constexpr double headerTop = 40;
    static constexpr double panelGap = 196;
    static constexpr double panelWidth = 960;
    static constexpr double panelRadius = 30;
    static constexpr double panelShadowRadius = 40;
    static constexpr double panelShadowDrop = 30;
    static constexpr double doneHeight = 42;
    // The Done key stands on a dark base this far to the lower right.
    static constexpr double doneBaseShift = 3;
    static constexpr double tileBoxHeight = 104;
    static constexpr double tileRadius = 18;

    FullScreenWidgetEditorPresenter(FullScreenSettings& settings, FullScreenState& state,
                                    Appearance& look = Appearance::shared(), QObject* parent = nullptr);

    // "0 of 4" … "4 of 4".
    QString count() const;
    QString hint() const;
    const QList<WidgetTilePresenter*>& tiles() const { return m_tiles; }
    QVariantList tileList() const;
    QColor accent() const;
    static QColor ink();
    // The panel's dark tint, under the thin material.
    static QColor panelTint();
    static QColor material();
    static QColor panelShadow();

    // Done: widget editing ends; every change was stored as it was made.
    Q_INVOKABLE void done();

Q_SIGNALS:
    void changed();

private:
    FullScreenSettings& m_settings;
    FullScreenState& m_state;
    Appearance& m_look;
    QList<WidgetTilePresenter*> m_tiles;
};
