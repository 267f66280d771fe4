/*
 * Keeps the radio's AirPlay state in step with Music. refreshSpeakers asks the bridge for the
 * device list; the bridge's run takes one callable that does the fetch and a second that receives
 * its result. applySpeakerList turns that answer into two flags before the caller's completion
 * sees the list. setSpeakers shows the new choice at once, sends the device names to Music, and
 * setSpeakersDone refreshes afterwards so that the flags follow what Music reports.
 * playOnlyOnSpeaker and toggleSpeaker build the lists that setSpeakers sends.
 */
#include "Radio.h"

#include "platform/DebugLog.h"

#include <algorithm>

void Radio::refreshSpeakers(SpeakerCompletion completion)
{
    // The work callable captures only the bridge and calls the static fetchSpeakers, so the fetch
    // itself does not touch the Radio.
    MusicBridge* music = &m_music;
    m_music.run(
        MusicBridge::Priority::Normal, this, [music] { return fetchSpeakers(*music); },
        [this, completion = std::move(completion)](const MusicResult<QList<AirPlayDevice>>& result) {
            // The flags are updated before the completion runs, so a completion reads them already
            // matching the list; on failure it gets an empty SpeakerList.
            const SpeakerList list = applySpeakerList(result);
            if (completion)
                completion(list);
        });
}

MusicResult<QList<AirPlayDevice>> Radio::fetchSpeakers(const MusicBridge& music)
{
    return music.airPlayDevices();
}

Radio::SpeakerList Radio::applySpeakerList(const MusicResult<QList<AirPlayDevice>>& result)
{
    // Music not answering says nothing about the speakers: the flags keep what they knew.
    if (!result)
        return std::nullopt;
    const QList<AirPlayDevice>& devices = result.value();
    // AirPlay counts as on only when a device other than this computer is selected; a list where
    // only the computer is selected gives false.
    setAirPlayOn(std::any_of(devices.cbegin(), devices.cend(),
                             [](const AirPlayDevice& d) { return d.selected && !d.isThisComputer(); }));
    // Any device besides this computer counts, whether selected or not.
    setHasSpeakers(std::any_of(devices.cbegin(), devices.cend(),
                               [](const AirPlayDevice& d) { return !d.isThisComputer(); }));
    return devices;
}

// Every device in the list counts toward the optimistic flag, because the list is the new
// selection, not the library of devices.
void Radio::setSpeakers(const QList<AirPlayDevice>& devices)
{
    // The button shows the choice at once; the refresh after the set corrects it.
    setAirPlayOn(std::any_of(devices.cbegin(), devices.cend(),
                             [](const AirPlayDevice& d) { return !d.isThisComputer(); }));
    // Music is told the choice by names only; an empty list sends no names.
    QStringList names;
    names.reserve(devices.size());
    for (const AirPlayDevice& device : devices)
        names << device.name;
    MusicBridge* music = &m_music;
    m_music.run(
        MusicBridge::Priority::Normal, this, [music, names] { return music->setAirPlayDevices(names); },
        [this](const MusicResult<void>& result) { setSpeakersDone(result); });
}

void Radio::setSpeakersDone(const MusicResult<void>& result)
{
    if (!result) {
        const QString message = result.error().message;
        debugLog([&]() -> QString { return QStringLiteral("AirPlay: ") + message; });
    }
    // The refresh runs after a failure as well as after a success, so the flag set early in
    // setSpeakers is replaced by Music's real state; the empty completion discards the list.
    refreshSpeakers([](const SpeakerList&) {});
}

void Radio::playOnlyOnSpeaker(const AirPlayDevice& device)
{
    // A one-element list makes that device the only output, even when it is this computer.
    setSpeakers({device});
}

void Radio::toggleSpeaker(const AirPlayDevice& device, const QList<AirPlayDevice>& selected)
{
    // The device's own `selected` decides the direction: a selected device is removed by name,
    // which drops every entry with that name, and an unselected one is appended.
    QList<AirPlayDevice> chosen = selected;
    if (device.selected)
        chosen.removeIf([&device](const AirPlayDevice& d) { return d.name == device.name; });
    else
        chosen.append(device);
    setSpeakers(chosen);
}

// Kinds match exactly and case-sensitively, and any other kind, including an empty one, gets
// "hifispeaker". For computers "Book" must appear with a capital B: a computer named "Notebook"
// holds "book", not "Book", so it gets "desktopcomputer".
QString Radio::speakerSymbol(const QString& name, const QString& kind)
{
    if (kind == QLatin1String("computer"))
        return name.contains(QLatin1String("Book"), Qt::CaseSensitive) ? QStringLiteral("laptopcomputer")
                                                                        : QStringLiteral("desktopcomputer");
    if (kind == QLatin1String("HomePod"))
        return QStringLiteral("homepod");
    if (kind == QLatin1String("Apple TV"))
        return QStringLiteral("appletv");
    if (kind == QLatin1String("TV"))
        return QStringLiteral("tv");
    if (kind == QLatin1String("Bluetooth device"))
        return QStringLiteral("headphones");
    return QStringLiteral("hifispeaker");
}
