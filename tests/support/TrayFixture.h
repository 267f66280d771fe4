#pragma once

#include "presenters/tray/TrayPresenter.h"
#include "radio/Lineup.h"
#include "radio/Radio.h"
#include "sleep/SleepAlarm.h"
#include "support/RadioFixture.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <memory>

// The tray's actions with every call on record ("show", "hide", "settings sleep",
// "settings last", "custom colours", "glass accent", "quit"); the panel counts
// as shown while `panelShown` is.
inline TrayMenuActions recordedTrayActions(QStringList& calls, const bool& panelShown)
{
    TrayMenuActions actions;
    actions.panelShown = [&panelShown] { return panelShown; };
    actions.showPanel = [&calls] { calls << QStringLiteral("show"); };
    actions.hidePanel = [&calls] { calls << QStringLiteral("hide"); };
    actions.openSettings = [&calls](std::optional<SettingsPage> page) {
        calls << QStringLiteral("settings ") + (page ? settingsPageText(*page) : QStringLiteral("last"));
    };
    actions.openCustomColors = [&calls] { calls << QStringLiteral("custom colours"); };
    actions.openGlassAccent = [&calls] { calls << QStringLiteral("glass accent"); };
    actions.quit = [&calls] { calls << QStringLiteral("quit"); };
    return actions;
}

// A radio of two stations, "Jazz FM" and "Rock FM", on the air with its sleep timer
// and alarm: what the tray's presenter and its menus are tested over. The tray's
// actions go on record in `calls`.
class TrayFixture : public RadioFixture {
public:  // the cases' set-ups reach in
    using RadioFixture::radio;
    using RadioFixture::time;

    TrayFixture()
    {
        setLibrary(LibraryBuilder()
                       .playlist(playlistID(1), QStringLiteral("Jazz FM"))
                       .playlist(playlistID(2), QStringLiteral("Rock FM")));
        startRadio();
        sleep = std::make_unique<SleepAlarm>(*radio);
    }
    ~TrayFixture() override { sleep.reset(); }

    Appearance& look() { return environment.appearance(); }

    // The dial's placeholder, an album with no picture at all ("Kind & Blue") and a
    // playlist whose name looks like markup ("<b>Jazz</b> FM") with a red picture of
    // its own, which is given back.
    QImage tuneStationsWithCovers()
    {
        QImage picture(40, 20, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        Station album;
        album.id = QStringLiteral("album:00000000000000A1");
        album.name = QStringLiteral("Kind & Blue");
        Station playlist;
        playlist.id = playlistID(1);
        playlist.name = QStringLiteral("<b>Jazz</b> FM");
        playlist.customCover = picture;
        radio->lineup().setStations({Station::placeholder(), album, playlist});
        return picture;
    }
    TrayMenuActions trayActions() { return recordedTrayActions(calls, panelShown); }

    std::unique_ptr<SleepAlarm> sleep;
    bool panelShown = false;
    QStringList calls;
};
