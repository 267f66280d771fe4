/*
 * Tests the JSON form of dials and how loadDials reads them from the defaults. The tests cover
 * encoding round trips and the inputs that make decoding fail as a whole. They also cover the
 * fallback to a single "Main" dial, which is built from the single station list and the last
 * station. Whenever stored dial data is present but cannot be read, an exact copy of it is kept
 * beside the settings.
 */
#include "radio/Dial.h"

#include "platform/files/Defaults.h"
#include "radio/RadioDefaults.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace dial_test {

TEST(DialJson, RoundTripsAndWritesLastOnlyWhenPresent)
{
    // The second dial has no stations and no last station, and its name carries non-ASCII letters
    // and quotes to exercise escaping.
    const QList<Dial> dials{
        Dial{QStringLiteral("A"), QStringLiteral("Main"), {QStringLiteral("P1"), QStringLiteral("album:00ff")},
             QStringLiteral("P1")},
        Dial{QStringLiteral("B"), QStringLiteral("Ünïcode \"quoted\""), {}, std::nullopt},
    };
    const QByteArray json = dialsJSON(dials);
    EXPECT_EQ(dialsFromJSON(json), dials);

    // The round trip alone cannot tell an absent "last" from one written as null, so the raw JSON
    // is inspected.
    const QJsonArray array = QJsonDocument::fromJson(json).array();
    ASSERT_EQ(array.size(), 2);
    EXPECT_EQ(array[0].toObject().value(QStringLiteral("last")).toString(), QStringLiteral("P1"));
    EXPECT_FALSE(array[1].toObject().contains(QStringLiteral("last")));
}

TEST(DialJson, ReadsNullLastAsAbsentAndIgnoresOtherMembers)
{
    // A null "last" reads as no last station, and the unknown "colour" member is dropped without
    // failing.
    const auto dials = dialsFromJSON(R"([{"id":"A","name":"N","stations":["x"],"last":null,"colour":3}])");
    ASSERT_TRUE(dials);
    EXPECT_EQ(*dials, (QList<Dial>{Dial{QStringLiteral("A"), QStringLiteral("N"), {QStringLiteral("x")}, {}}}));
}

// The what field only names the test instance; json is the input expected to fail.
struct Unreadable {
    const char* what;
    const char* json;
};

class DialJsonUnreadable : public ::testing::TestWithParam<Unreadable> {};

TEST_P(DialJsonUnreadable, SpoilsTheWholeArray)
{
    // Decoding gives no value at all rather than a partial list, as the OneBadAmongGood case
    // shows.
    EXPECT_FALSE(dialsFromJSON(GetParam().json).has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Dial, DialJsonUnreadable,
    ::testing::Values(
        Unreadable{"NotJson", "{nope"}, Unreadable{"NotAnArray", R"({"id":"A"})"},
        Unreadable{"ElementNotObject", R"(["A"])"},
        Unreadable{"MissingStations", R"([{"id":"A","name":"N"}])"},
        Unreadable{"MissingId", R"([{"name":"N","stations":[]}])"},
        Unreadable{"NameNotText", R"([{"id":"A","name":1,"stations":[]}])"},
        Unreadable{"StationNotText", R"([{"id":"A","name":"N","stations":[1]}])"},
        Unreadable{"LastNotText", R"([{"id":"A","name":"N","stations":[],"last":5}])"},
        Unreadable{"OneBadAmongGood",
                   R"([{"id":"A","name":"N","stations":[]},{"id":"B","stations":[]}])"}),
    [](const auto& info) { return std::string(info.param.what); });

// ---- Loading and the move into "Main" ----

class DialLoad : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so every test starts with its own environment and
    // defaults folder.
    TestEnvironment env;
};

TEST_F(DialLoad, StoredDialsComeBackInOrder)
{
    const QList<Dial> dials{Dial{QStringLiteral("B"), QStringLiteral("Two"), {}, {}},
                            Dial{QStringLiteral("A"), QStringLiteral("One"), {QStringLiteral("x")}, {}}};
    // B is stored before A, so a result sorted by id would fail this check.
    env.defaults().setData(RadioDefaults::dials, dialsJSON(dials));
    EXPECT_EQ(loadDials(), dials);
}

// The dials field is the stored dial data, or nullopt when nothing is stored under the key.
struct Migration {
    const char* what;
    std::optional<QByteArray> dials;
    bool keptAside;  // unreadable, so the fallback would lose it at the next save
};

// The copies of stored dials kept beside the settings, with their contents.
QList<QByteArray> dialsKeptAside(const Defaults& defaults)
{
    QList<QByteArray> copies;
    const QDir folder(defaults.folder());
    // The pattern matches any suffix after ".dials.broken-", so every copy kept aside is found,
    // not just one.
    for (const QString& name : folder.entryList({Defaults::applicationDomain + QStringLiteral(".dials.broken-*")}, QDir::Files)) {
        QFile file(folder.filePath(name));
        // A copy that cannot be opened is skipped and does not appear in the result.
        if (file.open(QIODevice::ReadOnly))
            copies.append(file.readAll());
    }
    return copies;
}

class DialMigration : public DialLoad, public ::testing::WithParamInterface<Migration> {};

TEST_P(DialMigration, MakesMainFromTheSingleStationList)
{
    if (GetParam().dials)
        env.defaults().setData(RadioDefaults::dials, *GetParam().dials);
    // Migration reads the single station list and the last station, which here is stored as empty
    // text.
    RadioDefaults::setTexts(RadioDefaults::stations, {QStringLiteral("P1"), QStringLiteral("P2")});
    env.defaults().setString(RadioDefaults::lastStation, QString());

    const QList<Dial> dials = loadDials();
    ASSERT_EQ(dials.size(), 1);
    EXPECT_EQ(dials[0].name, QStringLiteral("Main"));
    EXPECT_EQ(dials[0].stations, (QStringList{QStringLiteral("P1"), QStringLiteral("P2")}));
    // The stored last station is taken as it stands, the empty text too.
    EXPECT_EQ(dials[0].last, std::optional<QString>(QString()));
    // The id is read as uppercase hex in 8-4-4-4-12 groups.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"))
                    .match(dials[0].id)
                    .hasMatch())
        << dials[0].id.toStdString();
    // Loading writes nothing: the broken data stays until the dials are saved, and
    // a copy of what could not be read is kept for good.
    EXPECT_EQ(env.defaults().dataValue(RadioDefaults::dials), GetParam().dials);
    // Absent data and an empty array are not copied, though both still fall back to Main. Only
    // data that was present and failed to decode is kept aside, byte for byte.
    EXPECT_EQ(dialsKeptAside(env.defaults()),
              GetParam().keptAside ? QList<QByteArray>{*GetParam().dials} : QList<QByteArray>{});
}

INSTANTIATE_TEST_SUITE_P(Dial, DialMigration,
                         ::testing::Values(Migration{"Absent", std::nullopt, false},
                                           Migration{"EmptyArray", QByteArray("[]"), false},
                                           Migration{"MemberMissing", QByteArray(R"([{"id":"A","name":"N"}])"), true},
                                           Migration{"OneBadAmongGood",
                                                     QByteArray(R"([{"id":"A","name":"N","stations":[]},{"id":"B","stations":[]}])"),
                                                     true},
                                           Migration{"Garbage", QByteArray("\x01\x02"), true}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(DialLoad, FreshDefaultsGiveAnEmptyMainWithoutLast)
{
    const QList<Dial> dials = loadDials();
    ASSERT_EQ(dials.size(), 1);
    EXPECT_EQ(dials[0].name, QStringLiteral("Main"));
    EXPECT_TRUE(dials[0].stations.isEmpty());
    EXPECT_FALSE(dials[0].last.has_value());
    // Nothing is saved between the two loads, so each load migrates again.
    EXPECT_NE(loadDials()[0].id, dials[0].id) << "every migration makes a new id";
}

TEST_F(DialLoad, DialsStoredAsTextReadAsAbsentAndAreKeptAside)
{
    const QByteArray json = dialsJSON({Dial{"A", "One", {}, {}}});
    // The dials are stored as text rather than data, so they read as absent. The kept copy still
    // equals their UTF-8 bytes.
    env.defaults().setString(RadioDefaults::dials, QString::fromUtf8(json));
    EXPECT_EQ(loadDials()[0].name, QStringLiteral("Main"));
    EXPECT_EQ(dialsKeptAside(env.defaults()), QList<QByteArray>{json});
}

} // namespace dial_test
