/*
 * Keeps the stored station list, dials and station names within the bounds dials, stationsPerDial
 * and stationPlaces. keepStoredWithin trims each stored value and writes back only a value that
 * was actually trimmed. It counts what went in one Dropped, and within does the trimming of the
 * dials. Nothing is reported when nothing was dropped; otherwise described() names the counts in
 * one line on standard error.
 */
#include "DialBounds.h"

#include "RadioDefaults.h"

#include "platform/files/Defaults.h"
#include "platform/process/StandardError.h"

#include <QDir>
#include <QSet>

#include <iterator>

namespace DialBounds {

namespace {

// Picks the singular for exactly one, so counted(1, "dial", "dials") gives "1 dial" and counted(3,
// ...) gives "3 dials".
QString counted(qsizetype n, const char* one, const char* many)
{
    return QString::number(n) + u' ' + QString::fromLatin1(n == 1 ? one : many);
}

} // namespace

QString Dropped::described() const
{
    QStringList parts;
    if (dials)
        parts.append(counted(dials, "dial", "dials") + QStringLiteral(" past the first %1").arg(DialBounds::dials));
    if (stationsOfADial)
        parts.append(counted(stationsOfADial, "station", "stations")
                     + QStringLiteral(" past the first %1 of a dial").arg(stationsPerDial));
    if (stationsOfAll)
        parts.append(counted(stationsOfAll, "station", "stations")
                     + QStringLiteral(" past the %1 of all dials together").arg(stationPlaces));
    if (stationList)
        parts.append(counted(stationList, "station", "stations")
                     + QStringLiteral(" past the first %1 of the station list").arg(stationsPerDial));
    if (stationNames)
        parts.append(counted(stationNames, "station name", "station names")
                     + QStringLiteral(" past the %1 kept").arg(stationPlaces));
    // Only the kinds with a nonzero count appear, so nothing dropped gives an empty text.
    return parts.join(QStringLiteral(", "));
}

QList<Dial> within(QList<Dial> list, Dropped& dropped)
{
    // Extra dials are cut from the end first, so their stations never use up the shared
    // stationPlaces.
    if (list.size() > dials) {
        dropped.dials += list.size() - dials;
        list.resize(dials);
    }
    // The budget for all dials together is spent in dial order, so later dials get only what
    // earlier ones left. With a budget of 10 and two dials of 7, the first keeps 7 and the second
    // keeps 3, adding 4 to stationsOfAll.
    qsizetype places = stationPlaces;
    for (Dial& dial : list) {
        if (dial.stations.size() > stationsPerDial) {
            dropped.stationsOfADial += dial.stations.size() - stationsPerDial;
            dial.stations.resize(stationsPerDial);
        }
        if (dial.stations.size() > places) {
            dropped.stationsOfAll += dial.stations.size() - places;
            dial.stations.resize(places);
        }
        // A dial was just cut to at most places, so places never goes below zero.
        places -= dial.stations.size();
    }
    return list;
}

void keepStoredWithin()
{
    Defaults& defaults = Defaults::standard();
    Dropped dropped;

    QSet<QString> inUse;
    if (std::optional<QStringList> stations = RadioDefaults::texts(RadioDefaults::stations)) {
        // The older single station list is trimmed to one dial's bound and written back at once.
        if (stations->size() > stationsPerDial) {
            dropped.stationList = stations->size() - stationsPerDial;
            stations->resize(stationsPerDial);
            RadioDefaults::setTexts(RadioDefaults::stations, *stations);
        }
        inUse.unite(QSet<QString>(stations->cbegin(), stations->cend()));
    }

    // Unreadable dials are left as they are: loading them keeps them aside.
    if (const std::optional<QByteArray> data = defaults.dataValue(RadioDefaults::dials)) {
        if (std::optional<QList<Dial>> stored = dialsFromJSON(*data)) {
            // Comparing with a snapshot keeps the station list's count, taken above, from causing
            // a write of unchanged dials.
            const Dropped before = dropped;
            const QList<Dial> kept = within(std::move(*stored), dropped);
            if (dropped.dials != before.dials || dropped.stationsOfADial != before.stationsOfADial
                || dropped.stationsOfAll != before.stationsOfAll)
                defaults.setData(RadioDefaults::dials, dialsJSON(kept));
            // inUse gathers every station id on the station list or on any kept dial; naming
            // decides what stays below.
            for (const Dial& dial : kept)
                inUse.unite(QSet<QString>(dial.stations.cbegin(), dial.stations.cend()));
        }
    }

    // Names are kept for stations on a dial; past the bound, those of stations on none go first.
    if (std::optional<QHash<QString, QString>> names = RadioDefaults::textMap(RadioDefaults::stationNames);
        names && names->size() > stationPlaces) {
        // The first pass erases only names of stations in no use, stopping once within the bound.
        // The second pass erases any further names in the hash's arbitrary order.
        const qsizetype was = names->size();
        for (auto it = names->begin(); it != names->end() && names->size() > stationPlaces;)
            it = inUse.contains(it.key()) ? std::next(it) : names->erase(it);
        for (auto it = names->begin(); names->size() > stationPlaces;)
            it = names->erase(it);
        dropped.stationNames = was - names->size();
        RadioDefaults::setTextMap(RadioDefaults::stationNames, *names);
    }

    if (!dropped.any())
        return;
    StandardError::report(QStringLiteral("Mivaro: the settings file %1 holds more stations than Mivaro keeps; "
                                         "it dropped %2, and the other settings stay")
                              .arg(QDir::toNativeSeparators(defaults.fileOf(Defaults::applicationDomain)),
                                   dropped.described()));
}

} // namespace DialBounds
