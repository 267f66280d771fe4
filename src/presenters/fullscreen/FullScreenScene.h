#pragma once

#include "FullScreenState.h"
// QML reads the presenters through typed properties: their types must be complete.
#include "FullScreenCornersPresenter.h"
#include "FullScreenWidgetEditorPresenter.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class FullScreenController;
class ReduceMotion;

// What the full-screen view binds to: the window's state and the one scale of its
// 1440 × 900 design canvas. Made by the window for its controller.
class FullScreenScene : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the full-screen window")
    Q_PROPERTY(FullScreenState* state READ state CONSTANT)
    Q_PROPERTY(FullScreenCornersPresenter* corners READ corners CONSTANT)
    Q_PROPERTY(FullScreenWidgetEditorPresenter* widgetEditor READ widgetEditor CONSTANT)

public:
    static constexpr double designWidth = 1440;
    static constexpr double designHeight = 900;

    explicit FullScreenScene(FullScreenController& controller, QObject* parent = nullptr);

    FullScreenState* state() const;
    FullScreenController& controller() const { return m_controller; }
    FullScreenCornersPresenter* corners() const { return m_corners; }
    FullScreenWidgetEditorPresenter* widgetEditor() const { return m_widgetEditor; }

    // k: every length of full screen is a design number times this, not clamped.
    Q_INVOKABLE static double scale(double width, double height);

private:
    FullScreenController& m_controller;
    ReduceMotion* m_motion;
    FullScreenCornersPresenter* m_corners;
    FullScreenWidgetEditorPresenter* m_widgetEditor;
};
