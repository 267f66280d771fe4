#include "FullScreenScene.h"

#include "FullScreenController.h"

#include <algorithm>

FullScreenScene::FullScreenScene(FullScreenController& controller, QObject* parent)
    : QObject(parent)
    , m_controller(controller)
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
