#include "IntentsService.h"

#include "MivaroShortcuts.h"

#include <QDBusMetaType>

IntentsService::IntentsService(IntentsHandle handle, QObject* parent)
    : QObject(parent)
    , m_intents(std::move(handle))
{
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
    if (m_registered || !connection.isConnected())
        return false;
    m_connection = connection;
    m_registered = m_connection.registerObject(IntentsBus::objectPath, this,
                                               QDBusConnection::ExportScriptableSlots
                                                   | QDBusConnection::ExportScriptableSignals);
    return m_registered;
}

QString IntentsService::answer(const IntentResult& result)
{
    if (result.error && calledFromDBus())
        sendErrorReply(result.error->busName(), result.error->message);
    return result.dialog;
}

QList<StationRecord> IntentsService::records(const QList<StationEntity>& entities)
{
    QList<StationRecord> list;
    list.reserve(entities.size());
    for (const StationEntity& entity : entities)
        list.append(StationRecord{entity.id, entity.name, entity.artist.value_or(QString())});
    return list;
}

QString IntentsService::TuneStation(const QString& id)
{
    return answer(m_intents.tuneStation(id));
}

void IntentsService::OpenSettings(const QString& page)
{
    answer(m_intents.openSettings(page));
}

void IntentsService::Play()
{
    answer(m_intents.playRadio());
}

void IntentsService::Stop()
{
    answer(m_intents.stopRadio());
}

void IntentsService::NextStation()
{
    answer(m_intents.nextStation());
}

void IntentsService::PreviousStation()
{
    answer(m_intents.previousStation());
}

void IntentsService::RandomStation()
{
    answer(m_intents.randomStation());
}

QString IntentsService::StartSleepTimer(int minutes)
{
    return answer(m_intents.startSleepTimer(minutes));
}

void IntentsService::PlayStation(const QString& id, const QStringList& attributes, const QString& queueLocation)
{
    answer(m_intents.playStation(id, attributes, queueLocation));
}

QList<StationRecord> IntentsService::SuggestedStations()
{
    return records(m_intents.suggestedEntities());
}

QList<StationRecord> IntentsService::StationsForIds(const QStringList& ids)
{
    std::optional<ShortcutsError> refused = m_intents.refuseLongIdList(ids);
    for (qsizetype i = 0; i < ids.size() && !refused; ++i)
        refused = RadioIntents::refuseLongText(ids[i]);
    if (refused) {
        answer(IntentResult::failed(std::move(*refused)));
        return {};
    }
    return records(m_intents.entitiesFor(ids));
}

QList<StationRecord> IntentsService::MatchStations(const QString& text)
{
    if (std::optional<ShortcutsError> refused = RadioIntents::refuseLongText(text)) {
        answer(IntentResult::failed(std::move(*refused)));
        return {};
    }
    return records(m_intents.entitiesMatching(text));
}
