/*
 * Lists the AirPlay devices Music offers and picks which ones it plays to, each with one script. A
 * device counts only when its reply item has exactly three fields and a text name; the kind and
 * selection read through MusicReply's lenient readers.
 */
#include "MusicBridge.h"

#include "MusicReply.h"
#include "MusicScripts.h"

using namespace MusicReply;

MusicResult<QList<AirPlayDevice>> MusicBridge::airPlayDevices() const
{
    MusicResult<Descriptor> reply = runScript(MusicScripts::airPlayDevices);
    if (!reply)
        return reply.error();

    QList<AirPlayDevice> devices;
    for (const Descriptor& item : descriptorItems(*reply)) {
        const QList<Descriptor> fields = descriptorItems(item);
        // An item of another shape is skipped rather than failing the list, so one odd device
        // still leaves the others listed.
        if (fields.size() != 3)
            continue;
        // A device without a name could not be chosen again by name.
        const std::optional<QString> name = fields[0].stringValue();
        if (!name)
            continue;
        devices.append(AirPlayDevice{*name, textOf(fields[1]), flagOf(fields[2])});
    }
    return devices;
}

MusicResult<void> MusicBridge::setAirPlayDevices(const QStringList& names) const
{
    // Never ask Music to play nowhere.
    if (names.isEmpty())
        return {};
    MusicResult<Descriptor> reply = runScript(MusicScripts::setAirPlayDevices(names));
    if (!reply)
        return reply.error();
    return {};
}
