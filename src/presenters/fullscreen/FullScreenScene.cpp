#include "FullScreenScene.h"

#include "FullScreenController.h"

#include "platform/ReduceMotion.h"

#include <algorithm>

FullScreenScene::FullScreenScene(FullScreenController& controller, QObject* parent)
    : QObject(parent)
    , m_controller(controller)
    , m_motion(new ReduceMotion(nullptr, this))
    , m_corners(new FullScreenCornersPresenter(controller.settings(), controller.state(), *m_motion,
                                               Appearance::shared(), this))
    , m_widgetEditor(new FullScreenWidgetEditorPresenter(controller.settings(), controller.state(),
                                                         Appearance::shared(), this))
{
}

FullScreenState* FullScreenScene::state() const
{
    return &m_controller.state();
}

double FullScreenScene::scale(double width, double height)
{
    return std::min(height / designHeight, width / designWidth);
}
