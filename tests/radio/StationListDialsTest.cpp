/*
 * Tests how the radio keeps several dials, each a named list of stations with an optional last
 * station, and how switching, adding, renaming, deleting and tuning move between them. The
 * RadioDials fixture builds a five-playlist library. storeDials then writes the dials, the current
 * dial's id and that dial's stations into the defaults before startRadio, so each test starts as a
 * relaunch over settings left by an earlier run. Each test acts on the Radio or its StationList
 * and reads back the lineup, needle, tuner and defaults. storedDials checks that every change
 * reaches the file.
 */
#include "radio/Radio.h"

#include "platform/files/Defaults.h"
#include "radio/Dial.h"
#include "radio/DialBounds.h"
#include "radio/DialMotion.h"
#include "radio/Lineup.h"
#include "radio/RadioDefaults.h"
#include "radio/StationList.h"
#include "radio/Tuner.h"
#include "support/RadioFixture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace station_list_dials_test {

// P1 to P5 are the ids of the fixture's five playlists; the checks compare ids, not names.
const QString P1 = playlistID(1);
const QString P2 = playlistID(2);
const QString P3 = playlistID(3);
const QString P4 = playlistID(4);
const QString P5 = playlistID(5);

// Five playlists and dials stored by an earlier run; the radio is not made yet.
class RadioDials : public RadioFixture {
protected:
    // Builds only the library and stores nothing, so each test chooses its own dials before
    // starting the radio.
    RadioDials()
    {
        LibraryBuilder library;
        for (int n = 1; n <= 5; ++n)
            library.playlist(playlistID(n), QStringLiteral("Station %1").arg(n));
        setLibrary(library);
    }

    // Writes the dials as JSON and the current dial's id. It also copies the current dial's
    // stations into the plain stations list, so the two stored views agree as a real run would
    // leave them. When no dial has the id current, the stations list stays unset.
    void storeDials(const QList<Dial>& dials, const QString& current)
    {
        environment.defaults().setData(RadioDefaults::dials, dialsJSON(dials));
        environment.defaults().setString(RadioDefaults::dial, current);
        for (const Dial& dial : dials) {
            if (dial.id == current)
                RadioDefaults::setTexts(RadioDefaults::stations, dial.stations);
        }
    }

    // Main [P1, P2], Work [P3, P4] last P4, Empty [].
    Radio& startWithThreeDials()
    {
        // D1 is current, so the lineup starts on Main: the placeholder at index 0, then P1 and P2.
        storeDials({Dial{QStringLiteral("D1"), QStringLiteral("Main"), {P1, P2}, {}},
                    Dial{QStringLiteral("D2"), QStringLiteral("Work"), {P3, P4}, P4},
                    Dial{QStringLiteral("D3"), QStringLiteral("Empty"), {}, {}}},
                   QStringLiteral("D1"));
        return startRadio();
    }

    // A missing key and JSON that does not parse both give an empty list, so a comparison with a
    // non-empty expectation fails instead of throwing.
    QList<Dial> storedDials()
    {
        return dialsFromJSON(environment.defaults().dataValue(RadioDefaults::dials).value_or(QByteArray()))
            .value_or(QList<Dial>());
    }
};

// The radio takes the stored dials only within their bounds, and the file follows.
TEST_F(RadioDials, AStartKeepsTheDialsWithinTheirBound)
{
    // One dial more than DialBounds::dials, all alike, so only the count can explain a dropped
    // dial.
    QList<Dial> dials;
    for (qsizetype n = 0; n <= DialBounds::dials; ++n)
        dials.append(Dial{QStringLiteral("D%1").arg(n), QStringLiteral("Dial %1").arg(n), {P1, P2}, {}});
    storeDials(dials, QStringLiteral("D0"));

    // The dropped dial is reported on stderr, which is captured around the start and the settle so
    // the message can be checked below.
    testing::internal::CaptureStderr();
    Radio& r = startRadio();
    settle();
    const std::string printed = testing::internal::GetCapturedStderr();

    // The first DialBounds::dials dials must be kept in order, both in memory and rewritten to the
    // defaults, and D0's stations must follow the placeholder.
    EXPECT_EQ(r.stationList().dials(), dials.first(DialBounds::dials));
    EXPECT_EQ(storedDials(), dials.first(DialBounds::dials));
    EXPECT_EQ(idsOf(r.lineup().stations()), (QStringList{QString(), P1, P2}));
    EXPECT_NE(printed.find("1 dial past the first 100"), std::string::npos) << printed;
}

// With the tuner off, a switch replaces the lineup with the new dial's stations and puts the
// needle on the dial's last station. Work holds [P3, P4] with last P4, so the lineup is
// [placeholder, P3, P4] and focus and dial position are both 2. The filter is cleared, the tuner
// stays off with nothing tuned, and the dial id and its stations are saved.
TEST_F(RadioDials, SwitchingWithTheRadioOffOnlyMovesTheNeedle)
{
    Radio& r = startWithThreeDials();
    ASSERT_EQ(idsOf(r.lineup().stations()), (QStringList{QString(), P1, P2}));
    // A filter set before the switch, to check that the switch clears it.
    r.stationList().setPlaylistFilter(QStringLiteral("jazz"));

    r.switchDial(QStringLiteral("D2"));
    settle();

    EXPECT_EQ(r.stationList().dialID(), QStringLiteral("D2"));
    EXPECT_EQ(r.stationList().selectedIDs(), (QStringList{P3, P4}));
    EXPECT_EQ(idsOf(r.lineup().stations()), (QStringList{QString(), P3, P4}));
    EXPECT_EQ(r.lineup().focused(), 2) << "the dial's last station";
    EXPECT_EQ(r.dialMotion().pos(), 2.0);
    EXPECT_EQ(r.stationList().playlistFilter(), QString());
    EXPECT_FALSE(r.tuner().isOn());
    EXPECT_FALSE(r.tuner().tunedID().has_value());
    EXPECT_EQ(environment.defaults().stringValue(RadioDefaults::dial), std::optional<QString>(QStringLiteral("D2")));
    EXPECT_EQ(RadioDefaults::texts(RadioDefaults::stations), std::optional<QStringList>({P3, P4}));

    // A station named by the caller wins over the dial's last.
    r.switchDial(QStringLiteral("D1"), P2);
    // Main has no last station, so P2 here can only come from the station passed to switchDial.
    EXPECT_EQ(r.lineup().focusedStation().id, P2);
}

// One case: the second dial's stations and last station, the radio-wide stored last station, and
// the id the needle must land on after switching to that dial.
struct NeedleCase {
    const char* what;
    QStringList stations;
    // last belongs to the dial; lastStation is the radio-wide value under
    // RadioDefaults::lastStation, left unset when absent.
    std::optional<QString> last;
    std::optional<QString> lastStation;
    QString expected;  // the id under the needle; empty for the placeholder
};

class RadioDialNeedle : public RadioDials, public ::testing::WithParamInterface<NeedleCase> {};

TEST_P(RadioDialNeedle, AfterASwitchWithTheRadioOff)
{
    const NeedleCase& c = GetParam();
    storeDials({Dial{QStringLiteral("D1"), QStringLiteral("Main"), {P1}, {}},
                Dial{QStringLiteral("D2"), QStringLiteral("Other"), c.stations, c.last}},
               QStringLiteral("D1"));
    if (c.lastStation)
        environment.defaults().setString(RadioDefaults::lastStation, *c.lastStation);
    Radio& r = startRadio();

    r.switchDial(QStringLiteral("D2"));
    EXPECT_EQ(r.lineup().focusedStation().id, c.expected);
    // The dial position is kept equal to the focused index after a switch.
    EXPECT_EQ(r.dialMotion().pos(), double(r.lineup().focused()));
}

// Read together, the cases say the following. A dial's own last wins when it is on the dial. If
// that last is gone, the first station is used even when the stored last station is on the dial.
// Without a dial last, the stored last station is used if the dial holds it, else the first. An id
// the library lacks is skipped, giving P4, and an empty dial leaves the placeholder.
INSTANTIATE_TEST_SUITE_P(
    Radio, RadioDialNeedle,
    ::testing::Values(NeedleCase{"DialsLast", {P3, P4, P5}, P4, P5, P4},
                      NeedleCase{"StoredLastStation", {P3, P4, P5}, {}, P5, P5},
                      NeedleCase{"StoredLastStationElsewhere", {P3, P4, P5}, {}, P1, P3},
                      NeedleCase{"DialsLastGoneTakesTheFirst", {P3, P4}, P5, P4, P3},
                      NeedleCase{"UnknownToTheLibrary", {QStringLiteral("F999999999999999"), P4}, {}, {}, P4},
                      NeedleCase{"EmptyDial", {}, {}, P1, QString()}),
    [](const auto& info) { return std::string(info.param.what); });

// On the air, switching to a dial that holds the tuned station puts the needle on that station
// rather than on the dial's last, P3, and the tuner keeps P1.
TEST_F(RadioDials, SwitchingWhileOnKeepsTheTunedStationUnderTheNeedle)
{
    storeDials({Dial{QStringLiteral("D1"), QStringLiteral("Main"), {P1, P2}, {}},
                Dial{QStringLiteral("D2"), QStringLiteral("Both"), {P3, P1}, P3}},
               QStringLiteral("D1"));
    Radio& r = startRadio();
    // Turned on and tuned without settling, so the switch sees P1 on the air.
    r.tuner().setIsOn(true);
    r.tuner().setTunedID(P1);

    r.switchDial(QStringLiteral("D2"));
    EXPECT_EQ(r.lineup().focusedStation().id, P1);
    EXPECT_EQ(r.tuner().tunedID(), std::optional<QString>(P1));
}

// Switching to the current dial, even with a station named, and switching to an id no dial has are
// both ignored. Neither sends a lineup or dial-id signal, and the needle stays at 1, Main's first
// station, not at the named P2.
TEST_F(RadioDials, SwitchingToTheCurrentOrAnUnknownDialChangesNothing)
{
    Radio& r = startWithThreeDials();
    // Spies attached after the start count only the two switches below.
    QSignalSpy stations(&r.lineup(), &Lineup::stationsChanged);
    QSignalSpy dial(&r.stationList(), &StationList::dialIDChanged);
    r.switchDial(QStringLiteral("D1"), P2);
    r.switchDial(QStringLiteral("nope"));
    EXPECT_EQ(stations.count(), 0);
    EXPECT_EQ(dial.count(), 0);
    EXPECT_EQ(r.lineup().focused(), 1);
}

// names are the existing dials' names; added is the name the new dial must take.
struct AddCase {
    const char* what;
    QStringList names;
    const char* added;
};

class RadioAddDial : public RadioDials, public ::testing::WithParamInterface<AddCase> {};

// The new dial is named "Dial N", where N is the smallest number from the dial count plus one that
// no existing name uses exactly. With Main and Dial 3, the count 2 gives 3, which is taken, so
// Dial 4. With A, B and C the search starts at 4 although 1 to 3 are free. A lowercase "dial 3"
// does not block "Dial 3".
TEST_P(RadioAddDial, TakesTheSmallestFreeNumberFromTheCountOn)
{
    QList<Dial> dials;
    for (const QString& name : GetParam().names)
        dials.append(Dial{newDialID(), name, {P1}, P1});
    storeDials(dials, dials[0].id);
    Radio& r = startRadio();

    // The new dial is empty and becomes current. The lineup keeps only the placeholder under the
    // needle, and the dials are saved at once.
    r.stationList().addDial();
    ASSERT_EQ(r.stationList().dials().size(), dials.size() + 1);
    const Dial& added = r.stationList().dials().last();
    EXPECT_EQ(added.name, QString::fromUtf8(GetParam().added));
    EXPECT_TRUE(added.stations.isEmpty());
    EXPECT_FALSE(added.last.has_value());
    EXPECT_EQ(r.stationList().dialID(), added.id);
    EXPECT_EQ(idsOf(r.lineup().stations()), QStringList{QString()});
    EXPECT_EQ(r.lineup().focused(), 0);
    EXPECT_EQ(storedDials(), r.stationList().dials());
}

INSTANTIATE_TEST_SUITE_P(Radio, RadioAddDial,
                         ::testing::Values(AddCase{"ThreeTaken", {"Main", "Dial 3"}, "Dial 4"},
                                           AddCase{"TwoTaken", {"Main", "Dial 2"}, "Dial 3"},
                                           AddCase{"OnlyMain", {"Main"}, "Dial 2"},
                                           AddCase{"CaseMatters", {"Main", "dial 3"}, "Dial 3"},
                                           AddCase{"BelowTheCountIsNotUsed", {"A", "B", "C"}, "Dial 4"}),
                         [](const auto& info) { return std::string(info.param.what); });

// A rename stores the text untouched, with its spaces and even when another dial already has that
// name. The unknown id is ignored, and index 1 is Work, D2.
TEST_F(RadioDials, RenameKeepsTheTextAsGiven)
{
    Radio& r = startWithThreeDials();
    r.stationList().renameDial(QStringLiteral("D2"), QStringLiteral("  Main "));
    r.stationList().renameDial(QStringLiteral("nope"), QStringLiteral("x"));
    EXPECT_EQ(r.stationList().dials()[1].name, QStringLiteral("  Main "));
    EXPECT_EQ(storedDials(), r.stationList().dials());
}

// Deleting a dial that is not current, or one that does not exist, changes only the dial list and
// its saved copy. D1 stays current and the lineup sends no change.
TEST_F(RadioDials, DeletingAnotherDialTouchesOnlyTheDials)
{
    Radio& r = startWithThreeDials();
    QSignalSpy stations(&r.lineup(), &Lineup::stationsChanged);
    r.stationList().deleteDial(QStringLiteral("D2"));
    r.stationList().deleteDial(QStringLiteral("nope"));
    EXPECT_EQ(r.stationList().dials().size(), 2);
    EXPECT_EQ(storedDials(), r.stationList().dials());
    EXPECT_EQ(r.stationList().dialID(), QStringLiteral("D1"));
    EXPECT_EQ(stations.count(), 0);
}

// Deleting the current dial moves to the first dial left and applies the usual needle rule. Main
// has no last, and it holds the stored last station P2, so the needle goes there. The new current
// id is saved as well.
TEST_F(RadioDials, DeletingTheCurrentDialSwitchesToTheFirstLeft)
{
    storeDials({Dial{QStringLiteral("D1"), QStringLiteral("Main"), {P1, P2}, {}},
                Dial{QStringLiteral("D2"), QStringLiteral("Work"), {P3, P4, P5}, P5}},
               QStringLiteral("D2"));
    environment.defaults().setString(RadioDefaults::lastStation, P2);
    Radio& r = startRadio();

    r.stationList().deleteDial(QStringLiteral("D2"));
    EXPECT_EQ(r.stationList().dialID(), QStringLiteral("D1"));
    EXPECT_EQ(r.stationList().selectedIDs(), (QStringList{P1, P2}));
    EXPECT_EQ(r.lineup().focusedStation().id, P2) << "no last on the dial: the stored last station";
    EXPECT_EQ(storedDials(), r.stationList().dials());
    EXPECT_EQ(environment.defaults().stringValue(RadioDefaults::dial), std::optional<QString>(QStringLiteral("D1")));

    // The last dial stays.
    r.stationList().deleteDial(QStringLiteral("D1"));
    // Deleting the only remaining dial is refused: the count stays at one.
    EXPECT_EQ(r.stationList().dials().size(), 1);
}

// tuneToStation returns false for P5, which is on no dial, and nothing moves. P4 is held by D2 and
// D3; the switch goes to D2, the earlier one, with the needle on P4. P2 is already on the current
// D2, so the dial stays.
TEST_F(RadioDials, TuneToStationSwitchesToTheFirstDialHoldingIt)
{
    storeDials({Dial{QStringLiteral("D1"), QStringLiteral("Main"), {P1}, {}},
                Dial{QStringLiteral("D2"), QStringLiteral("Two"), {P2, P4}, P2},
                Dial{QStringLiteral("D3"), QStringLiteral("Three"), {P4}, {}}},
               QStringLiteral("D1"));
    Radio& r = startRadio();

    EXPECT_FALSE(r.tuneToStation(P5));
    EXPECT_EQ(r.stationList().dialID(), QStringLiteral("D1"));

    EXPECT_TRUE(r.tuneToStation(P4));
    EXPECT_EQ(r.stationList().dialID(), QStringLiteral("D2"));
    EXPECT_EQ(r.lineup().focusedStation().id, P4);

    EXPECT_TRUE(r.tuneToStation(P2));
    EXPECT_EQ(r.stationList().dialID(), QStringLiteral("D2"));
}

} // namespace station_list_dials_test
