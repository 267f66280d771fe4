/*
 * Serves the radio's actions as scriptable bus slots over a RadioIntents. Each slot first refuses
 * over-long text at once, then hands its work to inTurn. For a bus call, inTurn delays the reply,
 * queues the work on a BusCallQueue, and later sends the Answer that send builds; a direct call
 * runs the work at once. Each Answer carries a value or a ShortcutsError, which becomes a reply or
 * an error reply. The station-list notice from MivaroShortcuts is re-emitted as the bus signal
 * StationsChanged.
 */
#include "IntentsService.h"

#include "MivaroShortcuts.h"

#include "platform/process/FreedMemory.h"

#include <QDBusError>
#include <QDBusMetaType>

namespace {

// A refused long text's bytes are freed when its call ends; the trim follows once
// a burst of them is over.
constexpr double trimSettleSeconds = 1.0;

} // namespace

IntentsService::IntentsService(IntentsHandle handle, QObject* parent)
    : QObject(parent)
    , m_intents(std::move(handle))
{
    // The (sss) record and its list must be known to the bus type system before any query reply is
    // marshalled.
    qDBusRegisterMetaType<StationRecord>();
    qDBusRegisterMetaType<QList<StationRecord>>();
    connect(&MivaroShortcuts::shared(), &MivaroShortcuts::parametersChanged, this, &IntentsService::StationsChanged);
}

IntentsService::~IntentsService()
{
    if (m_registered)
        m_connection.unregisterObject(IntentsBus::objectPath);
}

bool IntentsService::registerOn(const QDBusConnection& connection)
{
    // A second call is refused even for another connection, so the object is exported at most once
    // and the destructor knows which connection to unregister from.
    if (m_registered || !connection.isConnected())
        return false;
    m_connection = connection;
    m_registered = m_connection.registerObject(IntentsBus::objectPath, this,
                                               QDBusConnection::ExportScriptableSlots
                                                   | QDBusConnection::ExportScriptableSignals);
    return m_registered;
}

IntentsService::Answer IntentsService::dialog(IntentResult result)
{
    // An error drops the dialog text, so send builds an error reply and the direct path reads an
    // empty QVariant.
    return {result.error ? QVariant() : QVariant(result.dialog), std::move(result.error)};
}

IntentsService::Answer IntentsService::stations(const std::function<QList<StationEntity>()>& query) const
{
    if (std::optional<ShortcutsError> notReady = m_intents.notReady())
        return {QVariant(), std::move(notReady)};
    const QList<StationEntity> entities = query();
    QList<StationRecord> list;
    list.reserve(entities.size());
    for (const StationEntity& entity : entities)
        list.append(StationRecord{entity.id, entity.name, entity.artist.value_or(QString())});
    return {QVariant::fromValue(list), std::nullopt};
}

template <typename Value>
Value IntentsService::inTurn(std::function<Answer()> work)
{
    // A direct call runs the work now; an error answer converts to a default Value such as an
    // empty string or list.
    if (!calledFromDBus()) {
        if constexpr (!std::is_void_v<Value>)
            return work().value.template value<Value>();
        else
            return (void)work();
    }
    // The bus then ignores the slot's return value; the copied message and connection let the
    // queued work reply later, after this call has returned.
    setDelayedReply(true);
    const QDBusMessage call = message();
    const QDBusConnection bus = connection();
    const bool queued = m_calls.add([bus, call, work = std::move(work)] { send(bus, call, work()); });
    // A full queue answers LimitsExceeded at once, naming the capacity, e.g. 10000 calls.
    if (!queued)
        bus.send(call.createErrorReply(QDBusError::LimitsExceeded,
                                       QStringLiteral("Mivaro is answering %1 calls already; try again when they "
                                                      "are answered.")
                                           .arg(m_calls.capacity())));
    if constexpr (!std::is_void_v<Value>)
        return Value();
}

void IntentsService::refuseNow(ShortcutsError refused)
{
    if (calledFromDBus())
        sendErrorReply(refused.busName(), refused.message);
    // Asks FreedMemory to give memory back trimSettleSeconds later, after this call's long text
    // has been freed.
    FreedMemory::giveBackAfter(trimSettleSeconds, this);
}

void IntentsService::send(const QDBusConnection& bus, const QDBusMessage& call, const Answer& answer)
{
    // Without an error, a valid value is the reply's only argument; an error becomes an error
    // reply with the error's bus name and message.
    if (answer.error)
        bus.send(call.createErrorReply(answer.error->busName(), answer.error->message));
    else
        bus.send(call.createReply(answer.value.isValid() ? QVariantList{answer.value} : QVariantList{}));
}

QString IntentsService::TuneStation(const QString& id)
{
    if (std::optional<ShortcutsError> refused = RadioIntents::refuseLongText(id)) {
        refuseNow(std::move(*refused));
        return {};
    }
    return inTurn<QString>([this, id] { return dialog(m_intents.tuneStation(id)); });
}

void IntentsService::OpenSettings(const QString& page)
{
    inTurn<void>([this, page] { return dialog(m_intents.openSettings(page)); });
}

void IntentsService::Play()
{
    inTurn<void>([this] { return dialog(m_intents.playRadio()); });
}

void IntentsService::Stop()
{
    inTurn<void>([this] { return dialog(m_intents.stopRadio()); });
}

void IntentsService::NextStation()
{
    inTurn<void>([this] { return dialog(m_intents.nextStation()); });
}

void IntentsService::PreviousStation()
{
    inTurn<void>([this] { return dialog(m_intents.previousStation()); });
}

void IntentsService::RandomStation()
{
    inTurn<void>([this] { return dialog(m_intents.randomStation()); });
}

QString IntentsService::StartSleepTimer(int minutes)
{
    return inTurn<QString>([this, minutes] { return dialog(m_intents.startSleepTimer(minutes)); });
}

void IntentsService::PlayStation(const QString& id, const QStringList& attributes, const QString& queueLocation)
{
    if (std::optional<ShortcutsError> refused = RadioIntents::refuseLongText(id)) {
        refuseNow(std::move(*refused));
        return;
    }
    inTurn<void>([this, id, attributes, queueLocation] {
        return dialog(m_intents.playStation(id, attributes, queueLocation));
    });
}

QList<StationRecord> IntentsService::SuggestedStations()
{
    return inTurn<QList<StationRecord>>(
        [this] { return stations([this] { return m_intents.suggestedEntities(); }); });
}

QList<StationRecord> IntentsService::StationsForIds(const QStringList& ids)
{
    // The count check comes first, then each id's length, stopping at the first refusal; all of
    // this happens before anything is queued, so a refused list is never kept waiting.
    std::optional<ShortcutsError> refused = m_intents.refuseLongIdList(ids);
    for (qsizetype i = 0; i < ids.size() && !refused; ++i)
        refused = RadioIntents::refuseLongText(ids[i]);
    if (refused) {
        refuseNow(std::move(*refused));
        return {};
    }
    return inTurn<QList<StationRecord>>(
        [this, ids] { return stations([this, &ids] { return m_intents.entitiesFor(ids); }); });
}

QList<StationRecord> IntentsService::MatchStations(const QString& text)
{
    if (std::optional<ShortcutsError> refused = RadioIntents::refuseLongText(text)) {
        refuseNow(std::move(*refused));
        return {};
    }
    return inTurn<QList<StationRecord>>(
        [this, text] { return stations([this, &text] { return m_intents.entitiesMatching(text); }); });
}
