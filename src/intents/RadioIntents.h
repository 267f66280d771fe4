#pragma once

#include "IntentsApp.h"
#include "ShortcutsError.h"
#include "StationEntity.h"

#include <QString>
#include <QStringList>

#include <optional>

// What an action answers: the dialog it speaks (empty for the silent ones), or
// why it failed.
struct IntentResult {
    QString dialog;
    std::optional<ShortcutsError> error;

    static IntentResult failed(ShortcutsError error) { return {QString(), std::move(error)}; }
    explicit operator bool() const { return !error; }
};

// The radio's actions for other programs, each one operation of the radio or the
// sleep timer on the published application, and the station queries. Main
// thread only; keeps nothing between requests. Every action fails with
// NotRunning ("not ready") while the application is not published; those that
// act on the stations (a tune, a step, a roll) also until the library has
// arrived, since a start publishes the radio with an empty dial, and the
// queries answer empty lists until then (`notReady` tells a caller why).
class RadioIntents {
public:
    // The playback attributes and queue locations that a play request may carry.
    static inline const QStringList playbackAttributes{QStringLiteral("shuffle"), QStringLiteral("repeat")};
    static inline const QStringList queueLocations{QString(), QStringLiteral("next"), QStringLiteral("tail")};

    explicit RadioIntents(IntentsHandle handle);

    // Tunes the station with this id, switching to the first dial that holds it:
    // "Tuning to NAME.", named as the station list names it. An id that the list
    // does not know (the empty one too) fails with NoStation and changes nothing;
    // one too long to be an id fails with InvalidArgument.
    IntentResult tuneStation(const QString& id) const;
    IntentResult playRadio() const;
    // Turns the radio off when it is on; a radio that is off stays so.
    IntentResult stopRadio() const;
    IntentResult nextStation() const;
    IntentResult previousStation() const;
    IntentResult randomStation() const;
    // Starts (or starts again) the sleep timer: "The radio stops in N minutes.".
    // Minutes outside 1…240 fail with InvalidArgument and start nothing.
    IntentResult startSleepTimer(qint64 minutes = IntentsBus::defaultMinutes) const;
    // The assistant's play request: tunes the station at once, whatever it asks of
    // shuffle, repeat or the queue, and speaks nothing. An attribute or queue
    // location it does not know fails with InvalidArgument, nothing tuned.
    IntentResult playStation(const QString& id, const QStringList& attributes = {},
                             const QString& queueLocation = {}) const;

    // Opens the settings window (the launcher's Settings action, which may start
    // Mivaro first): at the named page, or the page shown last.
    IntentResult openSettings(const QString& page) const;
    // Outside texts and id lists are refused past their bounds with InvalidArgument,
    // before any work: a station text or id of more than `IntentsBus::longestText`
    // characters, an id list longer than the stations on all dials.
    static std::optional<ShortcutsError> refuseLongText(const QString& text);
    std::optional<ShortcutsError> refuseLongIdList(const QStringList& ids) const;

    // NotRunning while the application is not published or its library has not
    // arrived; none once the stations are the library's. A caller that answers a
    // query asks this first, so that an empty list means no station.
    std::optional<ShortcutsError> notReady() const;

    QList<StationEntity> suggestedEntities() const;
    QList<StationEntity> entitiesFor(const QStringList& ids) const;
    QList<StationEntity> entitiesMatching(const QString& text) const;

private:
    // The radio of the published application; none while it is not published.
    Radio* radio() const;
    // The radio once its library has arrived; none before.
    Radio* loadedRadio() const;
    // Tunes a station the list knows; fills `name` with its name.
    std::optional<ShortcutsError> tune(const QString& id, QString* name) const;
    IntentResult onRadio(const std::function<void(Radio&)>& action) const;
    IntentResult onLoadedRadio(const std::function<void(Radio&)>& action) const;

    IntentsHandle m_handle;
};
