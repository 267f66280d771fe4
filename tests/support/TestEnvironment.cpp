#include "TestEnvironment.h"

#include "look/Appearance.h"
#include "platform/Defaults.h"

#include <QDir>

namespace {

QByteArray swapEnvironment(const char* name, const QString& value)
{
    QByteArray old = qgetenv(name);
    qputenv(name, value.toLocal8Bit());
    return old;
}

void restoreEnvironment(const char* name, const QByteArray& old)
{
    if (old.isEmpty())
        qunsetenv(name);
    else
        qputenv(name, old);
}

} // namespace

TestEnvironment::TestEnvironment()
{
    QDir().mkpath(configHome());
    QDir().mkpath(dataHome());
    m_oldConfigHome = swapEnvironment("XDG_CONFIG_HOME", configHome());
    m_oldDataHome = swapEnvironment("XDG_DATA_HOME", dataHome());
    m_defaults = std::make_unique<Defaults>(defaultsFolder());
    Defaults::setStandard(m_defaults.get());
    remakeAppearance();
}

Appearance& TestEnvironment::remakeAppearance()
{
    Appearance::setShared(nullptr);
    m_appearance = std::make_unique<Appearance>(*m_defaults);
    Appearance::setShared(m_appearance.get());
    return *m_appearance;
}

TestEnvironment::~TestEnvironment()
{
    Appearance::setShared(nullptr);
    m_appearance.reset();
    Defaults::setStandard(nullptr);
    m_defaults.reset();
    restoreEnvironment("XDG_CONFIG_HOME", m_oldConfigHome);
    restoreEnvironment("XDG_DATA_HOME", m_oldDataHome);
}

QString TestEnvironment::configHome() const { return m_root.filePath(QStringLiteral("config")); }
QString TestEnvironment::dataHome() const { return m_root.filePath(QStringLiteral("data")); }
QString TestEnvironment::defaultsFolder() const { return configHome() + QStringLiteral("/Mivaro"); }
