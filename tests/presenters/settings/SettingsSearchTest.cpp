#include "presenters/settings/SettingsSearch.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

QString S(const char* text)
{
    return QString::fromUtf8(text);
}

// The hits, each as "page/title score", one a line.
std::string described(const QString& query)
{
    QStringList hits;
    const QStringList words = searchWords(query);
    for (const SettingsSearchEntry& hit : searchSettings(query))
        hits << settingsPageText(hit.page) + u'/' + hit.title + u' ' + QString::number(hit.score(words).value_or(-1));
    return hits.join(u'\n').toStdString();
}

TEST(SettingsSearchTest, WordsFoldCaseAccentsAndWidthAndSplitAtTheRest)
{
    const struct {
        const char* text;
        QStringList words;
    } cases[] = {
        {"Sleep & Alarm", {"sleep", "alarm"}},
        {"Clöck", {"clock"}},
        {"ＡＢＣ", {"abc"}},
        {"⌘-Tab", {"tab"}},
        {"  Glass:  Light or   DARK ", {"glass", "light", "or", "dark"}},
        {"--", {}},
        {"\u0301\u0308", {}},             // lone combining marks
        {"🎵 radio 📻", {"radio"}},        // emoji are symbols
        {"Mivaro's", {"mivaro", "s"}},
        {"mp3", {"mp3"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(searchWords(S(c.text)), c.words) << c.text;
}

TEST(SettingsSearchTest, HitsRankByScoreThenSidebarThenTableOrder)
{
    const struct {
        const char* query;
        QStringList hits;
    } cases[] = {
        {"so", {"sound/Sound 0", "stats/Top Songs 2", "sound/Switch Sound 2"}},
        {"al",
         {"sleep/Alarm Time 1", "sleep/Alarm Days 1", "sleep/Alarm Station 1", "sleep/Alarm Fade In 1",
          "sleep/Sleep & Alarm 2", "sleep/Ring the Alarm Now 2"}},
        {"fade", {"sound/Fade In 1", "sleep/Alarm Fade In 2", "fullScreen/Swap Covers on Their Own 3"}},
        {"een",
         {"keyboard/Full Screen 2", "keyboard/Volume in Full Screen 2", "fullScreen/Full Screen 2",
          "fullScreen/Open Full Screen 2", "fullScreen/Full Screen Display 2"}},
        {"ee", {}},
        {"login open", {"general/Open at Login 2"}},
        {"open at", {"general/Open at Login 1"}},
        {"Clöck", {"sleep/Wake Up to the Radio 3", "fullScreen/Widgets 3"}},
        {"clock", {"sleep/Wake Up to the Radio 3", "fullScreen/Widgets 3"}},
        {"dark mode", {"look/Switch at Night 3", "look/Glass: Light or Dark 3"}},
        {"x", {}},
        {"--", {}},
        {"   ", {}},
        // One letter: a title word that begins with it, or an equal other word.
        {"w", {"sleep/Wake Up to the Radio 1", "fullScreen/When You Step Away 1", "fullScreen/Widgets 1"}},
        // A word of two letters matches a keyword only when equal to it.
        {"tv", {"fullScreen/Open Full Screen 3", "fullScreen/Full Screen Display 3"}},
        // Reversed words: every word in the title, the title not beginning with them.
        {"timer sleep", {"sleep/Sleep Timer 2", "fullScreen/Widgets 3"}},
        // Full width, capitals and symbols fold away.
        {"ＳＬＥＥＰ ＴＩＭＥＲ", {"sleep/Sleep Timer 1", "fullScreen/Widgets 3"}},
        {"  SLEEP   &  timer ", {"sleep/Sleep Timer 1", "fullScreen/Widgets 3"}},
        // The platform's own words find their settings too, and so do the words the
        // music player goes by elsewhere.
        {"apple music", {"stations/Covers 3", "stations/Add from Music 3"}},
        {"ctrl v", {"keyboard/Paste a Cover 3"}},
        // The commands' page goes by this desktop's words and by the assistant's.
        {"siri", {"shortcuts/Run a Command 3"}},
        {"voice", {"shortcuts/Run a Command 3"}},
        {"phrase", {"shortcuts/Run a Command 3"}},
        {"mivaroctl", {"shortcuts/Run a Command 3"}},
        {"launcher", {"shortcuts/Launcher & Commands 0", "shortcuts/Run a Command 3", "shortcuts/Mivaro's Actions 3"}},
        {"command v", {"keyboard/Paste a Cover 3"}},
        {"ctrl meta f", {"keyboard/Full Screen 3"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(described(S(c.query)), c.hits.join(u'\n').toStdString()) << c.query;
}

TEST(SettingsSearchTest, TheTableHoldsFiftyThreeEntriesWithDistinctIdsAndEveryPageHasAnEntry)
{
    const auto& table = settingsSearchTable();
    EXPECT_EQ(table.size(), 53);
    QSet<QString> ids;
    for (const SettingsSearchEntry& entry : table) {
        EXPECT_TRUE(entry.anchor.has_value()) << entry.title.toStdString();
        ids.insert(entry.id());
    }
    EXPECT_EQ(ids.size(), 53);
    EXPECT_EQ(table[30].id(), QStringLiteral("sound/Fade In/Fade In"));
    // Every page title is found as a page entry, scored 0.
    for (SettingsPage page : allSettingsPages()) {
        const QList<SettingsSearchEntry> hits = searchSettings(settingsPageTitle(page));
        ASSERT_FALSE(hits.isEmpty()) << settingsPageTitle(page).toStdString();
        EXPECT_EQ(hits.first().page, page);
        EXPECT_FALSE(hits.first().anchor);
    }
}

TEST(SettingsSearchTest, LongAndStrangeQueriesEndQuickly)
{
    const QString letters(10000, u'a');
    EXPECT_TRUE(searchSettings(letters).isEmpty());
    EXPECT_TRUE(searchSettings(QString(5000, QChar(0x0301))).isEmpty());
    EXPECT_TRUE(searchSettings(S("🎵🎵🎵 !!! ???")).isEmpty());
    QString spaced;
    for (int i = 0; i < 2000; ++i)
        spaced += QStringLiteral("al ");
    EXPECT_EQ(searchSettings(spaced).size(), 6);
}

} // namespace

#include "look/SystemSymbols.h"

namespace {

TEST(SettingsSymbolsTest, EveryPageAndEntryNamesASymbolOfTheTable)
{
    for (SettingsPage page : allSettingsPages())
        EXPECT_TRUE(hasSystemSymbol(settingsPageSymbol(page))) << settingsPageSymbol(page).toStdString();
    for (const SettingsSearchEntry& entry : settingsSearchTable())
        EXPECT_TRUE(hasSystemSymbol(entry.symbol)) << entry.symbol.toStdString();
}

} // namespace
