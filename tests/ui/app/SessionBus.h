#pragma once

// Connections of a test's own to the session bus (each a separate peer on the bus,
// as another program would be), closed when the test ends.

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QList>
#include <QStringList>

#include <gtest/gtest.h>

#define SKIP_WITHOUT_SESSION_BUS()                                                                     \
    do {                                                                                               \
        if (!QDBusConnection::sessionBus().isConnected())                                              \
            GTEST_SKIP() << "no session bus: run under dbus-run-session (scripts/test.sh does)";       \
    } while (false)

// The bus takes a connection's new match rules without answering; a round trip on
// the same connection makes sure it has them before another peer sends.
inline void syncWithBus(const QDBusConnection& connection)
{
    ASSERT_TRUE(connection.interface()->isServiceRegistered(connection.baseService()).value());
}

// Sends the messages, then returns once each of them waits in this thread's event
// queue, none of them handled yet: they are delivered in one turn of its event loop.
// A round trip on the sender puts them on the bus, one on the receiver (a blocking
// call, which runs no event loop) reads them off it first.
inline void sendInOneTurn(const QDBusConnection& sender, const QDBusConnection& receiver,
                          const QList<QDBusMessage>& messages)
{
    for (const QDBusMessage& message : messages)
        ASSERT_TRUE(sender.send(message)) << qPrintable(message.member());
    syncWithBus(sender);
    syncWithBus(receiver);
}

class BusConnections {
public:
    BusConnections() = default;
    ~BusConnections()
    {
        for (const QString& name : m_names)
            QDBusConnection::disconnectFromBus(name);
    }
    BusConnections(const BusConnections&) = delete;
    BusConnections& operator=(const BusConnections&) = delete;

    QDBusConnection open(const QString& role)
    {
        static int opened = 0;
        const QString name = QStringLiteral("test-") + role + u'-' + QString::number(++opened);
        m_names.append(name);
        return QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
    }

private:
    QStringList m_names;
};
