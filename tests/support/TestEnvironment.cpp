/*
 * Sets up a private world for each test. The XDG variables point at folders in a temporary root, a
 * Defaults store there is installed as the shared one, and an Appearance read from it is installed
 * too. Everything is put back in reverse order when the environment goes. It also gives paths into
 * the checkout and to the built programs, taken from build-time macros.
 */
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>

namespace {

// The folder, made when missing.
QString madeFolder(const QString& path)
{
    QDir().mkpath(path);
    return path;
}

} // namespace

bool nameUsersMusicFolder(const QString& configHome, const QString& folder)
{
    QDir().mkpath(configHome);
    QFile file(configHome + QStringLiteral("/user-dirs.dirs"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // QFile::encodeName gives the path in the file system's encoding.
    const QByteArray line = "XDG_MUSIC_DIR=\"" + QFile::encodeName(folder) + "\"\n";
    // True only when the whole line was written.
    return file.write(line) == line.size();
}

TestEnvironment::ScopedVariable::ScopedVariable(const char* name, const QString& value)
    : m_name(name)
    , m_old(qgetenv(name))
{
    qputenv(name, value.toLocal8Bit());
}

TestEnvironment::ScopedVariable::~ScopedVariable()
{
    // An old value that was set but empty is indistinguishable here from none, so it ends unset.
    if (m_old.isEmpty())
        qunsetenv(m_name);
    else
        qputenv(m_name, m_old);
}

// Members start in declaration order, so m_root exists before the variables name folders in it,
// and each folder is made before its variable points at it.
TestEnvironment::TestEnvironment()
    : m_configHome("XDG_CONFIG_HOME", madeFolder(configHome()))
    , m_dataHome("XDG_DATA_HOME", madeFolder(dataHome()))
    , m_defaults(std::make_unique<Defaults>(defaultsFolder()))
    , m_defaultsInstalled(*m_defaults)
{
    nameUsersMusicFolder(configHome(), musicFolder());
    remakeAppearance();
}

Appearance& TestEnvironment::remakeAppearance()
{
    // The old model is uninstalled before it is freed, and the new one is installed only once it
    // exists, so the shared instance never names a destroyed model.
    m_appearanceInstalled.reset();
    m_appearance = std::make_unique<Appearance>(*m_defaults);
    m_appearanceInstalled.emplace(*m_appearance);
    return *m_appearance;
}

QString TestEnvironment::configHome() const { return m_root.filePath(QStringLiteral("config")); }
QString TestEnvironment::dataHome() const { return m_root.filePath(QStringLiteral("data")); }
QString TestEnvironment::musicFolder() const { return m_root.filePath(QStringLiteral("Music")); }
QString TestEnvironment::defaultsFolder() const { return configHome() + QStringLiteral("/Mivaro"); }

QString testDataPath(const QString& relative)
{
    return checkoutPath(QStringLiteral("tests/data/") + relative);
}

QString checkoutPath(const QString& relative)
{
    return QStringLiteral(MIVARO_CHECKOUT "/") + relative;
}

QString BuiltProgram::mivaro() { return QStringLiteral(MIVARO_PROGRAM); }
QString BuiltProgram::mivaroctl() { return QStringLiteral(MIVAROCTL_PROGRAM); }
QString BuiltProgram::ctlStandIn() { return QStringLiteral(CTL_STANDIN); }
