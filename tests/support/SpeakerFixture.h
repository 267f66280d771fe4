#pragma once

// The radio and Music's AirPlay devices: a library with the given speakers, a
// refresh that hands back what its completion got, and what Music was told.

#include "radio/Radio.h"
#include "radio/Speakers.h"
#include "support/RadioFixture.h"


#include <QStringList>

#include <optional>
#include <variant>

class SpeakerFixture : public RadioFixture {
protected:
    // Music with these devices and a radio that has not refreshed yet.
    Radio& radioWith(const QList<MusicAirPlayDevice>& devices)
    {
        radio.reset();
        MusicLibrary library;
        library.airPlay = devices;
        setLibrary(library);
        return makeRadio();
    }

    // Refreshes and hands back what the completion got; fails when it never ran.
    Speakers::SpeakerList refresh()
    {
        std::optional<Speakers::SpeakerList> got;
        radio->speakers().refresh([&got](const Speakers::SpeakerList& list) { got = list; });
        settle();
        EXPECT_TRUE(got.has_value()) << "the completion did not run";
        return got.value_or(std::nullopt);
    }

    // The names Music plays to now, in its order.
    QStringList playingTo()
    {
        QStringList names;
        for (const MusicAirPlayDevice& device : music().airPlayDevices()) {
            if (device.selected)
                names << device.name;
        }
        return names;
    }

    // The names of every set Music received, one list per set.
    QList<QStringList> sets() const
    {
        QList<QStringList> out;
        for (const MusicScript::Command& command : commands()) {
            if (const auto* set = std::get_if<MusicScript::SetAirPlayDevices>(&command))
                out << set->names;
        }
        return out;
    }
};
