#pragma once

#include "look/CoverStyle.h"
#include "platform/time/Clock.h"
#include "presenters/fullscreen/FullScreenBackdrop.h"
#include "radio/Station.h"

#include <QImage>
#include <QList>
#include <QString>

#include <optional>

class Lineup;
class StationArt;
class Tuner;

// What full screen's backdrop reads of the radio, as plain values.
struct BackdropRadio {
    QList<Station> stations;
    int focused = 0;
    bool isOn = false;
    QString status;
    std::optional<QString> tunedID;
    QString liveTitle;
    QString liveArtist;
    QImage nowArtwork;
    QString nowArtworkKey;
    QImage previewArtwork;
    QString previewKey;
    bool isPreviewing = false;
    // The app's default cover style.
    CoverStyle coverStyle = CoverStyle::AppleMusic;
    // The moment the schedules are read at.
    EpochSeconds now = 0;

    // The radio as it stands, with the look's cover style and the clock's time.
    static BackdropRadio of(const Lineup& lineup, const Tuner& tuner, const StationArt& art);
    // The station under the needle; the placeholder when the index is off the list.
    Station focusedStation() const;
};

// The picture the backdrop shows when it has nothing better: the preview's art
// while previewing, else the needle's station's cover; none on the placeholder.
QImage backdropFallback(const BackdropRadio& radio);

// What the backdrop is asked to show: "off" on the placeholder, "hold" while the
// radio is between songs or Music plays something not the station's, else the
// live song's key ("artist|title") with its art when known and the tuned
// station's cover as its fallback.
FullScreenBackdrop::Want backdropWant(const BackdropRadio& radio);
