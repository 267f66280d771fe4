#pragma once

#include "platform/screen/ColorSampler.h"

#include <QList>
#include <QPointer>

class QWindow;

// The X11 sampler: a still of every screen, taken before anything opens, shown full
// screen and opaque with a magnifier at the pointer; a click answers the clicked
// pixel of the still (at device pixels), Esc answers none. (A see-through overlay
// would show black without a compositor, and a grab taken while it shows reads the
// overlay itself.)
class ScreenStillSampler : public ColorSampler {
public:
    ScreenStillSampler();
    ~ScreenStillSampler() override;

    // Only on X11: elsewhere a still cannot be taken.
    static bool available();

    void start(Done done) override;
    void cancel() override;

    // The windows showing the stills, one per screen, while it runs.
    QList<QWindow*> windows() const;

private:
    void finish(std::optional<SampledColor> colour);
    void closeWindows();

    Done m_done;
    QList<QPointer<QWindow>> m_windows;
};
