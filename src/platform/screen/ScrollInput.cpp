#include "platform/screen/ScrollInput.h"

#include <QWheelEvent>

std::optional<ScrollInput> ScrollInput::fromWheelEvent(const QWheelEvent& event)
{
    ScrollInput input;
    switch (event.phase()) {
    case Qt::ScrollBegin:
        input.phase = Phase::Began;
        break;
    case Qt::ScrollUpdate:
        input.phase = Phase::Changed;
        break;
    case Qt::ScrollEnd:
        input.phase = Phase::Ended;
        break;
    case Qt::ScrollMomentum:
        return std::nullopt;
    case Qt::NoScrollPhase:
        break;
    }

    // Qt's deltas are positive for scrolling up or left, the way content follows the
    // fingers; the dial counts the other way round.
    const QPoint pixels = event.pixelDelta();
    // Begin and end of a touch often carry no delta at all, but only trackpads have them.
    input.precise = !pixels.isNull() || input.phase != Phase::None;
    if (input.precise) {
        input.deltaX = -double(pixels.x());
        input.deltaY = -double(pixels.y());
    } else {
        const QPoint angle = event.angleDelta();
        input.deltaX = -angle.x() / 120.0;
        input.deltaY = -angle.y() / 120.0;
    }
    return input;
}
