/*
 * Tests Defaults, a store of settings kept per domain in memory and written as one tagged-JSON
 * file per domain into a folder. Each test works in the folder a TestEnvironment gives. freshStore
 * makes a second store on that folder, to see only what reached the files. The tests cover
 * setters, typed reads, the order in which domains are looked up, and the valueChanged signal with
 * its domain and key. On the file side they cover writes on flush and on destruction, and re-reads
 * when another process changes a file, heard key by key. Unreadable files and things that are no
 * file at all are moved aside as .broken- copies, of which ten stay, and failed writes cost one
 * stderr line.
 */
#include "platform/files/Defaults.h"
#include "support/HostileFile.h"
#include "support/StderrCapture.h"
#include "support/TestEnvironment.h"
#include "support/ValueDescription.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSignalSpy>
#include <QTest>
#include <QTemporaryFile>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <thread>
#include <unistd.h>

namespace defaults_test {

using Heard = std::vector<std::string>;  // "domain key", sorted

// Forms one "domain key" entry, matching how changes() lists what the spy caught.
std::string on(const QString& domain, const QString& key) { return QString(domain + " " + key).toStdString(); }

// valueChanged carries the domain first and the key second. Sorting removes any dependence on the
// order in which signals came.
Heard changes(const QSignalSpy& spy)
{
    Heard list;
    for (const QList<QVariant>& args : spy)
        list.push_back(on(args.at(0).toString(), args.at(1).toString()));
    std::sort(list.begin(), list.end());
    return list;
}

// Writes a file the way another process would: whole, replaced by rename.
void writeFile(const QString& path, const QByteArray& bytes)
{
    // The folder may not exist yet. QSaveFile writes a temporary file and renames it on commit, so
    // a watcher only ever sees the old file or the whole new one.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    ASSERT_TRUE(file.commit());
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A missing or unopenable file reads as empty bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class DefaultsTest : public ::testing::Test {
protected:
    // A new store on the same folder starts from the files alone, so anything only in memory is
    // missing from it.
    std::unique_ptr<Defaults> freshStore() { return std::make_unique<Defaults>(env.defaultsFolder()); }
    QString fileOf(const QString& domain) const { return env.defaultsFolder() + "/" + domain + ".json"; }
    QStringList brokenCopies() const
    {
        // Copies set aside are named "<domain>.json.broken-<time>". Only plain files are listed
        // here, sorted by name.
        return QDir(env.defaultsFolder()).entryList({"*.broken-*"}, QDir::Files, QDir::Name);
    }
    // Waits (on events, not on a clock) until the spy holds at least count signals.
    static bool waitFor(QSignalSpy& spy, qsizetype count)
    {
        // At most 20 waits of 250 ms, about five seconds. spy.wait returns as soon as a signal
        // arrives, so a fast store ends the loop early.
        for (int i = 0; i < 20 && spy.count() < count; ++i)
            spy.wait(250);
        return spy.count() >= count;
    }

    TestEnvironment env;
    const QString app = Defaults::applicationDomain;
    const QString global = Defaults::globalDomain;
};

// Every kind and edge value is set, flushed and read by a new store. describe prints the type, so
// integer 3 and double 3.0 must each come back as what they were.
TEST_F(DefaultsTest, EveryTypeRoundTripsThroughTheFileExactly)
{
    const double inf = std::numeric_limits<double>::infinity();
    const QVariantMap nested{
        {"flag", true}, {"n", qint64(3)}, {"x", 3.0}, {"empty", QVariantList{}},
        {"deeper", QVariantMap{{"data", QByteArray("\x01\x02", 2)}, {"real", -0.0}}},
    };
    const struct {
        const char* key;
        QVariant value;
    } cases[] = {
        {"flagTrue", true},
        {"flagFalse", false},
        {"zero", qint64(0)},
        {"minusOne", qint64(-1)},
        {"big", qint64((1LL << 62) + 1)},
        {"int64Max", std::numeric_limits<qint64>::max()},
        {"int64Min", std::numeric_limits<qint64>::min()},
        {"threeDouble", 3.0},
        {"threeInteger", qint64(3)},
        {"minusZero", -0.0},
        {"plusZero", 0.0},
        {"nan", std::numeric_limits<double>::quiet_NaN()},
        {"inf", inf},
        {"minusInf", -inf},
        {"tenth", 0.1},
        {"denormal", 5e-324},
        {"twoTo63", 9223372036854775808.0},
        {"huge", 1.7976931348623157e308},
        {"emptyText", QString()},
        {"unicodeText", QString::fromUtf8("na\u00efve \u2713 \U0001F3B5")},
        {"textLikeATag", QString("{\"real\": 1}")},
        {"emptyData", QByteArray()},
        {"binaryData", QByteArray("\x00\xff\x10 a", 5)},
        {"emptyArray", QVariantList{}},
        {"mixedArray", QVariantList{qint64(1), 1.0, "1", QByteArray("1"), true, QVariantList{qint64(2), nested}}},
        {"emptyDictionary", QVariantMap{}},
        {"nestedDictionary", nested},
        {"\u00e9t\u00e9 \u97f3\u697d \U0001F600", "unicode key"},
    };

    {
        // The inner block ends this store before the reread, so its destructor also runs before
        // the second store reads.
        auto store = freshStore();
        for (const auto& c : cases)
            store->setValueIn(app, c.key, c.value);
        store->flush();
    }
    auto reread = freshStore();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(describe(reread->valueIn(app, c.key)), describe(c.value));
    }
    // The count shows no key was added or lost on the way through the file.
    EXPECT_EQ(reread->domain(app).size(), qsizetype(std::size(cases)));
}

// Setters normalize what they are given, so ints, uints, shorts and string lists are stored as the
// seven kinds, even inside arrays and dictionaries.
TEST_F(DefaultsTest, OtherIntegerTypesAreStoredAsIntegersAtAnyDepth)
{
    Defaults& store = env.defaults();
    store.setValueIn(app, "n", int(7));
    store.setArray("list", {int(1), uint(2), QVariantList{short(3)}});
    store.setDictionary("map", {{"a", int(4)}, {"names", QStringList{"x"}}});
    EXPECT_EQ(describe(store.value("n")), "integer(7)");
    EXPECT_EQ(describe(store.value("list")), "array[integer(1),integer(2),array[integer(3),],]");
    EXPECT_EQ(describe(store.value("map")), "dictionary{a:integer(4),names:array[text(x),],}");
}

// In each answers string, a letter means that typed read returned a value and '-' means nullopt.
// Only the integer row answers two reads, because doubleValue also converts an integer.
TEST_F(DefaultsTest, ATypedReadOfAnotherTypeIsAbsentButAnIntegerReadsAsADouble)
{
    Defaults& store = env.defaults();
    // Which typed reads answer, in order: flag, integer, double, text, data, array, dictionary.
    const struct {
        QVariant stored;
        const char* answers;
    } cases[] = {
        {true, "F------"},
        {qint64(3), "-ID----"},
        {3.0, "--D----"},
        {"1", "---T---"},
        {QByteArray("1"), "----D--"},
        {QVariantList{qint64(1)}, "-----A-"},
        {QVariantMap{{"a", qint64(1)}}, "------D"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(describe(c.stored));
        store.setValueIn(app, "k", c.stored);
        const bool answered[] = {
            store.boolValue("k").has_value(),  store.integerValue("k").has_value(),
            store.doubleValue("k").has_value(), store.stringValue("k").has_value(),
            store.dataValue("k").has_value(),   store.arrayValue("k").has_value(),
            store.dictionaryValue("k").has_value(),
        };
        // The index in the failure message tells which read disagreed, in the order of the comment
        // above.
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(answered[i], c.answers[i] != '-') << "read " << i;
    }
    store.setInteger("k", (1LL << 53) + 1);
    // Shows the integer is converted to the nearest double when it is read.
    EXPECT_EQ(store.doubleValue("k"), double((1LL << 53) + 1));
}

// Lookup tries the application's domain first, then the global one. The first value found decides
// even when its type doesn't suit the read.
TEST_F(DefaultsTest, TheApplicationsDomainComesBeforeTheGlobalDomain)
{
    Defaults& store = env.defaults();
    EXPECT_FALSE(store.exists("k"));
    store.setValueIn(global, "k", qint64(1));
    EXPECT_TRUE(store.exists("k"));
    EXPECT_EQ(store.integerValue("k"), 1);

    store.setString("k", "mine");
    EXPECT_EQ(store.stringValue("k"), QString("mine"));
    EXPECT_EQ(store.integerValue("k"), std::nullopt) << "the first value found decides; no falling through";

    store.remove("k");
    EXPECT_EQ(store.integerValue("k"), 1) << "remove touches only the application's domain";
    EXPECT_EQ(describe(store.valueIn(global, "k")), "integer(1)");
    // Setting an invalid QVariant removes the key from the global domain.
    store.setValueIn(global, "k", QVariant());
    EXPECT_FALSE(store.exists("k"));
    EXPECT_EQ(describe(store.value("k")), "absent");
}

// A signal comes only when the stored value changes as sameValue judges it. The same value again
// is silent, and so is NaN again, or an array of int equal after normalizing to the qint64 one. A
// change of type, of a zero's sign, or of a nested text is heard. Removing a key that is already
// gone is silent.
TEST_F(DefaultsTest, ObserversHearOfRealChangesOnly)
{
    Defaults& store = env.defaults();
    QSignalSpy spy(&store, &Defaults::valueChanged);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        std::function<void()> act;
        bool heard;
    } steps[] = {
        {[&] { store.setInteger("k", 1); }, true},
        {[&] { store.setInteger("k", 1); }, false},
        {[&] { store.setDouble("k", 1.0); }, true},  // same number, other type
        {[&] { store.setDouble("k", nan); }, true},
        {[&] { store.setDouble("k", nan); }, false},
        {[&] { store.setDouble("k", 0.0); }, true},
        {[&] { store.setDouble("k", -0.0); }, true},
        {[&] { store.setArray("k", {qint64(1), QVariantMap{{"a", "b"}}}); }, true},
        {[&] { store.setArray("k", {int(1), QVariantMap{{"a", "b"}}}); }, false},
        {[&] { store.setArray("k", {int(1), QVariantMap{{"a", "c"}}}); }, true},
        {[&] { store.remove("k"); }, true},
        {[&] { store.remove("k"); }, false},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        // Cleared before each step, so each step is judged by its own signals alone.
        spy.clear();
        steps[i].act();
        EXPECT_EQ(changes(spy), (steps[i].heard ? Heard{on(app, "k")} : Heard{}));
    }

    spy.clear();
    // Changes in any domain are heard, named with that domain.
    store.setValueIn(Defaults::earlierInstallDomain, "k", true);
    EXPECT_EQ(changes(spy), (Heard{on(Defaults::earlierInstallDomain, "k")}));
}

// Replacing a domain whole signals every key whose value changes or disappears. "a" goes from text
// to integer, "c" is new and "gone" is removed, while "b" holds equal text and stays silent.
TEST_F(DefaultsTest, ADomainCanBeReadAndReplacedWhole)
{
    Defaults& store = env.defaults();
    const QString earlier = Defaults::earlierInstallDomain;
    store.setDomain(earlier, {{"a", int(1)}, {"b", "text"}, {"c", QVariantList{2.5}}});
    store.setString("a", "old");
    store.setBool("gone", true);
    store.setString("b", "text");

    QSignalSpy spy(&store, &Defaults::valueChanged);
    // The domain read from the earlier-install domain is already normalized, so int(1) arrives as
    // integer 1.
    store.setDomain(app, store.domain(earlier));
    EXPECT_EQ(changes(spy), (Heard{on(app, "a"), on(app, "c"), on(app, "gone")}));
    EXPECT_EQ(describe(store.domain(app)), "dictionary{a:integer(1),b:text(text),c:array[double(2.5),],}");
    store.flush();

    // Both domains must reach the files exactly as they are held in memory.
    auto reread = freshStore();
    EXPECT_EQ(describe(reread->domain(app)), describe(store.domain(app)));
    EXPECT_EQ(describe(reread->domain(earlier)), describe(store.domain(earlier)));
}

// Neither a read nor a flush with nothing set may create the folder. Once written, an integer is a
// plain JSON number, while a double, data and a dictionary are each wrapped in their tag.
TEST_F(DefaultsTest, TheFileIsTaggedJsonAndTheFolderIsMadeOnlyToWriteIt)
{
    Defaults& store = env.defaults();
    EXPECT_FALSE(store.exists("k"));
    store.flush();
    EXPECT_FALSE(QFileInfo::exists(env.defaultsFolder())) << "reading must not create the folder";

    store.setInteger("integer", 3);
    store.setDouble("double", 3.0);
    store.setData("data", "hi");
    store.setDictionary("dictionary", {{"x", false}});
    store.flush();
    const QJsonObject file = QJsonDocument::fromJson(readFile(fileOf(app))).object();
    EXPECT_EQ(file.value("integer").toVariant(), QVariant(qlonglong(3)));
    EXPECT_EQ(file.value("double").toObject().value("real").toDouble(), 3.0);
    // Data is stored base64-encoded under the data tag.
    EXPECT_EQ(file.value("data").toObject().value("data").toString(), "aGk=");
    EXPECT_EQ(file.value("dictionary").toObject().value("dictionary").toObject().value("x"), QJsonValue(false));
}

// reset destroys the store without a flush, and the value must still reach the file.
TEST_F(DefaultsTest, WhatIsSetIsWrittenWhenTheStoreGoesEvenWithoutAFlush)
{
    auto store = freshStore();
    store->setString("k", "kept");
    store.reset();
    EXPECT_EQ(freshStore()->stringValue("k"), QString("kept"));
}

TEST_F(DefaultsTest, EntriesItCannotDecodeAreKeptAndWrittenBack)
{
    // Three of these entries decode to nothing. They stay out of reads, but are written back
    // unchanged next to new values.
    writeFile(fileOf(app), R"({"odd": {"unheardOf": 1}, "nothing": null, "mixed": [1, null], "n": 5})");
    auto store = freshStore();
    EXPECT_EQ(store->integerValue("n"), 5);
    for (const char* key : {"odd", "nothing", "mixed"})
        EXPECT_FALSE(store->exists(key)) << key;

    store->setBool("new", true);
    store->flush();
    const QJsonObject file = QJsonDocument::fromJson(readFile(fileOf(app))).object();
    EXPECT_EQ(file.value("odd"), QJsonObject({{"unheardOf", 1}}));
    EXPECT_TRUE(file.contains("nothing") && file.value("nothing").isNull());
    EXPECT_EQ(file.value("mixed"), QJsonArray({1, QJsonValue()}));
    EXPECT_EQ(file.value("new"), QJsonValue(true));
}

// For each content that is no JSON object, the store starts empty and prints one stderr line
// naming the file and the copy. The copy keeps the exact bytes. Later writes make a good file and
// leave the copy alone.
TEST_F(DefaultsTest, AnUnreadableFileIsKeptAsideAndTheDomainStartsEmpty)
{
    const QByteArray contents[] = {"not json {", "[1, 2]", "\"text\"", "{\"a\": tru", "\xff\xfe{}"};
    for (const QByteArray& bytes : contents) {
        SCOPED_TRACE(bytes.toStdString());
        // The folder is cleared each round, so exactly one copy is expected.
        QDir(env.defaultsFolder()).removeRecursively();
        writeFile(fileOf(app), bytes);

        StderrCapture capture;
        auto store = freshStore();
        EXPECT_EQ(store->domain(app), QVariantMap());
        const QString error = capture.text();

        const QStringList copies = brokenCopies();
        ASSERT_EQ(copies.size(), 1);
        const QString copy = env.defaultsFolder() + "/" + copies.first();
        EXPECT_TRUE(copies.first().startsWith(app + ".json.broken-"));
        EXPECT_EQ(readFile(copy), bytes);
        EXPECT_EQ(error.count('\n'), 1) << error.toStdString();
        EXPECT_TRUE(error.contains(fileOf(app)) && error.contains(copy)) << error.toStdString();

        store->setInteger("k", 1);
        store->flush();
        EXPECT_EQ(readFile(copy), bytes);
        EXPECT_EQ(freshStore()->integerValue("k"), 1);
    }
}

// A FIFO, a device, a folder or a huge file in the settings file's place is never
// read: one line names it and why, it is moved aside, and the store starts empty and
// writes a settings file in its place.
TEST_F(DefaultsTest, WhatIsNoSettingsFileIsRefusedAtOnceAndMovedAside)
{
    // For each HostileFile case, c.reason is expected in the error line right after the file's
    // path.
    for (const HostileFile::Case& c : HostileFile::cases) {
        SCOPED_TRACE(c.name);
        QDir(env.defaultsFolder()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(env.defaultsFolder()));
        ASSERT_TRUE(HostileFile::make(c.kind, fileOf(app)));

        StderrCapture capture;
        auto store = freshStore();
        EXPECT_EQ(store->domain(app), QVariantMap());
        const QString error = capture.text();
        EXPECT_EQ(error.count('\n'), 1) << error.toStdString();
        EXPECT_TRUE(error.contains(fileOf(app) + " " + c.reason)) << error.toStdString();

        // AllEntries and System are needed because what was moved aside may be a FIFO, a device or
        // a folder, not a plain file.
        const QStringList copies = QDir(env.defaultsFolder()).entryList({app + ".json.broken-*"}, QDir::AllEntries | QDir::System);
        ASSERT_EQ(copies.size(), 1);
        EXPECT_TRUE(error.contains(copies.first())) << error.toStdString();
        store->setInteger("k", 1);
        store->flush();
        EXPECT_TRUE(QFileInfo(fileOf(app)).isFile());
        EXPECT_EQ(freshStore()->integerValue("k"), 1);
    }
}

// Copies already exist under the names for this second and the next two, in the format
// yyyyMMdd-HHmmss. The new copy must take a name of its own, so there are four copies in all and
// the earlier ones stay unchanged.
TEST_F(DefaultsTest, AnEarlierBrokenCopyIsNeverReplaced)
{
    // Copies already there for this second and the next ones, as if it broke before.
    QStringList earlier;
    const QDateTime now = QDateTime::currentDateTime();
    for (int s = 0; s < 3; ++s) {
        earlier << fileOf(app) + ".broken-" + now.addSecs(s).toString("yyyyMMdd-HHmmss");
        writeFile(earlier.last(), "earlier " + QByteArray::number(s));
    }
    writeFile(fileOf(app), "broken again");
    StderrCapture capture;
    EXPECT_EQ(freshStore()->domain(app), QVariantMap());
    // Takes the expected error output off stderr. Its content is checked elsewhere.
    capture.text();

    EXPECT_EQ(brokenCopies().size(), 4);
    for (int s = 0; s < 3; ++s)
        EXPECT_EQ(readFile(earlier[s]), "earlier " + QByteArray::number(s));
}

// A file sits where the folder should be, so the folder can't be made. Two failed flushes print
// only one line, memory keeps the latest value, and the blocking file stays untouched.
TEST_F(DefaultsTest, AFileThatCannotBeWrittenCostsOneLineAndNothingInMemory)
{
    writeFile(env.root() + "/blocked", "a file where the folder should be");
    Defaults store(env.root() + "/blocked");
    StderrCapture capture;
    store.setInteger("k", 1);
    store.flush();
    store.setInteger("k", 2);
    store.flush();  // returns although nothing could be written
    const QString error = capture.text();
    EXPECT_EQ(store.integerValue("k"), 2);
    EXPECT_EQ(error.count("could not be written"), 1) << error.toStdString();
    EXPECT_EQ(readFile(env.root() + "/blocked"), "a file where the folder should be");
}

TEST_F(DefaultsTest, ChangesFromAnotherThreadAreVisibleAtOnceAndHeardOnTheMainThread)
{
    Defaults& store = env.defaults();
    QThread* mainThread = QThread::currentThread();
    QList<QThread*> heardOn;
    // Connected without a context object, the lambda runs on whichever thread emits, so heardOn
    // records where the store emits from.
    QObject::connect(&store, &Defaults::valueChanged, [&] { heardOn.append(QThread::currentThread()); });
    QSignalSpy spy(&store, &Defaults::valueChanged);

    constexpr int threads = 4, rounds = 200;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&store, t] {
            const QString key = "fadeInVolume" + QString::number(t);
            for (int i = 1; i <= rounds; ++i) {
                store.setInteger(key, i);
                if (store.integerValue(key) != i)
                    std::abort();
                (void)store.value("fadeInVolume0");
            }
        });
    for (std::thread& w : workers)
        w.join();
    for (int t = 0; t < threads; ++t)
        EXPECT_EQ(store.integerValue("fadeInVolume" + QString::number(t)), rounds);

    // Each of the 4 × 200 sets changes the value, so 800 signals must come. They arrive through
    // the event loop that waitFor runs.
    ASSERT_TRUE(waitFor(spy, threads * rounds));
    EXPECT_EQ(spy.count(), threads * rounds);
    // Every signal must have been emitted on the main thread, even though the sets came from
    // workers.
    EXPECT_EQ(heardOn.count(mainThread), heardOn.size());
    store.flush();
    EXPECT_EQ(freshStore()->integerValue("fadeInVolume3"), rounds);
}

// Eleven copies a day old, one second apart, plus a "-2" copy made in the oldest second and put
// second in the list: twelve in all. The new copy makes thirteen, so the three oldest go:
// earlier[0], the "-2" copy, and earlier[2].
TEST_F(DefaultsTest, OnlyTheTenNewestCopiesAsideAreKept)
{
    // Twelve earlier copies, two of them in one second (numbered as keepAside numbers them).
    const QDateTime past = QDateTime::currentDateTime().addDays(-1);
    QStringList earlier;
    for (int s = 0; s < 11; ++s)
        earlier << fileOf(app) + ".broken-" + past.addSecs(s).toString("yyyyMMdd-HHmmss");
    earlier.insert(1, earlier[0] + "-2");
    for (const QString& copy : std::as_const(earlier))
        writeFile(copy, "earlier");
    writeFile(fileOf(app), "broken again");
    StderrCapture capture;
    EXPECT_EQ(freshStore()->domain(app), QVariantMap());
    capture.text();

    const QStringList copies = brokenCopies();
    ASSERT_EQ(copies.size(), 10);
    // The three oldest went; the newest, just made, stays.
    EXPECT_FALSE(QFileInfo::exists(earlier[0]));
    EXPECT_FALSE(QFileInfo::exists(earlier[1]));
    EXPECT_FALSE(QFileInfo::exists(earlier[2]));
    EXPECT_TRUE(QFileInfo::exists(earlier[3]));
    // Exactly one kept copy holds the bytes just set aside.
    EXPECT_EQ(std::count_if(copies.begin(), copies.end(),
                            [&](const QString& name) { return readFile(env.defaultsFolder() + "/" + name) == "broken again"; }),
              1);
}

// A folder in the file's place is kept aside too, and counts and goes like a copied
// file: a folder made there in a loop must not fill the disk. A link to a folder goes
// as a link: what it points to stays.
TEST_F(DefaultsTest, FoldersKeptAsideCountAndGoLikeFiles)
{
    // A folder outside the defaults folder that a link kept aside points to. Its file must survive
    // the pruning.
    const QString outside = env.root() + "/somebody's folder";
    writeFile(outside + "/theirs.txt", "theirs");
    const QDateTime past = QDateTime::currentDateTime().addDays(-1);
    QStringList earlier;
    for (int s = 0; s < 12; ++s)
        earlier << fileOf(app) + ".broken-" + past.addSecs(s).toString("yyyyMMdd-HHmmss");
    // The oldest: a folder with a folder in it, a link to a folder, a file; then
    // folders and files in turn.
    writeFile(earlier[0] + "/inner/deep.json", "deep");
    ASSERT_TRUE(QFile::link(outside, earlier[1]));
    // After the link, even indices are files and odd ones are folders.
    for (int s = 2; s < 12; ++s) {
        if (s % 2 == 0)
            writeFile(earlier[s], "earlier");
        else
            ASSERT_TRUE(QDir().mkpath(earlier[s]));
    }
    // A folder in the settings file's place is the broken entry set aside here, making a
    // thirteenth copy.
    ASSERT_TRUE(QDir().mkpath(fileOf(app)));
    StderrCapture capture;
    EXPECT_EQ(freshStore()->domain(app), QVariantMap());
    capture.text();

    const QStringList kept = QDir(env.defaultsFolder())
                                 .entryList({app + ".json.broken-*"},
                                            QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    // The three oldest go, whatever they are: the nested folder, the link and a file. Ten stay.
    EXPECT_EQ(kept.size(), 10) << kept.join(", ").toStdString();
    EXPECT_FALSE(QFileInfo::exists(earlier[0]));
    // Only the link itself is gone. What it pointed to stays, as the last check shows.
    EXPECT_FALSE(QFileInfo(earlier[1]).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(earlier[2]));
    EXPECT_TRUE(QFileInfo(earlier[3]).isDir());
    EXPECT_EQ(readFile(outside + "/theirs.txt"), "theirs") << "a link kept aside is no way into another folder";
}

// A file broken or emptied by another program (a torn write, a full disk) is not the
// user forgetting every setting: ours stay and are written back.
TEST_F(DefaultsTest, AnOutsideChangeThatBreaksOrEmptiesTheFileKeepsOurSettings)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        qsizetype copiesAside;
    };
    const Case cases[] = {{"garbage", "not json {", 1}, {"emptied", "", 0}, {"blank", " \n", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The one store watching the folder, as one Mivaro runs.
        Defaults* store = &env.defaults();
        store->setInteger("alarmHour", 6);
        store->setString("dial", "Main");
        store->flush();
        // The folder goes between rows, so each row counts only its own copies and the store
        // writes into a folder made again.
        QDir(env.defaultsFolder()).removeRecursively();
        store->setInteger("alarmHour", 6);  // written again, into a folder made again
        store->setString("dial", "Main");
        store->flush();

        StderrCapture capture;
        writeFile(fileOf(app), c.bytes);
        // The write-back is done once the file holds our settings again.
        bool restored = false;
        // Polls up to 400 × 50 ms, about twenty seconds, flushing each time, until the file on
        // disk holds alarmHour again.
        for (int i = 0; i < 400 && !restored; ++i) {
            QTest::qWait(50);
            store->flush();
            restored = QJsonDocument::fromJson(readFile(fileOf(app))).object().contains("alarmHour");
        }
        const QString error = capture.text();
        EXPECT_TRUE(restored);
        EXPECT_EQ(store->integerValue("alarmHour"), 6);
        EXPECT_EQ(freshStore()->stringValue("dial"), "Main");
        EXPECT_EQ(brokenCopies().size(), c.copiesAside);
        EXPECT_EQ(error.count('\n'), 1) << error.toStdString();
        EXPECT_TRUE(error.contains(fileOf(app))) << error.toStdString();
    }
}

// The first damage a store sees may be an emptying: it is reported, once, even though
// nothing broken was seen before it.
TEST_F(DefaultsTest, AFirstEmptyingIsReportedOnce)
{
    Defaults* store = &env.defaults();
    store->setInteger("alarmHour", 6);
    store->flush();

    StderrCapture capture;
    const auto emptyAndWaitForTheWriteBack = [&] {
        writeFile(fileOf(app), "");
        bool restored = false;
        for (int i = 0; i < 40 && !restored; ++i) {
            QTest::qWait(50);
            store->flush();
            restored = QJsonDocument::fromJson(readFile(fileOf(app))).object().contains("alarmHour");
        }
        return restored;
    };
    EXPECT_TRUE(emptyAndWaitForTheWriteBack());
    EXPECT_TRUE(emptyAndWaitForTheWriteBack());
    const QString error = capture.text();
    EXPECT_EQ(error.count(QStringLiteral("was emptied")), 1) << error.toStdString();
    EXPECT_EQ(error.count('\n'), 1) << error.toStdString();
    EXPECT_EQ(store->integerValue("alarmHour"), 6);
}

// Replaced by rename, the file turns changed 1→2, drops removed, adds added, and changes retyped
// from double 2.0 to integer 2, since an untagged 2 is an integer. "same" is unchanged and silent.
// Rewritten in place, only changed (2→3) and retyped (integer 2 → double 3, through the real tag)
// differ from the round before.
TEST_F(DefaultsTest, ARewriteByAnotherProcessIsHeardKeyByKey)
{
    Defaults& store = env.defaults();
    store.setInteger("changed", 1);
    store.setString("removed", "x");
    store.setBool("same", true);
    store.setDouble("retyped", 2.0);
    store.flush();
    QSignalSpy spy(&store, &Defaults::valueChanged);

    // Replaced by rename, as careful programs do, and rewritten in place, as editors may.
    for (bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "by rename");
        spy.clear();
        const QByteArray next = inPlace
            ? R"({"changed": 3, "same": true, "retyped": {"real": 3}, "added": "new"})"
            : R"({"changed": 2, "same": true, "retyped": 2, "added": "new"})";
        if (inPlace) {
            QFile file(fileOf(app));
            // Truncated and written in the same file, so a watcher may see it briefly empty. The
            // file is closed when this block ends.
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(next);
        } else {
            writeFile(fileOf(app), next);
        }
        const Heard expected = inPlace
            ? Heard{on(app, "changed"), on(app, "retyped")}
            : Heard{on(app, "added"), on(app, "changed"), on(app, "removed"), on(app, "retyped")};
        // The spy must catch at least as many signals as keys expected, before the sorted list is
        // compared.
        ASSERT_TRUE(waitFor(spy, expected.size()));
        EXPECT_EQ(changes(spy), expected);
    }
    EXPECT_EQ(describe(store.domain(app)),
              "dictionary{added:text(new),changed:integer(3),retyped:double(3),same:flag(true),}");
}

// The folder doesn't exist when the store starts. A domain file appearing in it later must still
// be read and heard.
TEST_F(DefaultsTest, ADomainFileAppearingInAFolderMadeLaterIsHeard)
{
    Defaults& store = env.defaults();
    EXPECT_FALSE(store.exists("k"));
    ASSERT_FALSE(QFileInfo::exists(env.defaultsFolder()));
    QSignalSpy spy(&store, &Defaults::valueChanged);

    writeFile(fileOf(global), R"({"k": 7})");
    ASSERT_TRUE(waitFor(spy, 1));
    EXPECT_EQ(changes(spy), (Heard{on(global, "k")}));
    EXPECT_EQ(store.integerValue("k"), 7);
}

// A value set here but not yet written must win over a file written meanwhile by another process.
// That holds whether the set comes before the watcher's news is handled, or after a re-read has
// started. The only change heard is ours, and the file ends up holding 2.
TEST_F(DefaultsTest, AnOutsideChangeLosesToAChangeOfOursNotYetWritten)
{
    Defaults& store = env.defaults();
    QSignalSpy spy(&store, &Defaults::valueChanged);
    // Ours comes before the outside file is read, or after it was read but before it is taken in.
    for (bool readFirst : {false, true}) {
        SCOPED_TRACE(readFirst ? "read first" : "ours first");
        store.setInteger("k", 1);
        store.flush();
        spy.clear();

        writeFile(fileOf(app), R"({"k": 99})");
        if (readFirst) {
            // Handling the events lets the watcher's news start a re-read. The sleep gives it time
            // to read the 99 before ours is set.
            QCoreApplication::processEvents();  // the watcher's news: a re-read starts
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        store.setInteger("k", 2);
        // Gives any signal from the outside change time to arrive, so an extra one would show in
        // the list below.
        spy.wait(100);  // whatever comes of the outside change arrives; none of it may stick
        store.flush();
        spy.wait(100);

        EXPECT_EQ(store.integerValue("k"), 2);
        EXPECT_EQ(changes(spy), (Heard{on(app, "k")}));
        EXPECT_EQ(freshStore()->integerValue("k"), 2);
    }
}


// The scratch copy a run keeps while the demo stands in for its music folder, moved
// back to the user's folder once it is read: the user's values come back, told key
// by key; what the run set meanwhile stays in the scratch folder; what is set from
// then on is written to the user's file, and changes made there are heard.
TEST_F(DefaultsTest, AStoreMovedToAnotherFolderReadsItAndWritesThereFromThenOn)
{
    // The user's file as it was before the run began.
    writeFile(fileOf(app), R"({"theme": "dark", "stations": ["A"]})");
    QTemporaryDir scratchFolder;
    Defaults scratch(scratchFolder.path());
    // env.defaults() reads the user's file, so the scratch store starts as a copy of the user's
    // values before it changes them.
    scratch.setDomain(app, env.defaults().domain(app));
    scratch.setString("theme", "light");
    scratch.setArray("stations", {"demo"});
    scratch.setBool("demoOnly", true);
    QSignalSpy spy(&scratch, &Defaults::valueChanged);

    // Moving reads the new folder's files. Every key that differs from them is heard, and the
    // scratch values not yet written go to the old folder first.
    scratch.moveTo(env.defaultsFolder());
    EXPECT_EQ(scratch.folder(), env.defaultsFolder());
    EXPECT_EQ(changes(spy), (Heard{on(app, "demoOnly"), on(app, "stations"), on(app, "theme")}));
    EXPECT_EQ(scratch.stringValue("theme"), "dark");
    EXPECT_FALSE(scratch.exists("demoOnly"));
    EXPECT_TRUE(readFile(scratchFolder.path() + "/" + app + ".json").contains("demoOnly"))
        << "what was due to the scratch folder went there";

    // From here on, writes go to the user's file, not the scratch file, as the checks below show.
    scratch.setArray("stations", {"mine"});
    scratch.flush();
    const QByteArray users = readFile(fileOf(app));
    EXPECT_TRUE(users.contains("mine")) << users.constData();
    EXPECT_TRUE(users.contains("dark")) << users.constData();
    EXPECT_FALSE(users.contains("demoOnly")) << users.constData();
    EXPECT_FALSE(readFile(scratchFolder.path() + "/" + app + ".json").contains("mine"));

    spy.clear();
    // A change to the user's file from outside must now be heard by the moved store.
    writeFile(fileOf(app), R"({"theme": "blue", "stations": ["mine"]})");
    ASSERT_TRUE(waitFor(spy, 1));
    EXPECT_EQ(scratch.stringValue("theme"), "blue");
}

} // namespace defaults_test
