/*
 * Tests the start-up pass that trims stored radio settings to fixed limits: at most 100 dials,
 * 10000 stations on a dial, 20000 stations over all dials together, 10000 on the station list and
 * 20000 station names. Each case writes dials, list and names into a test environment, together
 * with unrelated settings. It then runs keepStoredWithin with stderr captured. Finally it checks
 * that kept dials and stations are prefixes of what was stored, that the other settings are
 * untouched, and that exactly one line reports the excess, or nothing is printed when nothing was
 * over.
 */
#include "radio/DialBounds.h"

#include "platform/files/Defaults.h"
#include "radio/RadioDefaults.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace dial_bounds_test {

// What the settings hold before the start: `dials` dials of `stationsEach` stations,
// a station list of `list` ids and `names` station names, none of them in use.
struct Stored {
    const char* what;
    qsizetype dials;
    qsizetype stationsEach;
    qsizetype list;
    qsizetype names;
    // What stays, and what the line says was dropped (empty: no line).
    qsizetype keptDials;
    qsizetype keptPlaces;  // stations on all dials together
    qsizetype keptList;
    qsizetype keptNames;
    // dropped is text the printed line must contain. An empty string means nothing may be printed.
    const char* dropped;
};

// Builds count ids of the form prefix0, prefix1, …, so a kept list can be compared with the
// expected prefix of the stored one.
QStringList ids(const QString& prefix, qsizetype count)
{
    QStringList list;
    list.reserve(count);
    for (qsizetype n = 0; n < count; ++n)
        list.append(prefix + QString::number(n));
    return list;
}

class DialBoundsAtStart : public ::testing::TestWithParam<Stored> {
protected:
    TestEnvironment env;
};

TEST_P(DialBoundsAtStart, KeepsWhatIsWithinAndDropsOnlyTheExcessWithOneLine)
{
    const Stored& stored = GetParam();
    QList<Dial> dials;
    for (qsizetype d = 0; d < stored.dials; ++d)
        dials.append(Dial{QStringLiteral("D%1").arg(d), QStringLiteral("Dial %1").arg(d),
                          ids(QStringLiteral("d%1-").arg(d), stored.stationsEach), std::nullopt});
    env.defaults().setData(RadioDefaults::dials, dialsJSON(dials));
    RadioDefaults::setTexts(RadioDefaults::stations, ids(QStringLiteral("list-"), stored.list));
    QHash<QString, QString> names;
    // Names use ids that are on no dial and in no list, so they are trimmed by count alone.
    for (const QString& id : ids(QStringLiteral("gone-"), stored.names))
        names.insert(id, QStringLiteral("A name"));
    RadioDefaults::setTextMap(RadioDefaults::stationNames, names);
    // The user's other settings.
    env.defaults().setBool(RadioDefaults::shuffleStations, true);
    env.defaults().setString(RadioDefaults::dial, QStringLiteral("D0"));
    env.defaults().setString(QStringLiteral("musicFolder"), QStringLiteral("/music"));

    // The report goes to stderr, so it is captured to check its text and that there is just one
    // line.
    testing::internal::CaptureStderr();
    DialBounds::keepStoredWithin();
    const QString printed = QString::fromStdString(testing::internal::GetCapturedStderr());

    // A missing or unreadable dials value yields an empty list, so a failed write shows up as a
    // wrong size rather than a crash.
    const QList<Dial> kept = dialsFromJSON(env.defaults().dataValue(RadioDefaults::dials).value_or(QByteArray()))
                                 .value_or(QList<Dial>());
    EXPECT_EQ(kept.size(), stored.keptDials);
    qsizetype places = 0;
    for (qsizetype d = 0; d < kept.size(); ++d) {
        // Dials keep their stored order, so kept dial d must be stored dial d.
        EXPECT_EQ(kept[d].id, dials[d].id);
        // Comparing with the first stations of the stored dial requires trimming to cut from the
        // end of each dial.
        EXPECT_EQ(kept[d].stations, dials[d].stations.first(kept[d].stations.size())) << "the first stations stay";
        places += kept[d].stations.size();
    }
    EXPECT_EQ(places, stored.keptPlaces);
    const QStringList list = RadioDefaults::texts(RadioDefaults::stations).value_or(QStringList());
    EXPECT_EQ(list, ids(QStringLiteral("list-"), stored.keptList));
    EXPECT_EQ(RadioDefaults::textMap(RadioDefaults::stationNames).value_or(QHash<QString, QString>()).size(),
              stored.keptNames);

    // The trim must rewrite only the bounded values. Shuffle, the current dial and an unrelated
    // key must read back as written.
    EXPECT_EQ(env.defaults().boolValue(RadioDefaults::shuffleStations), std::optional<bool>(true));
    EXPECT_EQ(env.defaults().stringValue(RadioDefaults::dial), std::optional<QString>(QStringLiteral("D0")));
    EXPECT_EQ(env.defaults().stringValue(QStringLiteral("musicFolder")), std::optional<QString>(QStringLiteral("/music")));

    if (*stored.dropped == '\0') {
        EXPECT_EQ(printed, QString());
    } else {
        // All excesses share one line: one newline in the output.
        EXPECT_EQ(printed.count(u'\n'), 1) << printed.toStdString();
        // The line names the settings file that was changed.
        EXPECT_TRUE(printed.contains(env.defaults().fileOf(Defaults::applicationDomain))) << printed.toStdString();
        EXPECT_TRUE(printed.contains(QString::fromUtf8(stored.dropped))) << printed.toStdString();
        EXPECT_TRUE(printed.contains(QStringLiteral("the other settings stay"))) << printed.toStdString();
    }
}

using DialBounds::stationPlaces;
using DialBounds::stationsPerDial;
constexpr qsizetype maxDials = DialBounds::dials;

// For example, EverythingOver stores 102 dials of 300 stations. The first 100 dials are kept,
// holding 30000 stations, which is 10000 past the 20000 total, so the report says 10000 and not
// 10600. AllDialsOverByOne stores 3 × 6667 = 20001, one past the total, while each dial stays
// under 10000. DialsFarOver keeps 100 of 60000 empty dials, reporting 59900.
INSTANTIATE_TEST_SUITE_P(
    Radio, DialBoundsAtStart,
    ::testing::Values(
        Stored{"AtEveryBound", maxDials, stationPlaces / maxDials, stationsPerDial, stationPlaces, maxDials,
               stationPlaces, stationsPerDial, stationPlaces, ""},
        Stored{"DialsOverByOne", maxDials + 1, 1, 0, 0, maxDials, maxDials, 0, 0, "1 dial past the first 100"},
        Stored{"DialsFarOver", 60'000, 0, 0, 0, maxDials, 0, 0, 0, "59900 dials past the first 100"},
        Stored{"OneDialAtItsBound", 1, stationsPerDial, 0, 0, 1, stationsPerDial, 0, 0, ""},
        Stored{"OneDialOverByOne", 1, stationsPerDial + 1, 0, 0, 1, stationsPerDial, 0, 0,
               "1 station past the first 10000 of a dial"},
        Stored{"AllDialsOverByOne", 3, 6'667, 0, 0, 3, stationPlaces, 0, 0,
               "1 station past the 20000 of all dials together"},
        Stored{"AllDialsFarOver", maxDials, 1'000, 0, 0, maxDials, stationPlaces, 0, 0,
               "80000 stations past the 20000 of all dials together"},
        Stored{"ListOverByOne", 0, 0, stationsPerDial + 1, 0, 0, 0, stationsPerDial, 0,
               "1 station past the first 10000 of the station list"},
        Stored{"ListFarOver", 0, 0, 200'000, 0, 0, 0, stationsPerDial, 0,
               "190000 stations past the first 10000 of the station list"},
        Stored{"NamesOverByOne", 0, 0, 0, stationPlaces + 1, 0, 0, 0, stationPlaces,
               "1 station name past the 20000 kept"},
        Stored{"EverythingOver", maxDials + 2, 300, stationsPerDial + 3, stationPlaces + 4, maxDials, stationPlaces,
               stationsPerDial, stationPlaces,
               "2 dials past the first 100, 10000 stations past the 20000 of all dials together, 3 stations past "
               "the first 10000 of the station list, 4 station names past the 20000 kept"}),
    [](const auto& info) { return std::string(info.param.what); });

// Checks which names survive the trim: 20000 names of stations off the dial plus 10 of stations on
// it gives 20010. Only 20000 are kept, and all 10 on the dial must be among them.
TEST(DialBoundsNames, NamesOfStationsOnADialAreKeptFirst)
{
    TestEnvironment env;
    const QStringList onDial = ids(QStringLiteral("on-"), 10);
    env.defaults().setData(RadioDefaults::dials, dialsJSON({Dial{QStringLiteral("D"), QStringLiteral("Main"), onDial, {}}}));
    QHash<QString, QString> names;
    for (const QString& id : ids(QStringLiteral("gone-"), stationPlaces))
        names.insert(id, QStringLiteral("Gone"));
    for (const QString& id : onDial)
        names.insert(id, QStringLiteral("On the dial"));
    RadioDefaults::setTextMap(RadioDefaults::stationNames, names);

    testing::internal::CaptureStderr();
    DialBounds::keepStoredWithin();
    // The report is only swallowed here, since only the kept names are checked.
    testing::internal::GetCapturedStderr();

    const QHash<QString, QString> kept = RadioDefaults::textMap(RadioDefaults::stationNames).value_or(QHash<QString, QString>());
    EXPECT_EQ(kept.size(), stationPlaces);
    for (const QString& id : onDial)
        EXPECT_EQ(kept.value(id), QStringLiteral("On the dial")) << id.toStdString();
}

} // namespace dial_bounds_test
