#include "ReduceMotion.h"

#include "Defaults.h"

bool ReduceMotion::isEnabled(const Defaults& defaults)
{
    const QVariant stored = defaults.valueIn(Defaults::globalDomain, key);
    return stored.metaType().id() == QMetaType::Bool && stored.toBool();
}

bool ReduceMotion::isEnabled() { return isEnabled(Defaults::standard()); }

ReduceMotion::ReduceMotion(Defaults* defaults, QObject* parent)
    : QObject(parent), m_defaults(defaults ? defaults : &Defaults::standard())
{
    m_last = isEnabled(*m_defaults);
    connect(m_defaults, &Defaults::valueChanged, this, [this](const QString& domain, const QString& changedKey) {
        if (domain != Defaults::globalDomain || changedKey != key)
            return;
        const bool now = enabled();
        if (now == m_last)
            return;
        m_last = now;
        Q_EMIT changed(now);
    });
}

bool ReduceMotion::enabled() const { return m_defaults ? isEnabled(*m_defaults) : false; }
