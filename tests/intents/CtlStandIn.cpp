// A stand-in for Mivaro on the session bus, for mivaroctl's tests: it owns Mivaro's
// bus name and answers the actions as its arguments say:
//   answering    the queries list stations whose names carry direction marks;
//                TuneStation answers that there is no such station, with a mark
//                in the text; every other action answers done
//   starting N   answers that it is still starting to the first N calls, then as
//                "answering" (N: 0 up)
//   silent       never answers
//   quitting MS  owns the name without the actions' object, as a quitting Mivaro
//                does, and ends after MS milliseconds
// It prints "ready" once it owns the name.

#include "intents/IntentsBus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVirtualObject>
#include <QTimer>

#include <cstdio>

namespace {

// Right-to-left override and pop, and the other marks that turn text around.
const QString hostileName = QStringLiteral("Jazz \u202eRTL\u202c \u2067FM\u2069\u200f");

class StandIn final : public QDBusVirtualObject {
public:
    StandIn(QString mode, int startingCalls) : m_mode(std::move(mode)), m_startingCalls(startingCalls) {}

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (m_mode == u"silent")
            return true;
        if (m_startingCalls > 0) {
            --m_startingCalls;
            connection.send(message.createErrorReply(IntentsBus::notRunningError, IntentsBus::notRunningText));
            return true;
        }
        const QString member = message.member();
        if (member == u"SuggestedStations" || member == u"MatchStations") {
            const QList<StationRecord> stations{{QStringLiteral("ID\u202e1"), hostileName, QStringLiteral("\u2066Artist")},
                                                {QStringLiteral("ID2"), QStringLiteral("Plain FM"), {}}};
            connection.send(message.createReply(QVariant::fromValue(stations)));
        } else if (member == u"TuneStation") {
            connection.send(message.createErrorReply(IntentsBus::noStationError,
                                                     QStringLiteral("No \u202estation\u202c here.")));
        } else {
            connection.send(message.createReply());
        }
        return true;
    }

private:
    QString m_mode;
    int m_startingCalls = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    qDBusRegisterMetaType<StationRecord>();
    qDBusRegisterMetaType<QList<StationRecord>>();
    const QStringList arguments = QCoreApplication::arguments();
    const QString mode = arguments.value(1);
    const int startingCalls = mode == u"starting" ? arguments.value(2).toInt() : 0;
    StandIn standIn(mode == u"starting" ? QStringLiteral("answering") : mode, startingCalls);
    QDBusConnection bus = QDBusConnection::sessionBus();
    const bool quitting = mode == u"quitting";
    if ((!quitting && !bus.registerVirtualObject(IntentsBus::objectPath, &standIn))
        || !bus.registerService(IntentsBus::serviceName)) {
        std::fprintf(stderr, "ctl_standin: can't take Mivaro's name: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    // A stand-in the bus started outlives the test's call: it ends with its bus,
    // and in any case after a minute.
    QTimer alive;
    QObject::connect(&alive, &QTimer::timeout, &app, [&bus] {
        if (!bus.isConnected())
            QCoreApplication::quit();
    });
    alive.start(200);
    QTimer::singleShot(quitting ? arguments.value(2).toInt() : 60'000, &app, &QCoreApplication::quit);
    return app.exec();
}
