#include "platform/screen/ReduceMotion.h"

#include "platform/files/Defaults.h"
#include "platform/desktop/DesktopSettings.h"

// A stored flag in the global domain is the user's override; otherwise the
// desktop's animation switch decides (DesktopSettings), off while it is unknown.
bool ReduceMotion::isEnabled(const Defaults& defaults)
{
    const QVariant stored = defaults.valueIn(Defaults::globalDomain, key);
    if (stored.metaType().id() == QMetaType::Bool)
        return stored.toBool();
    return DesktopSettings::current().animationsOff().value_or(false);
}

bool ReduceMotion::isEnabled() { return isEnabled(Defaults::standard()); }

ReduceMotion::ReduceMotion(Defaults* defaults, QObject* parent)
    : QObject(parent), m_defaults(defaults ? defaults : &Defaults::standard())
{
    m_last = enabled();
    const auto recheck = [this] {
        const bool now = enabled();
        if (now == m_last)
            return;
        m_last = now;
        Q_EMIT changed(now);
    };
    connect(m_defaults, &Defaults::valueChanged, this, [recheck](const QString& domain, const QString& changedKey) {
        if (domain == Defaults::globalDomain && changedKey == key)
            recheck();
    });
    // The desktop settings installed now: the process-wide ones, or a test's.
    connect(&DesktopSettings::current(), &DesktopSettings::changed, this, recheck);
}

bool ReduceMotion::enabled() const { return m_defaults ? isEnabled(*m_defaults) : false; }
