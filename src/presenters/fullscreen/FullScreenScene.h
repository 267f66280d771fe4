#pragma once

#include "presenters/fullscreen/widgets/CornerWidgets.h"
#include "FullScreenState.h"
// QML reads the presenters through typed properties: their types must be complete.
#include "presenters/fullscreen/widgets/FullScreenCornersPresenter.h"
#include "presenters/fullscreen/widgets/FullScreenWidgetEditorPresenter.h"
#include "FullScreenBackdropPresenter.h"
#include "FullScreenBarPresenter.h"
#include "FullScreenCoverSwap.h"
#include "FullScreenDialPresenter.h"
#include "FullScreenSongPresenter.h"
#include "presenters/player/StationCoverPresenter.h"
#include "presenters/Transition.h"

#include <QColor>
#include <QObject>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

class FullScreenController;
class ReduceMotion;

// What the full-screen view binds to: the window's state, the one scale of its
// 1440 × 900 design canvas, the presenters of its layers, and the centre's place
// (higher while widgets live in the bottom corners). Made by the window for its
// controller.
class FullScreenScene : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the full-screen window")
    Q_PROPERTY(FullScreenState* state READ state CONSTANT)
    Q_PROPERTY(FullScreenCornersPresenter* corners READ corners CONSTANT)
    Q_PROPERTY(FullScreenWidgetEditorPresenter* widgetEditor READ widgetEditor CONSTANT)
    Q_PROPERTY(FullScreenBackdropPresenter* backdrop READ backdrop CONSTANT)
    Q_PROPERTY(FullScreenDialPresenter* dial READ dial CONSTANT)
    Q_PROPERTY(FullScreenSongPresenter* song READ song CONSTANT)
    Q_PROPERTY(FullScreenBarPresenter* bar READ bar CONSTANT)
    Q_PROPERTY(FullScreenCoverSwap* coverSwap READ coverSwap CONSTANT)
    Q_PROPERTY(StationCoverPresenter* covers READ covers CONSTANT)
    Q_PROPERTY(bool hasLiveWidgets READ hasLiveWidgets NOTIFY hasLiveWidgetsChanged)
    Q_PROPERTY(double centreTop READ centreTop NOTIFY hasLiveWidgetsChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY reduceMotionChanged)
    Q_PROPERTY(QColor dimming READ dimming CONSTANT)
    Q_PROPERTY(QSizeF size READ size WRITE setSize NOTIFY sizeChanged)
    Q_PROPERTY(double songBlockWidth READ songBlockWidth NOTIFY songBlockWidthChanged)
    Q_PROPERTY(Transition* editorShown READ editorShown CONSTANT)
    Q_PROPERTY(double editorScale READ editorScale NOTIFY editorScaleChanged)

public:
    static constexpr double designWidth = 1440;
    static constexpr double designHeight = 900;
    // The space above the covers, in design points: less while widgets live below.
    static constexpr double centreTopWithWidgets = 150;
    static constexpr double centreTopAlone = 206;
    // The song block's margin on either side, and its gap to a lower corner's box.
    static constexpr double songBlockMargin = 80;
    static constexpr double songBlockCornerGap = 24;
    // The widget editor comes and goes with the dimming, eased out over 0.22 s,
    // growing from 0.97 of its size about its centre as it comes in.
    static constexpr double editorSeconds = 0.22;
    static constexpr double editorScaleFrom = 0.97;

    explicit FullScreenScene(FullScreenController& controller, QObject* parent = nullptr);

    FullScreenState* state() const;
    FullScreenController& controller() const { return m_controller; }
    FullScreenCornersPresenter* corners() const { return m_corners; }
    FullScreenWidgetEditorPresenter* widgetEditor() const { return m_widgetEditor; }
    FullScreenBackdropPresenter* backdrop() const { return m_backdrop; }
    FullScreenDialPresenter* dial() const { return m_dial; }
    FullScreenSongPresenter* song() const { return m_song; }
    FullScreenBarPresenter* bar() const { return m_bar; }
    FullScreenCoverSwap* coverSwap() const { return m_coverSwap; }
    StationCoverPresenter* covers() const { return m_covers; }

    // k: every length of full screen is a design number times this, not clamped.
    Q_INVOKABLE static double scale(double width, double height);

    // Widgets stand where the covers would be (`hasLiveWidgets` of the corner
    // widgets: while edited, or any widget in a bottom corner).
    bool hasLiveWidgets() const;
    double centreTop() const;
    bool reduceMotion() const;

    // The window's size in pixels, as the view lays it out.
    QSizeF size() const { return m_size; }
    void setSize(const QSizeF& size);
    // The widest the song block may be, in design points, centred on the screen:
    // within the side margins; while a lower corner is taken (widgets live at the
    // bottom, or the dial list is open) only the room between the corners' boxes.
    double songBlockWidth() const;
    bool lowerCornersTaken() const;
    // How far the widget editor and the edit dimming have come in: their opacity.
    Transition* editorShown() const { return m_editorShown; }
    // The editor's scale about its centre; under Reduce Motion it only fades.
    double editorScale() const;

    // The edit dimming's colour, at its opacity.
    static QColor dimming();
    // A click on the edit dimming: the selected corner is let go.
    Q_INVOKABLE void clearSelection();
    // The exit dot: full screen closes.
    Q_INVOKABLE void close();

Q_SIGNALS:
    void hasLiveWidgetsChanged();
    void reduceMotionChanged();
    void sizeChanged();
    void songBlockWidthChanged();
    void editorScaleChanged();

private:
    FullScreenController& m_controller;
    ReduceMotion* m_motion;
    FullScreenCornersPresenter* m_corners;
    FullScreenWidgetEditorPresenter* m_widgetEditor;
    FullScreenBackdropPresenter* m_backdrop;
    FullScreenCoverSwap* m_coverSwap;
    FullScreenDialPresenter* m_dial;
    FullScreenSongPresenter* m_song;
    FullScreenBarPresenter* m_bar;
    StationCoverPresenter* m_covers;
    Transition* m_editorShown;
    QSizeF m_size;
};
