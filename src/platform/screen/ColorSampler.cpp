/*
 * Picks a screen color sampler: the portal sampler on a connected session bus, given a factory for
 * the still sampler as its fallback, or the still sampler directly.
 */
#include "platform/screen/ColorSampler.h"

#include "platform/screen/PortalColorSampler.h"
#include "platform/screen/ScreenStillSampler.h"

#include <QDBusConnection>

std::unique_ptr<ColorSampler> makeScreenColorSampler()
{
    // Without X11 the still sampler answers none at once.
    auto still = [] { return std::unique_ptr<ColorSampler>(std::make_unique<ScreenStillSampler>()); };
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return still();
    return std::make_unique<PortalColorSampler>(bus, still);
}
