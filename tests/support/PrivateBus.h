#pragma once

// A session bus of a test's own: a dbus-daemon of this test's, with a service folder
// of its own, so that which names can be started on demand is the test's to say
// (none, or those it writes with addService), whatever is installed on the machine.
// Stopped with the object.

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class PrivateBus {
public:
    // The daemon, and so every program it starts, runs in `environment`.
    explicit PrivateBus(const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
    {
        QDir(m_folder.path()).mkpath(QStringLiteral("services"));
        const QString config = m_folder.filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write(QStringLiteral(
                       "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                       " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                       "<busconfig>\n"
                       "  <type>session</type>\n"
                       "  <listen>unix:dir=%1</listen>\n"
                       "  <auth>EXTERNAL</auth>\n"
                       "  <servicedir>%2</servicedir>\n"
                       "  <policy context=\"default\">\n"
                       "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                       "    <allow eavesdrop=\"true\"/>\n"
                       "    <allow own=\"*\"/>\n"
                       "  </policy>\n"
                       "</busconfig>\n")
                       .arg(m_folder.path(), servicesFolder())
                       .toUtf8());
        file.close();
        m_daemon.setProcessEnvironment(environment);
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                        QStringLiteral("--print-address=1")});
        if (!m_daemon.waitForStarted(10'000))
            return;
        while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(10'000)) {
        }
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }

    ~PrivateBus()
    {
        for (const QString& name : std::as_const(m_connections))
            QDBusConnection::disconnectFromBus(name);
        m_daemon.kill();
        m_daemon.waitForFinished();
    }

    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // Empty when the daemon could not be started.
    QString address() const { return m_address; }
    QString servicesFolder() const { return m_folder.filePath(QStringLiteral("services")); }

    // A connection of this process to the bus.
    QDBusConnection connect(const QString& role)
    {
        const QString name = QStringLiteral("private-bus-") + role + u'-' + QString::number(m_connections.size());
        m_connections.append(name);
        return QDBusConnection::connectToBus(m_address, name);
    }

    // The environment of a program on this bus.
    QProcessEnvironment environment(QProcessEnvironment base = QProcessEnvironment::systemEnvironment()) const
    {
        base.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
        return base;
    }

    // A service file: a call to `name` starts `exec` (the command line as the file says it).
    void addService(const QString& name, const QString& exec) const
    {
        QFile file(QDir(servicesFolder()).filePath(name + QStringLiteral(".service")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("[D-BUS Service]\nName=%1\nExec=%2\n").arg(name, exec).toUtf8());
    }

private:
    QTemporaryDir m_folder;
    QProcess m_daemon;
    QString m_address;
    QStringList m_connections;
};
