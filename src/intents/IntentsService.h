#pragma once

#include "BusCallQueue.h"
#include "IntentsBus.h"
#include "RadioIntents.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

// The radio's actions on the session bus: interface "com.tolvanhurst.mivaro.Intents"
// on the object "/Intents" of the owned name. Callers are not checked, as for the
// control signals: the session bus is the user's own. Arguments are outside input:
// each is checked, and a bad one answers an error, never runs anything. Calls run
// on the main thread, one at a time; none waits for Music. A call from the bus is
// taken at once and answered in its turn, in the order the calls came, a few
// milliseconds of answers per turn of the event loop (BusCallQueue): a flood of
// calls never freezes the player. A text too long to be a station is refused as it
// arrives, so that its bytes are not kept while earlier calls wait, and the memory
// it took goes back a moment later.
//
//   gdbus call --session -d com.tolvanhurst.mivaro -o /Intents
//        -m com.tolvanhurst.mivaro.Intents.TuneStation F000000000000001
class IntentsService final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.tolvanhurst.mivaro.Intents")

public:
    explicit IntentsService(IntentsHandle handle, QObject* parent = nullptr);
    ~IntentsService() override;
    IntentsService(const IntentsService&) = delete;
    IntentsService& operator=(const IntentsService&) = delete;

    // Exports the object on the connection; false when the path is taken or there
    // is no bus. Once, before the process claims the name, so that a call held
    // while the bus started Mivaro finds the object.
    bool registerOn(const QDBusConnection& connection);

public Q_SLOTS:
    Q_SCRIPTABLE QString TuneStation(const QString& id);
    Q_SCRIPTABLE void Play();
    Q_SCRIPTABLE void Stop();
    Q_SCRIPTABLE void NextStation();
    Q_SCRIPTABLE void PreviousStation();
    Q_SCRIPTABLE void RandomStation();
    Q_SCRIPTABLE QString StartSleepTimer(int minutes);
    Q_SCRIPTABLE void PlayStation(const QString& id, const QStringList& attributes, const QString& queueLocation);
    Q_SCRIPTABLE void OpenSettings(const QString& page);
    Q_SCRIPTABLE QList<StationRecord> SuggestedStations();
    Q_SCRIPTABLE QList<StationRecord> StationsForIds(const QStringList& ids);
    Q_SCRIPTABLE QList<StationRecord> MatchStations(const QString& text);

Q_SIGNALS:
    // The station list changed: its names, dials or stations.
    Q_SCRIPTABLE void StationsChanged();

private:
    // What a call answers: its value (none for an action), or an error.
    struct Answer {
        QVariant value;
        std::optional<ShortcutsError> error;
    };
    static Answer dialog(IntentResult result);
    // The stations a query finds, or "not ready" while there is no library to look in.
    Answer stations(const std::function<QList<StationEntity>()>& query) const;

    // Called from the bus: answers in the call's turn on the queue, or refuses at
    // once when the queue is full. Called directly: answers now.
    template <typename Value>
    Value inTurn(std::function<Answer()> work);
    // Answers the bus call now with refused (and gives its memory back soon).
    void refuseNow(ShortcutsError refused);
    static void send(const QDBusConnection& bus, const QDBusMessage& call, const Answer& answer);

    RadioIntents m_intents;
    BusCallQueue m_calls;
    QDBusConnection m_connection{QString()};
    bool m_registered = false;
};
