#pragma once

#include "look/Appearance.h"
#include "platform/files/Defaults.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>

// The path of a file under tests/data, e.g. testDataPath("sound/tick.wav").
QString testDataPath(const QString& relative);

// The path of a file of the checkout, e.g. checkoutPath("data/x.desktop").
QString checkoutPath(const QString& relative);

// The programs this build made that tests start.
namespace BuiltProgram {
QString mivaro();
QString mivaroctl();
// The stand-in for Mivaro that mivaroctl's cases talk to.
QString ctlStandIn();
} // namespace BuiltProgram

// Names the user's music folder as the desktop does, in <configHome>/user-dirs.dirs:
// a program started with that XDG_CONFIG_HOME takes it for the user's own, never
// $HOME/Music (the developer's music). False when the file could not be written.
bool nameUsersMusicFolder(const QString& configHome, const QString& folder);

// A private world for one test: XDG_CONFIG_HOME and XDG_DATA_HOME point into a
// temporary folder, a fresh defaults store there is the standard one, and a look
// model read from it is the shared one. The user's music folder is named there
// too (musicFolder(), not made).
// Everything is put back when it goes.
class TestEnvironment {
public:
    TestEnvironment();
    TestEnvironment(const TestEnvironment&) = delete;
    TestEnvironment& operator=(const TestEnvironment&) = delete;

    QString root() const { return m_root.path(); }
    QString configHome() const;
    QString dataHome() const;
    // The user's music folder as the desktop names it; not there until a test makes it.
    QString musicFolder() const;
    // $XDG_CONFIG_HOME/Mivaro, where the defaults store keeps its domains.
    QString defaultsFolder() const;
    Defaults& defaults() { return *m_defaults; }
    Appearance& appearance() { return *m_appearance; }
    // A new shared look model, read from the defaults as they stand now.
    Appearance& remakeAppearance();

private:
    // Sets an environment variable for its lifetime, then puts back the old value.
    class ScopedVariable {
    public:
        ScopedVariable(const char* name, const QString& value);
        ~ScopedVariable();
        ScopedVariable(const ScopedVariable&) = delete;
        ScopedVariable& operator=(const ScopedVariable&) = delete;

    private:
        const char* m_name;
        QByteArray m_old;
    };

    // Destroyed in reverse: the look model goes first, the variables last.
    QTemporaryDir m_root;
    ScopedVariable m_configHome;
    ScopedVariable m_dataHome;
    std::unique_ptr<Defaults> m_defaults;
    SharedInstance<Defaults>::Scope m_defaultsInstalled;
    std::unique_ptr<Appearance> m_appearance;
    std::optional<SharedInstance<Appearance>::Scope> m_appearanceInstalled;
};
