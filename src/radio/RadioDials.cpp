/*
 * Manages the dials: named sets of station ids, each with an optional last station. It also
 * handles switching between them and finding a station across dials. switchDial is the common
 * path. addDial, the deletion of the current dial, and tuneToStation for a station on another dial
 * all end in it. It picks the station to focus before the selection is replaced, then leaves
 * playing, retunes or turns off what was on air.
 */
#include "Radio.h"

#include "RadioDefaults.h"

#include "platform/Defaults.h"

#include <algorithm>

namespace {

// Linear search by id; -1 when no dial has it.
qsizetype dialIndex(const QList<Dial>& dials, const QString& id)
{
    for (qsizetype i = 0; i < dials.size(); ++i) {
        if (dials[i].id == id)
            return i;
    }
    return -1;
}

} // namespace

void Radio::saveDials()
{
    Defaults& defaults = Defaults::standard();
    defaults.setData(RadioDefaults::dials, dialsJSON(m_dials));
    defaults.setString(RadioDefaults::dial, m_dialID);
}

void Radio::switchDial(const QString& id, const std::optional<QString>& station)
{
    // Switching to the current dial does nothing, even when a station is given.
    if (id == m_dialID)
        return;
    const qsizetype index = dialIndex(m_dials, id);
    if (index < 0)
        return;
    // A copy, so the dial's stations and last station survive the list changes below.
    const Dial dial = m_dials[index];

    // Chosen before anything changes: the tuned station keeps the needle when the
    // new dial holds it too.
    std::optional<QString> tuned;
    std::optional<QString> focus = station;
    // When on and no station is given, the tuned station keeps focus if the new dial holds it.
    // Otherwise the dial's last station is focused, which may be nullopt and then applies as an
    // empty id.
    if (m_isOn) {
        tuned = m_tunedID;
        if (!focus)
            focus = tuned && dial.stations.contains(*tuned) ? tuned : dial.last;
    } else if (!focus) {
        focus = dial.last;
    }

    setDialID(id);
    setSelectedIDs(dial.stations);
    setPlaylistFilter(QString());
    saveStations();
    applyStations(focus.value_or(QString()));

    // Off, or tuned to the placeholder: nothing to carry over.
    if (!tuned || tuned->isEmpty())
        return;
    // Checked after applyStations, so this asks whether the new lineup still holds the tuned
    // station.
    if (stationWithID(*tuned))
        return;  // still on the dial: it keeps playing
    // Only the placeholder left means the radio turns off. Otherwise it tunes whatever
    // applyStations left focused.
    if (m_lineup.stations().size() == 1)
        turnOff();
    else
        tuneToIndex(m_lineup.focused());
}

void Radio::addDial()
{
    // Numbering starts at the count plus one and skips names in use. With "Dial 1" and "Dial 3", n
    // starts at 3, which is taken, so the new dial is "Dial 4".
    qsizetype n = m_dials.size() + 1;
    const auto taken = [this](const QString& name) {
        return std::any_of(m_dials.cbegin(), m_dials.cend(), [&](const Dial& dial) { return dial.name == name; });
    };
    while (taken(QStringLiteral("Dial ") + QString::number(n)))
        ++n;
    const Dial dial{newDialID(), QStringLiteral("Dial ") + QString::number(n), {}, std::nullopt};
    QList<Dial> dials = m_dials;
    dials.append(dial);
    setDials(dials);
    saveDials();
    // The new dial has no stations and no last station. It is saved before the switch makes it
    // current.
    switchDial(dial.id);
}

void Radio::renameDial(const QString& id, const QString& name)
{
    const qsizetype index = dialIndex(m_dials, id);
    if (index < 0)
        return;
    QList<Dial> dials = m_dials;
    dials[index].name = name;
    setDials(dials);
    saveDials();
}

void Radio::deleteDial(const QString& id)
{
    // The last remaining dial is never deleted.
    if (m_dials.size() < 2)
        return;
    const qsizetype index = dialIndex(m_dials, id);
    if (index < 0)
        return;
    QList<Dial> dials = m_dials;
    dials.removeAt(index);
    setDials(dials);
    if (id != m_dialID) {
        saveDials();
        return;
    }
    // Cleared first, so that the switch below never takes the first dial for the current one.
    setDialID(QString());
    // Read after setDials, so this is the first dial that is left.
    const QString first = m_dials.front().id;
    switchDial(first);
}

std::optional<QString> Radio::rememberedStation() const
{
    for (const Dial& dial : m_dials) {
        if (dial.id == m_dialID)
            return dial.last ? dial.last : Defaults::standard().stringValue(RadioDefaults::lastStation);
    }
    return Defaults::standard().stringValue(RadioDefaults::lastStation);
}

bool Radio::tuneToStation(const QString& id)
{
    // Other dials are searched only when the current lineup lacks the station. Only the first dial
    // that holds it is switched to.
    if (!stationWithID(id)) {
        for (const Dial& dial : std::as_const(m_dials)) {
            if (dial.stations.contains(id)) {
                const QString dialID = dial.id;  // the switch replaces the list it lives in
                switchDial(dialID, id);
                break;
            }
        }
    }
    // Searched after any switch, so the index is in the lineup now showing. It stays false when no
    // dial held the id.
    for (qsizetype i = 0; i < m_lineup.stations().size(); ++i) {
        if (m_lineup.stations()[i].id == id) {
            tuneToIndex(int(i));
            return true;
        }
    }
    return false;
}
