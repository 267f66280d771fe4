#include "GlassTintWatcher.h"

#include "look/Appearance.h"
#include "platform/files/Defaults.h"
#include "platform/time/Scheduler.h"

GlassTintWatcher::GlassTintWatcher(Appearance& look, Defaults& defaults, QObject* parent)
    : QObject(parent)
    , m_look(look)
    , m_defaults(defaults)
{
    connect(&defaults, &Defaults::valueChanged, this, [this](const QString& domain, const QString& key) {
        if (key != AppearanceKeys::glassTintKey)
            return;
        if (domain != Defaults::applicationDomain && domain != Defaults::globalDomain)
            return;
        // The value is read when the update runs, so a burst of changes ends on the last one.
        Scheduler::shared().post(this, [this] { update(); });
    });
}

void GlassTintWatcher::update()
{
    // An unchanged value is stored silently by the look model.
    m_look.setSystemGlassTint(Appearance::readSystemGlassTint(m_defaults));
}
