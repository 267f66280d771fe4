#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

class Appearance;
class Defaults;

// A private world for one test: XDG_CONFIG_HOME and XDG_DATA_HOME point into a
// temporary folder, a fresh defaults store there is the standard one, and a look
// model read from it is the shared one.
// Everything is put back when it goes.
class TestEnvironment {
public:
    TestEnvironment();
    ~TestEnvironment();
    TestEnvironment(const TestEnvironment&) = delete;
    TestEnvironment& operator=(const TestEnvironment&) = delete;

    QString root() const { return m_root.path(); }
    QString configHome() const;
    QString dataHome() const;
    // $XDG_CONFIG_HOME/Mivaro, where the defaults store keeps its domains.
    QString defaultsFolder() const;
    Defaults& defaults() { return *m_defaults; }
    Appearance& appearance() { return *m_appearance; }
    // A new shared look model, read from the defaults as they stand now.
    Appearance& remakeAppearance();

private:
    QTemporaryDir m_root;
    QByteArray m_oldConfigHome;
    QByteArray m_oldDataHome;
    std::unique_ptr<Defaults> m_defaults;
    std::unique_ptr<Appearance> m_appearance;
};
