// The station list: the first run's pick, following the library's playlists, the
// needle after a rebuild, edits and detail loads. Most tests go through the radio;
// the last ones take the part alone, over a lineup of its own and hooks that stand
// in for the tuner, the dial and the art. The dials have a file of their own.

#include "radio/Radio.h"
#include "radio/StationList.h"

#include "music/MusicBridge.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "platform/files/Defaults.h"
#include "radio/CoversStore.h"
#include "radio/DialMotion.h"
#include "radio/RadioDefaults.h"
#include "radio/Tuner.h"
#include "support/RadioFixture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <tuple>

namespace station_list_test {

// OLD1 and OLD2 are ids the libraries in these tests never hold; stored names are what let later
// loads match them to playlists.
const QString P1 = playlistID(1);
const QString P2 = playlistID(2);
const QString P3 = playlistID(3);
const QString P4 = playlistID(4);
const QString P5 = playlistID(5);
const QString OLD1 = playlistID(901);
const QString OLD2 = playlistID(902);

// Station names in lineup order, the placeholder included.
QStringList namesOf(const QList<Station>& stations)
{
    QStringList names;
    for (const Station& station : stations)
        names.append(station.name);
    return names;
}

// ---- The first run's pick ----

struct NameCase {
    const char* name;
    bool matches;
};

// Lets gtest print a failing case as its quoted name.
void PrintTo(const NameCase& c, std::ostream* out)
{
    *out << '"' << c.name << '"';
}

// Read together, the cases say that a name matches when it has a decimal frequency like 90.3 or
// 101.1, in any script's digits. Radio at a word start in any case also matches, and so does FM as
// a word of its own, bounded by spaces, hyphens or brackets. FM joined to letters (accented ones
// too), digits or an underscore does not match. Whole numbers, a single digit before the dot, a
// letter after it, and the empty name fail.
class RadioStationName : public ::testing::TestWithParam<NameCase> {};

TEST_P(RadioStationName, LooksLikeAStation)
{
    EXPECT_EQ(StationList::looksLikeStation(QString::fromUtf8(GetParam().name)), GetParam().matches) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Radio, RadioStationName,
    ::testing::Values(NameCase{"Indie 90.3", true}, NameCase{"Swing 101.1 Mix", true}, NameCase{"MY RADIO", true},
                      NameCase{"Old Radiophonic Hour", true}, NameCase{"Jazz FM", true}, NameCase{"fm hits", true},
                      NameCase{"Rock-Fm", true}, NameCase{"FM", true}, NameCase{"Talk (fm)", true},
                      NameCase{"Top 40", false}, NameCase{"Vol 2.5", false}, NameCase{"FMX Hits", false},
                      NameCase{"Alfm", false}, NameCase{"Befmaster", false}, NameCase{"fm2", false},
                      NameCase{"Fm_club", false}, NameCase{"CaféFM", false}, NameCase{"Éfm", false},
                      NameCase{"Mix 9.5", false}, NameCase{"Best 100.x", false}, NameCase{"Arabic ٩٠.٣", true},
                      NameCase{"", false}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Playlists named like stations and not, in Music's order.
LibraryBuilder firstRunLibrary()
{
    // Only Workout fails the station test, so the first-run pick is P2, P3 and P4 in the library's
    // order.
    LibraryBuilder library;
    library.playlist(P1, QStringLiteral("Workout"))
        .playlist(P2, QStringLiteral("Jazz FM"))
        .playlist(P3, QStringLiteral("Indie 90.3"))
        .playlist(P4, QStringLiteral("MY RADIO"));
    return library;
}

using RadioFirstRun = RadioFixture;

// With no stored stations, the matching playlists become the selection. They are saved both as the
// stations list and as the first dial, and they fill the lineup after the Radio Off placeholder.
// The needle lands on the first real station, the editor hook is not called, and names are kept
// for later matching. Each picked station's details are read and its two songs arrive.
TEST_F(RadioFirstRun, PicksThePlaylistsNamedLikeStations)
{
    setLibrary(firstRunLibrary());
    Radio& r = makeRadio();
    int opened = 0;
    // Set between makeRadio and startRadio, so a call made during the start would be counted.
    r.onOpenStations = [&] { ++opened; };
    startRadio();

    EXPECT_EQ(r.stationList().selectedIDs(), (QStringList{P2, P3, P4}));
    EXPECT_EQ(RadioDefaults::texts(RadioDefaults::stations), std::optional<QStringList>({P2, P3, P4}));
    EXPECT_EQ(r.stationList().dials()[0].stations, (QStringList{P2, P3, P4}));
    EXPECT_EQ(namesOf(r.lineup().stations()),
              (QStringList{QStringLiteral("Radio Off"), QStringLiteral("Jazz FM"), QStringLiteral("Indie 90.3"),
                           QStringLiteral("MY RADIO")}));
    EXPECT_EQ(r.lineup().focused(), 1);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(RadioDefaults::textMap(RadioDefaults::stationNames)->value(P3), QStringLiteral("Indie 90.3"));
    EXPECT_EQ(detailReads(), (QStringList{P2, P3, P4}));
    for (qsizetype i = 1; i < r.lineup().stations().size(); ++i)
        EXPECT_EQ(r.lineup().stations()[i].durations.size(), 2) << i;
}

// A library's arrival takes several turns, with what came meanwhile (a frame the
// views asked for) between them: the lists, then the dial, then its loads and the save.
TEST_F(RadioFirstRun, AFrameComesBetweenReadingTheLibraryShowingTheDialAndLoadingIt)
{
    setLibrary(firstRunLibrary());
    Radio& r = makeRadio();
    // Playlists known, stations on the dial with the placeholder, songs read, stations saved.
    using Seen = std::tuple<qsizetype, qsizetype, bool, bool>;
    QList<Seen> frames;
    // Each library or lineup change queues a zero-delay callback. It runs once the current turn is
    // over, so the snapshot shows what the next frame would draw, not the state inside the signal.
    const auto askForFrame = [&] {
        Scheduler::shared().after(0, &r, [&] {
            frames.append({r.stationList().library().allPlaylists().size(), r.lineup().stations().size(),
                           !detailReads().isEmpty(), RadioDefaults::texts(RadioDefaults::stations).has_value()});
        });
    };
    QObject::connect(&r.stationList().library(), &MusicCatalog::allPlaylistsChanged, &r, askForFrame);
    QObject::connect(&r.lineup(), &Lineup::stationsChanged, &r, askForFrame);
    // A query answered between the arrival and the save looks for the stations on the dial.
    std::optional<bool> arrivedWhenDialListedPick;
    // Catches the first change in which the first dial lists the pick, and records whether the
    // station list reported a library at that moment.
    QObject::connect(&r.stationList(), &StationList::dialsChanged, &r, [&] {
        if (r.stationList().dials()[0].stations == QStringList{P2, P3, P4})
            arrivedWhenDialListedPick = r.stationList().hasLibrary();
    });
    startRadio();
    EXPECT_EQ(arrivedWhenDialListedPick, false) << "the library is told arrived before the dial lists its stations";

    ASSERT_GE(frames.size(), 2);
    // Frame 0 has four playlists read but only the placeholder in the lineup; frame 1 has the
    // placeholder plus three. Neither has details read or a save, so both of those come after the
    // dial is shown.
    EXPECT_EQ(frames[0], Seen(4, 1, false, false)) << "the library read, the dial not shown yet";
    EXPECT_EQ(frames[1], Seen(4, 4, false, false)) << "the dial shown, its songs not asked for yet";
    EXPECT_EQ(detailReads(), (QStringList{P2, P3, P4}));
    EXPECT_EQ(RadioDefaults::texts(RadioDefaults::stations), std::optional<QStringList>({P2, P3, P4}));
}

// When no playlist looks like a station, the editor hook runs once and an empty list is saved. The
// lineup holds only the placeholder, with position and focus at 0 and no reads. A minute later,
// when the next library load has had time to run, the hook has still run only once.
TEST_F(RadioFirstRun, NothingLikeAStationOpensTheStationEditorOnce)
{
    LibraryBuilder library;
    library.playlist(P1, QStringLiteral("Top 40")).playlist(P2, QStringLiteral("Vol 2.5"));
    setLibrary(library);
    Radio& r = makeRadio();
    int opened = 0;
    r.onOpenStations = [&] { ++opened; };
    startRadio();

    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(r.stationList().selectedIDs().isEmpty());
    EXPECT_EQ(RadioDefaults::texts(RadioDefaults::stations), std::optional<QStringList>(QStringList()))
        << "stored empty, so the next launch is no first run";
    EXPECT_EQ(idsOf(r.lineup().stations()), QStringList{QString()});
    EXPECT_EQ(r.dialMotion().pos(), 0.0);
    EXPECT_EQ(r.lineup().focused(), 0);
    EXPECT_TRUE(detailReads().isEmpty());

    time.advance(60);
    EXPECT_EQ(opened, 1);
}

// Without onOpenStations set, the same case goes quietly with nothing selected.
TEST_F(RadioFirstRun, WithoutACallbackNothingHappens)
{
    setLibrary(LibraryBuilder().playlist(P1, QStringLiteral("Top 40")));
    Radio& r = startRadio();
    EXPECT_TRUE(r.stationList().selectedIDs().isEmpty());
}

// stored is the raw value put under the stations key, absent for none; selected is the selection
// expected after the start.
struct StoredListCase {
    const char* what;
    std::optional<QVariant> stored;
    QStringList selected;
};

class RadioFirstRunDecision : public RadioFixture, public ::testing::WithParamInterface<StoredListCase> {};

// Only a list whose every element is text counts as stored stations, even an empty one. A mixed
// list or a single text counts as nothing stored, and the first-run pick applies.
TEST_P(RadioFirstRunDecision, FollowsTheStoredList)
{
    setLibrary(firstRunLibrary());
    // Written as a raw QVariant into the application domain, so values the typed setters would not
    // produce can be stored.
    if (const std::optional<QVariant>& stored = GetParam().stored)
        environment.defaults().setValueIn(Defaults::applicationDomain, RadioDefaults::stations, *stored);
    Radio& r = startRadio();
    EXPECT_EQ(r.stationList().selectedIDs(), GetParam().selected);
}

INSTANTIATE_TEST_SUITE_P(
    Radio, RadioFirstRunDecision,
    ::testing::Values(StoredListCase{"Absent", std::nullopt, {P2, P3, P4}},
                      StoredListCase{"EmptyList", QVariant(QVariantList()), {}},
                      StoredListCase{"AList", QVariant(QVariantList{P1}), {P1}},
                      StoredListCase{"NotAListOfTexts", QVariant(QVariantList{P1, qint64(3)}), {P2, P3, P4}},
                      StoredListCase{"Text", QVariant(P1), {P2, P3, P4}}),
    [](const auto& info) { return std::string(info.param.what); });

// With automation refused, the load fails. The tuner shows the permission text, nothing is saved,
// the lineup is only the placeholder, and a retry a minute later still saves nothing. Once
// allowed, the next load makes the first-run pick. After that the pick is settled: toggling P2 off
// survives another load.
TEST_F(RadioFirstRun, WaitsForALoadThatSucceeds)
{
    setLibrary(firstRunLibrary());
    music().setAutomationAllowed(false);
    Radio& r = makeRadio();
    int opened = 0;
    r.onOpenStations = [&] { ++opened; };
    startRadio();

    EXPECT_EQ(r.tuner().status(), QStringLiteral("Allow Music in Settings › Privacy › Automation"));
    EXPECT_FALSE(environment.defaults().exists(RadioDefaults::stations));
    EXPECT_EQ(idsOf(r.lineup().stations()), QStringList{QString()});

    time.advance(60);
    EXPECT_FALSE(environment.defaults().exists(RadioDefaults::stations));

    music().setAutomationAllowed(true);
    time.advance(60);
    EXPECT_EQ(r.stationList().selectedIDs(), (QStringList{P2, P3, P4}));
    EXPECT_EQ(RadioDefaults::texts(RadioDefaults::stations), std::optional<QStringList>({P2, P3, P4}));
    EXPECT_EQ(idsOf(r.lineup().stations()), (QStringList{QString(), P2, P3, P4}));
    EXPECT_EQ(opened, 0);

    // Picked once: later loads leave the user's list alone.
    r.stationList().toggleStation(P2);
    time.advance(60);
    EXPECT_EQ(r.stationList().selectedIDs(), (QStringList{P3, P4}));
}

// A music folder with nothing in it yet (empty, not readable, a drive not mounted):
// nothing picked, nothing saved, until a load brings music.
TEST_F(RadioFirstRun, WaitsForALoadThatBringsMusic)
{
    // An empty library counts as arrived but decides nothing: no save and no editor hook, so the
    // pick waits for a load that brings playlists. Once the pick is made, a later empty library
    // leaves the saved stations as they are.
    Radio& r = makeRadio();
    int opened = 0;
    r.onOpenStations = [&] { ++opened; };
    startRadio();

    EXPECT_TRUE(r.stationList().hasLibrary()) << "an empty library still arrives";
    EXPECT_FALSE(environment.defaults().exists(RadioDefaults::stations));
    EXPECT_EQ(opened, 0) << "no editor for a library with nothing to choose";
    time.advance(60);
    EXPECT_FALSE(environment.defaults().exists(RadioDefaults::stations));

    setLibrary(firstRunLibrary());
    time.advance(60);
    EXPECT_EQ(r.stationList().selectedIDs(), (QStringList{P2, P3, P4}));
    EXPECT_EQ(RadioDefaults::texts(RadioDefaults::stations), std::optional<QStringList>({P2, P3, P4}));
    EXPECT_EQ(idsOf(r.lineup().stations()), (QStringList{QString(), P2, P3, P4}));
    EXPECT_EQ(opened, 0);

    // The music gone again (the drive taken out): the pick stays.
    setLibrary(MusicLibrary());
    time.advance(60);
    EXPECT_EQ(RadioDefaults::texts(RadioDefaults::stations), std::optional<QStringList>({P2, P3, P4}));
}

// The demo library stood in for a music folder that is read at last during the run:
// the loads start over from the settings as they stand then (the user's own again).
struct ReplacedCase {
    // opened is how many times the editor hook must have run.
    const char* what;
    std::optional<QStringList> usersStations;  // what the user's own settings hold; none: no stations yet
    QStringList selected;
    int opened;
};

class RadioLibraryReplaced : public RadioFixture, public ::testing::WithParamInterface<ReplacedCase> {};

// A run on the demo library makes its pick and sets demoStations. The application domain is then
// wiped and optionally given a station list, as a user's own settings file would be, and
// libraryReplaced starts again from it. With no list, a first run over the new library picks only
// Rock 101.1. With a list, that list is kept, P1 included. The demo mark is removed in both cases.
TEST_P(RadioLibraryReplaced, StartsOverFromTheStoredSettings)
{
    const ReplacedCase& c = GetParam();
    setLibrary(firstRunLibrary());
    Radio& r = makeRadio();
    int opened = 0;
    r.onOpenStations = [&] { ++opened; };
    r.stationList().setLibraryIsDemo(true);
    startRadio();
    ASSERT_EQ(r.stationList().selectedIDs(), (QStringList{P2, P3, P4}));
    EXPECT_EQ(environment.defaults().boolValue(RadioDefaults::demoStations), true);

    // The folder's library, and the settings as the user's own file has them.
    setLibrary(LibraryBuilder()
                   .playlist(P5, QStringLiteral("Rock 101.1"))
                   .playlist(playlistID(6), QStringLiteral("Ann Arbor"))
                   .playlist(playlistID(7), QStringLiteral("Bo")));
    Defaults& user = environment.defaults();
    // The empty domain removes everything the demo run stored.
    user.setDomain(Defaults::applicationDomain, {});
    if (c.usersStations)
        RadioDefaults::setTexts(RadioDefaults::stations, *c.usersStations);
    r.stationList().setLibraryIsDemo(false);
    r.stationList().libraryReplaced();
    settle();

    EXPECT_EQ(r.stationList().selectedIDs(), c.selected);
    EXPECT_EQ(RadioDefaults::texts(RadioDefaults::stations), std::optional<QStringList>(c.selected));
    EXPECT_FALSE(user.exists(RadioDefaults::demoStations));
    EXPECT_EQ(opened, c.opened);
    // P1 is not in the new library, so it stays selected but is left off the lineup.
    QStringList shown{QString()};
    for (const QString& id : c.selected)
        if (id != P1)
            shown.append(id);
    EXPECT_EQ(idsOf(r.lineup().stations()), shown);

    // The folder gone again (the drive taken out), then back: the dial's stations are kept.
    setLibrary(MusicLibrary());
    // Advancing a minute lets the next library load run over the empty library.
    time.advance(60);
    EXPECT_EQ(r.stationList().selectedIDs(), c.selected);
    EXPECT_EQ(RadioDefaults::texts(RadioDefaults::stations), std::optional<QStringList>(c.selected));
    setLibrary(LibraryBuilder()
                   .playlist(P5, QStringLiteral("Rock 101.1"))
                   .playlist(playlistID(6), QStringLiteral("Ann Arbor"))
                   .playlist(playlistID(7), QStringLiteral("Bo")));
    // After the folder returns, the lineup matches the earlier one and the editor hook has not run
    // again.
    time.advance(60);
    EXPECT_EQ(idsOf(r.lineup().stations()), shown);
    EXPECT_EQ(opened, c.opened);
}

INSTANTIATE_TEST_SUITE_P(
    Radio, RadioLibraryReplaced,
    ::testing::Values(ReplacedCase{"FirstRun", std::nullopt, {P5}, 0},
                      ReplacedCase{"UsersOwnStations", QStringList{playlistID(6), P1}, {playlistID(6), P1}, 0}),
    [](const auto& info) { return std::string(info.param.what); });

// ---- Later loads ----

// An earlier run left a list of stations; its library is given per test.
class RadioStationList : public RadioFixture {
protected:
    // Stores the selection and, when given, last-known names by id, which loads use to match ids
    // that vanished from the library.
    void storeStations(const QStringList& ids, const QHash<QString, QString>& names = {})
    {
        RadioDefaults::setTexts(RadioDefaults::stations, ids);
        if (!names.isEmpty())
            RadioDefaults::setTextMap(RadioDefaults::stationNames, names);
    }
};

// After a reload that renames P1 and removes P2, the lineup drops P2 and shows the new name. The
// needle stays on P3 while its index goes from 3 to 2. The selection and the name map still hold
// P2, and P1 keeps its songs through the rename.
TEST_F(RadioStationList, FollowsRenamedAndVanishedPlaylists)
{
    LibraryBuilder library;
    library.playlist(P1, QStringLiteral("One"))
        .playlist(P2, QStringLiteral("Two"))
        .playlist(P3, QStringLiteral("Three"));
    setLibrary(library);
    storeStations({P1, P2, P3});
    Radio& r = startRadio();
    // The needle is on P3 at index 3, so the reload has to follow the station rather than the
    // index.
    r.lineup().setFocused(3);

    library.library.playlists[0].name = QStringLiteral("Uno");
    library.library.playlists.removeAt(1);
    setLibrary(library);
    time.advance(60);

    EXPECT_EQ(idsOf(r.lineup().stations()), (QStringList{QString(), P1, P3}));
    EXPECT_EQ(r.lineup().stations()[1].name, QStringLiteral("Uno"));
    EXPECT_EQ(r.lineup().focusedStation().id, P3) << "the needle stays on its station";
    EXPECT_EQ(r.stationList().selectedIDs(), (QStringList{P1, P2, P3})) << "a vanished id is kept";
    const auto names = RadioDefaults::textMap(RadioDefaults::stationNames);
    ASSERT_TRUE(names);
    EXPECT_EQ(names->value(P1), QStringLiteral("Uno"));
    EXPECT_EQ(names->value(P2), QStringLiteral("Two")) << "the last known name stays while a dial lists it";
    EXPECT_EQ(r.lineup().stations()[1].durations.size(), 2) << "a renamed station keeps its songs";
}

// OLD1 is not in the library, but its stored name, Night FM, matches the new playlist NEW. On
// start, every stored reference to OLD1 moves to NEW. That covers the selection, both dials and
// their last stations, the stored last station, OLD1's cover style and custom cover, and the name
// map, which drops OLD1.
TEST_F(RadioStationList, APlaylistMadeAgainTakesTheOldPlace)
{
    const QString NEW = playlistID(77);
    LibraryBuilder library;
    library.playlist(P1, QStringLiteral("One"))
        .playlist(NEW, QStringLiteral("Night FM"))
        .playlist(P3, QStringLiteral("Three"));
    setLibrary(library);
    storeStations({P1, OLD1, P3}, {{P1, QStringLiteral("One")}, {OLD1, QStringLiteral("Night FM")}});
    environment.defaults().setData(RadioDefaults::dials,
                                   dialsJSON({Dial{QStringLiteral("D1"), QStringLiteral("Main"), {P1, OLD1, P3}, OLD1},
                                              Dial{QStringLiteral("D2"), QStringLiteral("Other"), {OLD1}, OLD1}}));
    environment.defaults().setString(RadioDefaults::dial, QStringLiteral("D1"));
    environment.defaults().setString(RadioDefaults::lastStation, OLD1);
    CoversStore::storeCoverStyle(CoverStyle::Custom, OLD1);
    // A 480 by 480 blue image saved as OLD1's custom cover, to see it carried over to NEW.
    QImage cover(480, 480, QImage::Format_RGB32);
    cover.fill(Qt::blue);
    ASSERT_TRUE(CoversStore::writeCover(OLD1, cover));

    Radio& r = startRadio();

    EXPECT_EQ(r.stationList().selectedIDs(), (QStringList{P1, NEW, P3}));
    EXPECT_EQ(idsOf(r.lineup().stations()), (QStringList{QString(), P1, NEW, P3}));
    EXPECT_EQ(r.lineup().focusedStation().id, NEW) << "the last station followed the playlist";
    EXPECT_EQ(environment.defaults().stringValue(RadioDefaults::lastStation), std::optional<QString>(NEW));
    EXPECT_EQ(r.lineup().stations()[2].coverStyle, std::optional<CoverStyle>(CoverStyle::Custom));
    EXPECT_FALSE(r.lineup().stations()[2].customCover.isNull());
    EXPECT_EQ(r.stationList().dials()[1].stations, QStringList{NEW});
    EXPECT_EQ(r.stationList().dials()[1].last, std::optional<QString>(NEW));
    EXPECT_EQ(dialsFromJSON(*environment.defaults().dataValue(RadioDefaults::dials)), r.stationList().dials());
    const auto names = RadioDefaults::textMap(RadioDefaults::stationNames);
    EXPECT_EQ(names->value(NEW), QStringLiteral("Night FM"));
    EXPECT_FALSE(names->contains(OLD1));
}

struct VanishedCase {
    const char* what;
    QStringList stored;
    QStringList expected;
};

class RadioVanishedPair : public RadioStationList, public ::testing::WithParamInterface<VanishedCase> {};

// Two stations of one name find two different playlists, the earlier in the
// dial's order taking the earlier in Music's.
TEST_P(RadioVanishedPair, FindTwoDifferentPlaylists)
{
    LibraryBuilder library;
    library.playlist(P1, QStringLiteral("Mix FM"))
        .playlist(P2, QStringLiteral("Other"))
        .playlist(P3, QStringLiteral("Mix FM"));
    setLibrary(library);
    storeStations(GetParam().stored, {{OLD1, QStringLiteral("Mix FM")}, {OLD2, QStringLiteral("Mix FM")}});
    Radio& r = startRadio();
    EXPECT_EQ(r.stationList().selectedIDs(), GetParam().expected);
}

// Whichever order OLD1 and OLD2 are stored in, the earlier in the list takes P1 and the later
// takes P3. A playlist already listed is not matched again, so with P1 listed, OLD2 takes P3. With
// both Mix FM playlists listed, OLD1 finds none and stays as it is.
INSTANTIATE_TEST_SUITE_P(Radio, RadioVanishedPair,
                         ::testing::Values(VanishedCase{"InOrder", {OLD1, OLD2}, {P1, P3}},
                                           VanishedCase{"Reversed", {OLD2, OLD1}, {P1, P3}},
                                           VanishedCase{"OneAlreadyListed", {P1, OLD2}, {P1, P3}},
                                           VanishedCase{"MoreStationsThanPlaylists", {P1, P3, OLD1}, {P1, P3, OLD1}}),
                         [](const auto& info) { return std::string(info.param.what); });

// An album id is never matched by name, even to a playlist whose name equals the stored one; it
// stays selected as it is.
TEST_F(RadioStationList, AVanishedAlbumStationIsNeverMatched)
{
    const QString album = QStringLiteral("album:00000000000000aa");
    setLibrary(LibraryBuilder().playlist(P1, QStringLiteral("Mix FM")));
    storeStations({album}, {{album, QStringLiteral("Mix FM")}});
    Radio& r = startRadio();
    EXPECT_EQ(r.stationList().selectedIDs(), QStringList{album});
}

TEST_F(RadioStationList, AnUnchangedLibraryLeavesTheDialAlone)
{
    LibraryBuilder library;
    library.playlist(P1, QStringLiteral("One")).playlist(P2, QStringLiteral("Two"));
    setLibrary(library);
    storeStations({P1, P2});
    Radio& r = startRadio();
    r.lineup().setFocused(2);
    // A position between stations, which has to survive the reload unchanged.
    r.dialMotion().setPos(1.5);
    // Reads so far, to check that the reload adds none.
    const int reads = int(detailReads().size());
    // The covers beside the needle decoded for the views first (told as a change).
    settle();

    // Attached after settling, because the cover decoding just before also reports a change.
    QSignalSpy stations(&r.lineup(), &Lineup::stationsChanged);
    time.advance(60);
    EXPECT_EQ(stations.count(), 0);
    EXPECT_EQ(r.lineup().focused(), 2);
    EXPECT_EQ(r.dialMotion().pos(), 1.5);
    EXPECT_EQ(detailReads().size(), reads);
}

// These checks cover applyStations. A named station puts the needle on it, and no argument keeps
// the station already under it. The empty text means the stored last station. An unknown id falls
// to index 1, the first real station, never the placeholder, and the dial position follows it.
// With the stored last station removed, the empty text also gives index 1.
TEST_F(RadioStationList, NeedleRules)
{
    LibraryBuilder library;
    library.playlist(P1, QStringLiteral("One"))
        .playlist(P2, QStringLiteral("Two"))
        .playlist(P3, QStringLiteral("Three"));
    setLibrary(library);
    storeStations({P1, P2, P3});
    environment.defaults().setString(RadioDefaults::lastStation, P3);
    Radio& r = startRadio();
    EXPECT_EQ(r.lineup().focusedStation().id, P3) << "the last station tuned";

    r.stationList().applyStations(P2);
    EXPECT_EQ(r.lineup().focused(), 2);
    r.stationList().applyStations();
    EXPECT_EQ(r.lineup().focused(), 2) << "no focus keeps the station under the needle";
    r.stationList().applyStations(QString());
    EXPECT_EQ(r.lineup().focused(), 3) << "the empty text means the last station";
    r.stationList().applyStations(QStringLiteral("F999999999999999"));
    EXPECT_EQ(r.lineup().focused(), 1) << "never the placeholder while a real station exists";
    EXPECT_EQ(r.dialMotion().pos(), 1.0);

    environment.defaults().remove(RadioDefaults::lastStation);
    r.stationList().applyStations(QString());
    EXPECT_EQ(r.lineup().focused(), 1);
}

// Removing a station and adding it back puts it at the end with the same songs and memory. Its
// details are still read again in the background. A new Radio starts without that memory.
TEST_F(RadioStationList, AStationThatLeavesAndComesBackKeepsItsSongsAndClock)
{
    LibraryBuilder library;
    library.playlist(P1, QStringLiteral("One"), 3).playlist(P2, QStringLiteral("Two"));
    setLibrary(library);
    storeStations({P1, P2});
    Radio& r = startRadio();
    ASSERT_EQ(r.lineup().stations()[1].durations.size(), 3);
    // Gives P1 a memory, so a reset of it would show.
    r.lineup().changeStation(1, [](Station& s) { s.reanchor(1, 30, Clock::shared().now()); });
    const Station before = r.lineup().stations()[1];

    r.stationList().toggleStation(P1);
    EXPECT_EQ(idsOf(r.lineup().stations()), (QStringList{QString(), P2}));
    r.stationList().toggleStation(P1);
    EXPECT_EQ(idsOf(r.lineup().stations()), (QStringList{QString(), P2, P1})) << "added back at the end";
    EXPECT_EQ(r.lineup().stations()[2].durations, before.durations);
    EXPECT_EQ(r.lineup().stations()[2].memory, before.memory);

    settle();
    EXPECT_EQ(detailReads().count(P1), 2) << "reloaded in the background";

    // A relaunch starts every station afresh.
    radio.reset();
    Radio& again = startRadio();
    ASSERT_TRUE(again.lineup().stationWithID(P1));
    EXPECT_FALSE(again.lineup().stationWithID(P1)->memory.has_value());
}

// ---- Station edits ----

TEST_F(RadioStationList, EditsKeepIdsTheLibraryDoesNotKnow)
{
    // An id the library does not know: it stays in the selection through every edit but never
    // appears as a station.
    const QString X = QStringLiteral("F999999999999999");
    LibraryBuilder library;
    library.playlist(P1, QStringLiteral("One"))
        .playlist(P2, QStringLiteral("Two"))
        .playlist(P3, QStringLiteral("Three"));
    setLibrary(library);
    storeStations({P1, X, P2});
    CoversStore::storeCoverStyle(CoverStyle::Mosaic, P3);
    Radio& r = startRadio();

    // P3 is selected but not on the dial yet: it comes new, with its stored style.
    r.stationList().setSelectedIDs({P1, X, P2, P3});
    // Known stations in selection order. Those on the dial have their songs; a newly selected one
    // has none but carries its stored style.
    const QList<Station> shown = r.stationList().selectedStations();
    EXPECT_EQ(idsOf(shown), (QStringList{P1, P2, P3}));
    EXPECT_EQ(shown[0].durations.size(), 2) << "as on the dial";
    EXPECT_TRUE(shown[2].durations.isEmpty());
    EXPECT_EQ(shown[2].coverStyle, std::optional<CoverStyle>(CoverStyle::Mosaic));

    // Indices count only the known stations, [P1, P2, P3] here, and the target is an insertion
    // point in that list before the move; X ends up after them. Moving 2 to 0 gives P3, P1, P2.
    // Moving the first two to 3 gives P2, P3, P1, and moving 2 to 1 gives P2, P1, P3.
    r.stationList().moveStations({2}, 0);
    EXPECT_EQ(r.stationList().selectedIDs(), (QStringList{P3, P1, P2, X}));
    r.stationList().moveStations({0, 1}, 3);
    EXPECT_EQ(r.stationList().selectedIDs(), (QStringList{P2, P3, P1, X}));
    r.stationList().moveStations({2}, 1);
    EXPECT_EQ(r.stationList().selectedIDs(), (QStringList{P2, P1, P3, X}));
    EXPECT_EQ(idsOf(r.stationList().realStations()), (QStringList{P2, P1, P3}));

    // Index 1 of the known stations is P1; index 9 is past the end and is ignored. The result is
    // saved, and the lineup shows only the known ones.
    r.stationList().removeStations({1, 9});
    EXPECT_EQ(r.stationList().selectedIDs(), (QStringList{P2, P3, X}));
    EXPECT_EQ(RadioDefaults::texts(RadioDefaults::stations), std::optional<QStringList>({P2, P3, X}));
    EXPECT_EQ(idsOf(r.lineup().stations()), (QStringList{QString(), P2, P3}));
}

// ---- Detail loads ----

using RadioDetails = RadioStationList;

// With P3 as the stored last station, its details are read first and the rest follow in dial
// order.
TEST_F(RadioDetails, TheStationUnderTheNeedleLoadsFirst)
{
    LibraryBuilder library;
    for (int n = 1; n <= 4; ++n)
        library.playlist(playlistID(n), QStringLiteral("Station %1").arg(n));
    setLibrary(library);
    storeStations({P1, P2, P3, P4});
    environment.defaults().setString(RadioDefaults::lastStation, P3);

    makeRadio().start();
    holdQueue(1);  // the loads are all queued before any of them runs
    settle();
    ASSERT_TRUE(detailReads().isEmpty());
    // The reads happen only once time moves, after every load was queued.
    time.advance(1);

    EXPECT_EQ(detailReads(), (QStringList{P3, P1, P2, P4}));
    for (qsizetype i = 1; i < radio->lineup().stations().size(); ++i)
        EXPECT_EQ(radio->lineup().stations()[i].durations.size(), 2) << i;
}

// With more than twice loadsAhead stations, reads may run at most loadsAhead beyond the stations
// whose songs the lineup has taken, plus the needle's own. The station list must report loading on
// every lineup change while songs are still missing, and must stop once all have arrived.
TEST_F(RadioDetails, MusicRunsOnlyABatchOfLoadsAheadOfTheSongsTakenIn)
{
    // Each load holds its artworks decoded until the lineup takes its songs in: a
    // thousand stations' worth once waited at once for a busy main thread.
    const int count = 2 * StationList::loadsAhead + 5;
    LibraryBuilder library;
    QStringList ids;
    for (int n = 1; n <= count; ++n) {
        ids.append(playlistID(n));
        library.playlist(ids.last(), QStringLiteral("Station %1").arg(n));
    }
    setLibrary(library);
    storeStations(ids);
    Radio& r = makeRadio();
    qsizetype mostAhead = 0;
    int loadingWhileSongsMissing = 0;
    int changesWhileSongsMissing = 0;
    // On each lineup change, counts the stations with songs. Reads minus that count is how far
    // loads ran ahead, and the peak is kept.
    QObject::connect(&r.lineup(), &Lineup::stationsChanged, [&] {
        qsizetype songs = 0;
        for (const Station& station : r.lineup().stations())
            songs += station.durations.isEmpty() ? 0 : 1;
        mostAhead = std::max(mostAhead, detailReads().size() - songs);
        // Once songs come in (the dial is shown before its loads are asked for) and
        // while some are still to come (the placeholder has none).
        if (songs > 0 && songs + 1 < r.lineup().stations().size()) {
            ++changesWhileSongsMissing;
            loadingWhileSongsMissing += r.stationList().loadingStations() ? 1 : 0;
        }
    });
    r.start();
    time.advance(1);
    EXPECT_GT(changesWhileSongsMissing, 0);
    EXPECT_EQ(loadingWhileSongsMissing, changesWhileSongsMissing) << "told loading while songs were still to come";
    EXPECT_FALSE(r.stationList().loadingStations()) << "and no longer once all came in";

    EXPECT_EQ(detailReads().size(), count);
    for (qsizetype i = 1; i < r.lineup().stations().size(); ++i)
        EXPECT_FALSE(r.lineup().stations()[i].durations.isEmpty()) << i;
    // The needle's own load, first and at normal priority, is not one of them.
    EXPECT_LE(mostAhead, StationList::loadsAhead + 1);
}

// Adding a song to P2 changes its count, so the next load reads P2 again and it ends with three
// songs. P1 is unchanged and is not read again.
TEST_F(RadioDetails, ASongCountChangeReloadsThatStation)
{
    LibraryBuilder library;
    library.playlist(P1, QStringLiteral("One")).playlist(P2, QStringLiteral("Two"));
    setLibrary(library);
    storeStations({P1, P2});
    Radio& r = startRadio();
    ASSERT_EQ(detailReads(), (QStringList{P1, P2}));

    // Appends the library's first track to P2, taking it from two songs to three.
    library.library.playlists[1].trackIDs.append(library.library.tracks[0].id);
    setLibrary(library);
    time.advance(60);
    EXPECT_EQ(detailReads(), (QStringList{P1, P2, P2}));
    EXPECT_EQ(r.lineup().stations()[2].durations.size(), 3);
}

// The stored id is made from the trimmed name, while the library holds the name with spaces. The
// detail read names the album as the library has it, and the station shows the trimmed name. Its
// three songs give an automatic cover of 480 by 480.
TEST_F(RadioDetails, AnAlbumStationFindsItsSongsByTheStoredName)
{
    LibraryBuilder library;
    library.album(QStringLiteral("  Spaced Out "), QStringLiteral("Ada"), 3);
    setLibrary(library);
    const QString album = MusicBridge::albumID(QStringLiteral("Spaced Out"), QStringLiteral("Ada"));
    storeStations({album});
    Radio& r = startRadio();

    EXPECT_EQ(detailReads(), QStringList{QStringLiteral("album   Spaced Out ")});
    ASSERT_EQ(r.lineup().stations().size(), 2);
    EXPECT_EQ(r.lineup().stations()[1].name, QStringLiteral("Spaced Out"));
    EXPECT_EQ(r.lineup().stations()[1].durations.size(), 3);
    EXPECT_FALSE(r.lineup().stations()[1].autoCover.isNull()) << "one pick, cropped square";
    EXPECT_EQ(r.lineup().stations()[1].autoCover.size(), QSize(480, 480));
}

// When the detail reads fail after the lineup is built, the station keeps its empty songs and the
// tuner shows Off with no error.
TEST_F(RadioDetails, AFailedLoadLeavesTheStationAsItWasAndShowsNothing)
{
    setLibrary(LibraryBuilder().playlist(P1, QStringLiteral("One")));
    storeStations({P1});
    Radio& r = makeRadio();
    // Music stops answering once the dial is built, before its stations' songs are read.
    QObject::connect(&r.lineup(), &Lineup::stationsChanged, [this] { music().setAutomationAllowed(false); });
    startRadio();

    ASSERT_EQ(detailReads(), QStringList{P1});
    EXPECT_TRUE(r.lineup().stations()[1].durations.isEmpty());
    EXPECT_EQ(r.tuner().status(), QStringLiteral("Off"));
    EXPECT_FALSE(r.tuner().statusIsError());
}

// albums gives each song's album in order; picks are the expected 1-based song numbers whose
// artwork is used.
struct PicksCase {
    const char* what;
    QStringList albums;
    QList<int> picks;
};

class RadioArtworkPicks : public ::testing::TestWithParam<PicksCase> {};

TEST_P(RadioArtworkPicks, FirstSongOfEachAlbum)
{
    // Picks the first song of each new album, up to four picks, counting the empty name as an
    // album. Only the first 80 songs are looked at, so D, song 81, is never picked.
    EXPECT_EQ(artworkPicks(GetParam().albums), GetParam().picks);
}

// n copies of one album name, for building long song lists.
QStringList repeated(const QString& album, int n)
{
    QStringList list;
    for (int i = 0; i < n; ++i)
        list.append(album);
    return list;
}

INSTANTIATE_TEST_SUITE_P(
    Radio, RadioArtworkPicks,
    ::testing::Values(PicksCase{"NoSongs", {}, {}}, PicksCase{"OneAlbum", repeated("A", 5), {1}},
                      PicksCase{"FourThenAnother", repeated("A", 4) + QStringList{"B"}, {1, 5}},
                      PicksCase{"AtMostFour", {"A", "B", "A", "C", "D", "E"}, {1, 2, 4, 5}},
                      PicksCase{"EmptyNameCounts", {"", "A", ""}, {1, 2}},
                      PicksCase{"OnlyTheFirst80",
                                repeated("A", 40) + repeated("B", 20) + repeated("C", 20) + QStringList{"D"},
                                {1, 41, 61}}),
    [](const auto& info) { return std::string(info.param.what); });

// ---- The part alone ----

class StationListAlone : public RadioFixture {
protected:
    // The library has two playlists and one album. The stored selection holds both playlists, the
    // album and P4, which the library lacks, and P2 is the stored last station. The StationList is
    // built over the fixture's own Lineup and hooks, without a Radio.
    StationListAlone()
    {
        LibraryBuilder library;
        library.playlist(P1, QStringLiteral("Jazz FM"), 3)
            .playlist(P2, QStringLiteral("Rock FM"), 2)
            .album(QStringLiteral("Elsewhere"), QStringLiteral("Someone Else"), 2);
        setLibrary(library);
        RadioDefaults::setTexts(RadioDefaults::stations, {P1, P2, kAlbum, P4});
        environment.defaults().setString(RadioDefaults::lastStation, P2);
        list = std::make_unique<StationList>(bridge, lineup, hooks());
    }

    // Destroys the list before running pending work, so that work runs with the list already gone.
    ~StationListAlone() override
    {
        list.reset();
        settle();
    }

    // Each hook records its call as text in calls, or fills arrived or errors, so tests can check
    // what ran and in which order. onAir answers with the fixture's onAir field. The mosaic hooks
    // do nothing.
    StationList::Hooks hooks()
    {
        StationList::Hooks h;
        h.onAir = [this] { return onAir; };
        h.turnOff = [this] { calls.append(QStringLiteral("turnOff")); };
        h.tuneToIndex = [this](int index) { calls.append(QStringLiteral("tune %1").arg(index)); };
        h.placeNeedle = [this](int index) { calls.append(QStringLiteral("place %1").arg(index)); };
        h.updatePreview = [this] { calls.append(QStringLiteral("preview")); };
        h.fetchMusicCovers = [this] { calls.append(QStringLiteral("covers")); };
        h.composeMosaic = [](const QString&, const QList<QByteArray>&) {};
        h.completeMosaic = [](const QString&, const QList<int>&, const QList<QByteArray>&, const PlaylistDetails&) {};
        h.songsArrived = [this](const QString& id) { arrived.append(id); };
        h.showMusicError = [this](const MusicError& error) { errors.append(error.message); };
        return h;
    }

    // The id MusicBridge::albumID gives for the library's Elsewhere album and its artist.
    const QString kAlbum = MusicBridge::albumID(QStringLiteral("Elsewhere"), QStringLiteral("Someone Else"));
    Lineup lineup;
    // What the onAir hook returns; empty when nothing is on the air.
    std::optional<QString> onAir;
    QStringList calls;
    QStringList arrived;
    QStringList errors;
    std::unique_ptr<StationList> list;
};

// A library refresh fills the lineup with the known stations in selection order and places the
// needle on P2, the stored last station, at index 2, before asking for covers. Once time moves, P2
// is read first, all three known stations get songs, and the preview updates for the needle's
// station.
TEST_F(StationListAlone, ALoadFillsTheLineupPutsTheNeedleOnTheLastStationAndLoadsItFirst)
{
    list->refreshLibrary();
    settle();
    EXPECT_TRUE(errors.isEmpty());
    // P4 is not in the library: kept in the selection, not on the dial.
    EXPECT_EQ(idsOf(lineup.stations()), (QStringList{QString(), P1, P2, kAlbum}));
    EXPECT_EQ(list->selectedIDs(), (QStringList{P1, P2, kAlbum, P4}));
    EXPECT_EQ(lineup.focused(), 2);
    EXPECT_EQ(calls.mid(0, 2), (QStringList{QStringLiteral("place 2"), QStringLiteral("covers")}));
    time.advance(1);
    EXPECT_EQ(detailReads().first(), P2) << "the needle's station first";
    EXPECT_EQ(arrived.size(), 3);
    EXPECT_EQ(lineup.stationWithID(P1)->durations.size(), 3);
    EXPECT_EQ(lineup.stationWithID(kAlbum)->durations.size(), 2);
    EXPECT_TRUE(calls.contains(QStringLiteral("preview"))) << "the needle's station got its songs";
}

// sourceOf treats any playlist id as a playlist, known or not. An album id gets a source only
// after albums are read and only for an album the library has, with name, artist and query name.
// The empty id gives nothing.
TEST_F(StationListAlone, SourcesNameThePlaylistOrTheAlbumTheLibraryKnows)
{
    EXPECT_EQ(list->library().sourceOf(kAlbum), std::nullopt) << "no albums read yet";
    list->refreshLibrary();
    settle();
    EXPECT_EQ(list->library().sourceOf(P1), StationSource::playlist(P1));
    EXPECT_EQ(list->library().sourceOf(playlistID(77)), StationSource::playlist(playlistID(77)));
    EXPECT_EQ(list->library().sourceOf(QString()), std::nullopt);
    const std::optional<StationSource> album = list->library().sourceOf(kAlbum);
    ASSERT_TRUE(album && album->isAlbum());
    EXPECT_EQ(album->asAlbum()->name, QStringLiteral("Elsewhere"));
    EXPECT_EQ(album->asAlbum()->artist, QStringLiteral("Someone Else"));
    EXPECT_EQ(album->asAlbum()->queryName(), QStringLiteral("Elsewhere"));
    EXPECT_EQ(list->library().sourceOf(MusicBridge::albumID(QStringLiteral("Gone"), QStringLiteral("Nobody"))), std::nullopt);
}

TEST_F(StationListAlone, ADialSwitchOnTheAirKeepsTheStationOrHandsTheTuneOn)
{
    list->refreshLibrary();
    settle();
    // A first new dial made with nothing on the air. The calls are cleared next so this step is
    // not checked.
    list->addDial();
    // An empty dial while on the air: the radio is switched off.
    onAir = P2;
    calls.clear();
    list->addDial();
    EXPECT_TRUE(calls.contains(QStringLiteral("turnOff"))) << calls.join(u',').toStdString();

    // Back to the first dial, which holds P2: it stays on the air, the needle on it.
    calls.clear();
    list->switchDial(list->dials().first().id);
    EXPECT_EQ(lineup.focusedStation().id, P2);
    EXPECT_FALSE(calls.contains(QStringLiteral("turnOff")));
    EXPECT_FALSE(calls.join(u',').contains(QStringLiteral("tune")));

    // The tuned station is on no dial now: the station under the needle is tuned instead.
    onAir = playlistID(55);
    calls.clear();
    // Passing through the empty second dial and back, so the last switch lands on the first dial
    // with an on-air station that no dial holds.
    list->switchDial(list->dials().at(1).id);
    list->switchDial(list->dials().first().id);
    EXPECT_TRUE(calls.contains(QStringLiteral("tune %1").arg(lineup.focused()))) << calls.join(u',').toStdString();

    // The dial remembers what was tuned on it.
    list->noteTuned(P1);
    EXPECT_EQ(list->rememberedStation(), P1);
    EXPECT_EQ(list->dials().first().last, P1);
}

} // namespace station_list_test
