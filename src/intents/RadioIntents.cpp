/*
 * Carries out the bus actions against whatever radio and sleep alarm the handle publishes at the
 * moment of each call. Each action returns an IntentResult: a dialog text, or a ShortcutsError
 * when the radio is missing, its library is not yet loaded, or an argument is out of range or
 * unknown. Stepping, dice and tuning require a loaded library; play, stop and settings need only a
 * radio. Station queries go to StationQuery with the loaded radio or null.
 */
#include "RadioIntents.h"

#include "radio/Dial.h"
#include "radio/Radio.h"
#include "radio/Tuner.h"
#include "sleep/SleepAlarm.h"
#include "radio/StationList.h"

RadioIntents::RadioIntents(IntentsHandle handle)
    : m_handle(std::move(handle))
{
}

Radio* RadioIntents::radio() const
{
    // Read afresh on each call, so a radio published after construction is seen; an empty handle
    // means not running.
    return m_handle ? m_handle().radio : nullptr;
}

Radio* RadioIntents::loadedRadio() const
{
    Radio* r = radio();
    // Loaded means the station list has its library; before that, every station query gets null.
    return r && r->stationList().hasLibrary() ? r : nullptr;
}

std::optional<ShortcutsError> RadioIntents::notReady() const
{
    if (!loadedRadio())
        return ShortcutsError::notRunning();
    return std::nullopt;
}

std::optional<ShortcutsError> RadioIntents::tune(const QString& id, QString* name) const
{
    Radio* r = loadedRadio();
    if (!r)
        return ShortcutsError::notRunning();
    if (std::optional<ShortcutsError> refused = refuseLongText(id))
        return refused;
    // Only a station of the list: the empty id would tune the placeholder, and an
    // id on a dial but named nowhere would switch the dial and then not tune.
    const QList<StationEntity> known = id.isEmpty() ? QList<StationEntity>() : StationQuery::entitiesFor(r, {id});
    // tuneToStation returning false also counts as no such station.
    if (known.isEmpty() || !r->tuneToStation(id))
        return ShortcutsError::noStation();
    // The name comes from the query, e.g. "Tuning to Jazz." in tuneStation.
    if (name)
        *name = known.front().name;
    return std::nullopt;
}

IntentResult RadioIntents::tuneStation(const QString& id) const
{
    QString name;
    if (std::optional<ShortcutsError> error = tune(id, &name))
        return IntentResult::failed(std::move(*error));
    return {QStringLiteral("Tuning to ") + name + QStringLiteral("."), std::nullopt};
}

IntentResult RadioIntents::onRadio(const std::function<void(Radio&)>& action) const
{
    Radio* r = radio();
    if (!r)
        return IntentResult::failed(ShortcutsError::notRunning());
    action(*r);
    // A default result: no dialog text and no error.
    return {};
}

IntentResult RadioIntents::onLoadedRadio(const std::function<void(Radio&)>& action) const
{
    if (!loadedRadio())
        return IntentResult::failed(ShortcutsError::notRunning());
    // onRadio reads the handle again; the library check here only adds the not-running refusal
    // before the library arrives.
    return onRadio(action);
}

IntentResult RadioIntents::openSettings(const QString& page) const
{
    const IntentsApp app = m_handle ? m_handle() : IntentsApp{};
    if (!app.radio)
        return IntentResult::failed(ShortcutsError::notRunning());
    // A missing callback still succeeds; the page is simply not opened.
    if (app.openSettings)
        app.openSettings(page);
    return {};
}

IntentResult RadioIntents::playRadio() const
{
    return onRadio([](Radio& r) { r.play(); });
}

IntentResult RadioIntents::stopRadio() const
{
    return onRadio([](Radio& r) {
        // Turns off only when on, so Stop on a silent radio changes nothing.
        if (r.tuner().isOn())
            r.turnOff();
    });
}

IntentResult RadioIntents::nextStation() const
{
    return onLoadedRadio([](Radio& r) { r.stepStation(1); });
}

IntentResult RadioIntents::previousStation() const
{
    return onLoadedRadio([](Radio& r) { r.stepStation(-1); });
}

IntentResult RadioIntents::randomStation() const
{
    return onLoadedRadio([](Radio& r) { r.rollDice(); });
}

IntentResult RadioIntents::startSleepTimer(qint64 minutes) const
{
    const IntentsApp app = m_handle ? m_handle() : IntentsApp{};
    if (!app.radio || !app.sleepAlarm)
        return IntentResult::failed(ShortcutsError::notRunning());
    // Checked after readiness: 0 or 241 minutes is refused with minutesText, while 1 and 240 are
    // taken.
    if (minutes < IntentsBus::minMinutes || minutes > IntentsBus::maxMinutes)
        return IntentResult::failed(ShortcutsError::invalidArgument(IntentsBus::minutesText));
    app.sleepAlarm->startSleep(minutes);
    return {QStringLiteral("The radio stops in %1 minutes.").arg(minutes), std::nullopt};
}

IntentResult RadioIntents::playStation(const QString& id, const QStringList& attributes,
                                       const QString& queueLocation) const
{
    if (!loadedRadio())
        return IntentResult::failed(ShortcutsError::notRunning());
    // Each attribute is length-checked before lookup, so the unknown-attribute message quotes at
    // most 4096 characters.
    for (const QString& attribute : attributes) {
        // Named back in the error only when short.
        if (std::optional<ShortcutsError> refused = refuseLongText(attribute))
            return IntentResult::failed(std::move(*refused));
        if (!playbackAttributes.contains(attribute))
            return IntentResult::failed(ShortcutsError::invalidArgument(
                QStringLiteral("Unknown playback attribute \"%1\".").arg(attribute)));
    }
    if (std::optional<ShortcutsError> refused = refuseLongText(queueLocation))
        return IntentResult::failed(std::move(*refused));
    if (!queueLocations.contains(queueLocation))
        return IntentResult::failed(
            ShortcutsError::invalidArgument(QStringLiteral("Unknown queue location \"%1\".").arg(queueLocation)));
    // All arguments are checked before tuning, so a bad attribute or location never changes the
    // station.
    if (std::optional<ShortcutsError> error = tune(id, nullptr))
        return IntentResult::failed(std::move(*error));
    return {};
}

std::optional<ShortcutsError> RadioIntents::refuseLongText(const QString& text)
{
    // Counts UTF-16 code units: 4096 is allowed, 4097 refused.
    if (text.size() > IntentsBus::longestText)
        return ShortcutsError::invalidArgument(IntentsBus::longTextText);
    return std::nullopt;
}

std::optional<ShortcutsError> RadioIntents::refuseLongIdList(const QStringList& ids) const
{
    const Radio* r = loadedRadio();
    qsizetype stations = 0;
    // Example: the current dial with 3 of its stations selected and another dial with 5 give 8, so
    // 9 ids are refused.
    if (r) {
        // The current dial's stations are the selection (see stationEntities).
        const StationList& list = r->stationList();
        for (const Dial& dial : list.dials())
            stations += dial.id == list.dialID() ? list.selectedIDs().size() : dial.stations.size();
    }
    // Before the library has arrived the list is answered empty, as every query is.
    if (!r || ids.size() <= stations)
        return std::nullopt;
    return ShortcutsError::invalidArgument(IntentsBus::longIdListText);
}

QList<StationEntity> RadioIntents::suggestedEntities() const
{
    return StationQuery::suggestedEntities(loadedRadio());
}

QList<StationEntity> RadioIntents::entitiesFor(const QStringList& ids) const
{
    return StationQuery::entitiesFor(loadedRadio(), ids);
}

QList<StationEntity> RadioIntents::entitiesMatching(const QString& text) const
{
    return StationQuery::entitiesMatching(loadedRadio(), text);
}
