// Music's AirPlay speakers: reading them, the two flags, and choosing where Music plays.

#include "Speakers.h"

#include "Changed.h"
#include "platform/process/DebugLog.h"

#include <algorithm>

Speakers::Speakers(MusicBridge& music, QObject* parent)
    : QObject(parent)
    , m_music(music)
{
}

void Speakers::setAirPlayOn(bool on)
{
    if (assignChanged(m_airPlayOn, on))
        Q_EMIT airPlayOnChanged();
}

void Speakers::setHasSpeakers(bool has)
{
    if (assignChanged(m_hasSpeakers, has))
        Q_EMIT hasSpeakersChanged();
}

void Speakers::refresh(Completion completion)
{
    // The read is handed only the bridge and goes through the static fetch, so the part that runs
    // on Music's queue never touches this object or its flags.
    MusicBridge* music = &m_music;
    m_music.run(
        MusicBridge::Priority::Normal, this, [music] { return fetch(*music); },
        [this, completion = std::move(completion)](const MusicResult<QList<AirPlayDevice>>& result) {
            // Applied on the main thread before the completion, so a completion already sees the
            // updated flags; it gets none when Music did not answer.
            const SpeakerList list = apply(result);
            if (completion)
                completion(list);
        });
}

MusicResult<QList<AirPlayDevice>> Speakers::fetch(const MusicBridge& music)
{
    return music.airPlayDevices();
}

Speakers::SpeakerList Speakers::apply(const MusicResult<QList<AirPlayDevice>>& result)
{
    // Music not answering says nothing about the speakers: the flags keep what they knew.
    if (!result)
        return std::nullopt;
    const QList<AirPlayDevice>& devices = result.value();
    // AirPlay counts as on only when some device other than this computer is selected. For
    // example, this computer selected plus an unselected speaker gives airPlayOn false but
    // hasSpeakers true.
    setAirPlayOn(std::any_of(devices.cbegin(), devices.cend(),
                             [](const AirPlayDevice& d) { return d.selected && !d.isThisComputer(); }));
    setHasSpeakers(std::any_of(devices.cbegin(), devices.cend(),
                               [](const AirPlayDevice& d) { return !d.isThisComputer(); }));
    return devices;
}

void Speakers::setSpeakers(const QList<AirPlayDevice>& devices)
{
    // The button shows the choice at once; the refresh after the set corrects it.
    setAirPlayOn(std::any_of(devices.cbegin(), devices.cend(),
                             [](const AirPlayDevice& d) { return !d.isThisComputer(); }));
    // Music is told only the names, so the choice is keyed by name alone.
    QStringList names;
    names.reserve(devices.size());
    for (const AirPlayDevice& device : devices)
        names << device.name;
    MusicBridge* music = &m_music;
    m_music.run(
        MusicBridge::Priority::Normal, this, [music, names] { return music->setAirPlayDevices(names); },
        [this](const MusicResult<void>& result) { setSpeakersDone(result); });
}

void Speakers::setSpeakersDone(const MusicResult<void>& result)
{
    // A failed set is only logged. The refresh below runs either way, which replaces the flag
    // guessed in setSpeakers with Music's real state.
    if (!result) {
        const QString message = result.error().message;
        debugLog([&]() -> QString { return QStringLiteral("AirPlay: ") + message; });
    }
    refresh([](const SpeakerList&) {});
}

void Speakers::playOnlyOn(const AirPlayDevice& device)
{
    // A list of this device alone, so every other device is deselected.
    setSpeakers({device});
}

void Speakers::toggle(const AirPlayDevice& device, const QList<AirPlayDevice>& selected)
{
    QList<AirPlayDevice> chosen = selected;
    // The direction follows the device's own selected flag, not whether it is in the list. Removal
    // matches by name, so every entry with that name is taken out.
    if (device.selected)
        chosen.removeIf([&device](const AirPlayDevice& d) { return d.name == device.name; });
    else
        chosen.append(device);
    setSpeakers(chosen);
}

QString Speakers::symbol(const QString& name, const QString& kind)
{
    // "Book" is matched case-sensitively in the name. Any kind not listed here, the empty kind
    // included, falls through to the speaker symbol.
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
