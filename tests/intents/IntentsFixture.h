#pragma once

// The actions' world: a radio on three dials over a small library, a sleep timer,
// and the published application the actions reach, which a test can withdraw.

#include "intents/RadioIntents.h"
#include "music/MusicBridge.h"
#include "radio/Dial.h"
#include "radio/DialMotion.h"
#include "radio/Radio.h"
#include "radio/RadioDefaults.h"
#include "radio/Tuner.h"
#include "sleep/SleepAlarmFixture.h"

class IntentsFixture : public SleepAlarmFixture {
protected:
    // "KXR Jazz 99", "Lo-Fi 24", "Smooth Jazz", "Jazz", "Morning Mix"; the album
    // "Blue Hour" by Ada Vale. Not in the library: P9.
    const QString kxr = playlistID(1);
    const QString lofi = playlistID(2);
    const QString smooth = playlistID(3);
    const QString jazz = playlistID(4);
    const QString morning = playlistID(5);
    const QString gone = playlistID(9);
    const QString album = MusicBridge::albumID(QStringLiteral("Blue Hour"), QStringLiteral("Ada Vale"));

    // Main [KXR, album, Lo-Fi] (current), Work [Smooth, KXR, Jazz], Night [P9, Lo-Fi, Morning].
    IntentsFixture()
    {
        LibraryBuilder library;
        library.playlist(kxr, QStringLiteral("KXR Jazz 99"), 3)
            .playlist(lofi, QStringLiteral("Lo-Fi 24"), 3)
            .playlist(smooth, QStringLiteral("Smooth Jazz"), 3)
            .playlist(jazz, QStringLiteral("Jazz"), 3)
            .playlist(morning, QStringLiteral("Morning Mix"), 3)
            .album(QStringLiteral("Blue Hour"), QStringLiteral("Ada Vale"), 3);
        setLibrary(library);
        storeDials({Dial{QStringLiteral("D1"), QStringLiteral("Main"), {kxr, album, lofi}, {}},
                    Dial{QStringLiteral("D2"), QStringLiteral("Work"), {smooth, kxr, jazz}, {}},
                    Dial{QStringLiteral("D3"), QStringLiteral("Night"), {gone, lofi, morning}, {}}},
                   QStringLiteral("D1"));
    }

    void storeDials(const QList<Dial>& dials, const QString& current)
    {
        environment.defaults().setData(RadioDefaults::dials, dialsJSON(dials));
        environment.defaults().setString(RadioDefaults::dial, current);
        for (const Dial& dial : dials) {
            if (dial.id == current)
                RadioDefaults::setTexts(RadioDefaults::stations, dial.stations);
        }
    }

    // Starts the radio and the sleep timer; publishes the application.
    RadioIntents& start()
    {
        startRadio();
        radio->tuner().switchSoundPlayer = [] {};
        radio->dialMotion().tickSoundPlayer = [] {};
        makeAlarm();
        published = true;
        return intents;
    }

    // Lets the needle arrive and Music answer.
    void arrive() { rest(); }

    bool published = false;
    bool withSleepTimer = true;
    // The pages the settings window was opened at.
    QStringList settingsOpened;
    RadioIntents intents{[this] {
        return published ? IntentsApp{radio.get(), withSleepTimer ? alarm.get() : nullptr,
                                      [this](const QString& page) { settingsOpened.append(page); }}
                         : IntentsApp{};
    }};
};
