/*
 * Decides whether motion is reduced, preferring a stored global Bool over the desktop's animation
 * setting. Instances re-read it when either source changes and signal only real flips.
 */
#include "ReduceMotion.h"

#include "Defaults.h"
#include "DesktopSettings.h"

bool ReduceMotion::isEnabled(const Defaults& defaults, const DesktopSettings& desktop)
{
    const QVariant stored = defaults.valueIn(Defaults::globalDomain, key);
    // Only an actual Bool counts as the override. A missing or differently typed value falls
    // through to the desktop.
    if (stored.metaType().id() == QMetaType::Bool)
        return stored.toBool();
    return desktop.animationsOff().value_or(false);
}

bool ReduceMotion::isEnabled(const Defaults& defaults) { return isEnabled(defaults, DesktopSettings::current()); }

bool ReduceMotion::isEnabled() { return isEnabled(Defaults::standard()); }

ReduceMotion::ReduceMotion(Defaults* defaults, QObject* parent, DesktopSettings* desktop)
    : QObject(parent)
    , m_defaults(defaults ? defaults : &Defaults::standard())
    , m_desktop(desktop ? *desktop : DesktopSettings::current())
{
    // Seeds the last-heard value so that the first signal marks a real turn.
    m_last = enabled();
    connect(m_defaults, &Defaults::valueChanged, this, [this](const QString& domain, const QString& changedKey) {
        if (domain == Defaults::globalDomain && changedKey == key)
            recheck();
    });
    connect(&m_desktop, &DesktopSettings::changed, this, &ReduceMotion::recheck);
}

// The store may already be destroyed, and then motion counts as not reduced.
bool ReduceMotion::enabled() const { return m_defaults ? isEnabled(*m_defaults, m_desktop) : false; }

void ReduceMotion::recheck()
{
    const bool now = enabled();
    if (now == m_last)
        return;
    m_last = now;
    Q_EMIT changed(now);
}
