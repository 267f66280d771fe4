/*
 * Tests SettingsModel. It covers the current page, the presence mirror read from the defaults, the
 * login item and a tray callback, and open-at-login through a fake login item that reports
 * failures by onAlert. Search runs over settingsSearchTable, with results, picks, arrow stepping
 * and a no-results text fitted to two lines. A jump lights an anchor for a time measured on
 * virtual time. A registry maps anchor ids to view items. The fixture's tray callback reads
 * trayShown at each call, so a test can flip it before refresh.
 */
#include "FakeLoginItem.h"

#include "presenters/settings/SettingsModel.h"

#include "platform/time/VirtualTime.h"
#include "support/TestEnvironment.h"

#include <QSignalSpy>
#include <QTextLayout>

#include <memory>

#include <gtest/gtest.h>

namespace settings_model_test {

class SettingsModelTest : public ::testing::Test {
protected:
    VirtualTime time;
    TestEnvironment environment;
    FakeLoginItem login;
    // Read through the lambda at each refresh, not captured once, so a test can flip the tray
    // state before refresh.
    bool trayShown = true;
    SettingsModel model{login, environment.defaults(), [this] { return trayShown; }};
    QStringList alerts;

    SettingsModelTest()
    {
        time.install();
        // Each alert is kept as message and reason joined by a colon, the form the failure case
        // compares.
        model.onAlert = [this](const QString& message, const QString& reason) { alerts << message + u':' + reason; };
    }
};

TEST_F(SettingsModelTest, StartsOnGeneralWithTheMirrorsAsTheyAre)
{
    EXPECT_EQ(model.page(), SettingsPage::General);
    EXPECT_FALSE(model.presence()->openAtLogin());
    EXPECT_FALSE(model.presence()->showInTaskbar());
    EXPECT_TRUE(model.presence()->trayIcon());
    EXPECT_TRUE(model.query().isEmpty());
    EXPECT_FALSE(model.highlight());
    EXPECT_EQ(model.revealCount(), 0);
}

TEST_F(SettingsModelTest, RefreshNotifiesOnlyWhatChangedAndReturnsTheTrayIcon)
{
    QSignalSpy login_(model.presence(), &PresenceMirror::openAtLoginChanged);
    QSignalSpy dock(model.presence(), &PresenceMirror::showInTaskbarChanged);
    QSignalSpy tray(model.presence(), &PresenceMirror::trayIconChanged);
    // The "showInDock" key backs showInTaskbar, and trayShown backs trayIcon.
    environment.defaults().setBool(QStringLiteral("showInDock"), true);
    trayShown = false;
    // refresh returns the tray state, now false. Each mirror value that changed signals once;
    // openAtLogin did not change and stays silent.
    EXPECT_FALSE(model.presence()->refresh());
    EXPECT_TRUE(model.presence()->showInTaskbar());
    EXPECT_EQ(login_.count(), 0);
    EXPECT_EQ(dock.count(), 1);
    EXPECT_EQ(tray.count(), 1);
    // A second refresh with nothing new sends no further signal.
    model.presence()->refresh();
    EXPECT_EQ(dock.count(), 1);
    // A value of another type reads as off.
    environment.defaults().setString(QStringLiteral("showInDock"), QStringLiteral("yes"));
    // A string stored where a bool is expected reads as false, not as true.
    model.presence()->refresh();
    EXPECT_FALSE(model.presence()->showInTaskbar());
}

TEST_F(SettingsModelTest, SettingThePageItHasNotifiesNothing)
{
    QSignalSpy page(&model, &SettingsModel::pageChanged);
    // Asking for the page already shown sends no pageChanged. Only the lowercase "sound" below
    // changes the page.
    model.setPage(SettingsPage::General);
    model.setPageText(QStringLiteral("General"));  // no page: ignored
    EXPECT_EQ(page.count(), 0);
    model.setPageText(QStringLiteral("sound"));
    EXPECT_EQ(model.page(), SettingsPage::Sound);
    EXPECT_EQ(page.count(), 1);
    model.setPage(std::nullopt);
    // With no page chosen, shownPage falls back to General.
    EXPECT_EQ(model.shownPage(), SettingsPage::General);
}

TEST_F(SettingsModelTest, OpenAtLoginShowsWhatTheSystemReports)
{
    const struct {
        const char* name;
        LoginItem::Status after;
        std::optional<QString> failure;
        bool shown;
        int alerts;
    } cases[] = {
        {"registered", LoginItem::Status::Enabled, std::nullopt, true, 0},
        {"waits for approval", LoginItem::Status::RequiresApproval, std::nullopt, false, 0},
        {"failed", LoginItem::Status::Enabled, QStringLiteral("The folder is read-only."), false, 1},
    };
    for (const auto& c : cases) {
        // Each case starts unregistered and refreshed, so the mirror begins off. Then
        // setOpenAtLogin(true) goes through the fake.
        login.current = LoginItem::Status::NotRegistered;
        login.afterRegistering = c.after;
        login.failure = c.failure;
        alerts.clear();
        model.presence()->refresh();
        QSignalSpy changed(model.presence(), &PresenceMirror::openAtLoginChanged);
        model.presence()->setOpenAtLogin(true);
        EXPECT_EQ(model.presence()->openAtLogin(), c.shown) << c.name;
        // Only a returned failure raises an alert. A status that needs approval shows off but
        // raises no alert.
        EXPECT_EQ(alerts.size(), c.alerts) << c.name;
        // The switch hears back either way, so one flipped by hand springs back.
        EXPECT_EQ(changed.count(), 1) << c.name;
    }
    // The alert joins the fixed title and the failure text from the fake.
    EXPECT_EQ(alerts.value(0), QStringLiteral("Couldn't change Open at Login:The folder is read-only."));
}

TEST_F(SettingsModelTest, AJumpLightsItsAnchorFor2Point2SecondsUnlessANewerJumpCame)
{
    const auto& table = settingsSearchTable();
    QSignalSpy count(&model, &SettingsModel::revealCountChanged);
    // Timeline: the first jump is at 0 s and the second at 1 s. The highlight clears 2.2 s after a
    // jump, but only for the newest one. At 2.25 s the first jump's step passes and the highlight
    // stays. At 3.15 s it is still lit, and by 3.25 s the second's step at 3.2 s has cleared it.
    model.reveal(table[30]);  // Fade In, on the Sound page
    EXPECT_EQ(model.page(), SettingsPage::Sound);
    EXPECT_EQ(model.highlight(), QStringLiteral("Fade In"));
    time.advance(1);
    model.reveal(table[30]);  // the same again: still counted
    // Repeating the same jump still counts, so revealCountChanged fires twice.
    EXPECT_EQ(count.count(), 2);
    time.advance(1.25);  // the first jump's clearing step: a newer jump came
    EXPECT_EQ(model.highlight(), QStringLiteral("Fade In"));
    time.advance(0.9);  // 3.15 s after the first
    EXPECT_TRUE(model.highlight());
    time.advance(0.1);  // 3.25 s: the second jump's step
    EXPECT_FALSE(model.highlight());
}

TEST_F(SettingsModelTest, ReturnRevealsTheFirstHitAndNothingWithoutOne)
{
    model.setQuery(QStringLiteral("fade"));
    // Return reveals the first hit. For "fade", that is the Fade In anchor on the Sound page.
    model.submitSearch();
    EXPECT_EQ(model.page(), SettingsPage::Sound);
    EXPECT_EQ(model.highlight(), QStringLiteral("Fade In"));
    // A page entry: the page, nothing lit.
    model.setQuery(QStringLiteral("so"));
    model.submitSearch();
    EXPECT_EQ(model.page(), SettingsPage::Sound);
    EXPECT_FALSE(model.highlight());
    // Both submits with a hit counted, so the count is 2. The "x" submit below finds nothing and
    // leaves it at 2.
    EXPECT_EQ(model.revealCount(), 2);

    model.setQuery(QStringLiteral("x"));
    model.submitSearch();
    EXPECT_EQ(model.revealCount(), 2);
    EXPECT_EQ(model.noResultsText(), QStringLiteral("No Results for “x”"));
    // The query stays after a jump.
    EXPECT_EQ(model.query(), QStringLiteral("x"));
}

TEST_F(SettingsModelTest, TheResultsShowWhileTheQueryIsNotBlankAndStartWithNothingPicked)
{
    model.setQuery(QStringLiteral(" \t "));
    // A whitespace-only query is not a search, and it yields no results.
    EXPECT_FALSE(model.searching());
    EXPECT_TRUE(model.results().isEmpty());
    model.setQuery(QStringLiteral("  fade\t"));
    EXPECT_TRUE(model.searching());
    // The text shows the query trimmed of its spaces and tab.
    EXPECT_EQ(model.noResultsText(), QStringLiteral("No Results for “fade”"));
    ASSERT_EQ(model.results().size(), 3);
    const QVariantMap first = model.results().first().toMap();
    EXPECT_EQ(first.value(QStringLiteral("id")), QStringLiteral("sound/Fade In/Fade In"));
    EXPECT_EQ(first.value(QStringLiteral("pageTitle")), QStringLiteral("Sound"));

    // A pick by id reveals that hit's page, here Sleep, and remembers the id as picked.
    model.pick(QStringLiteral("sleep/Fade In/Alarm Fade In"));
    EXPECT_EQ(model.page(), SettingsPage::Sleep);
    EXPECT_EQ(model.picked(), QStringLiteral("sleep/Fade In/Alarm Fade In"));
    model.setQuery(QStringLiteral("fad"));
    // Narrowing "fade" to "fad" keeps the pick. Clearing the query and typing again drops it.
    EXPECT_FALSE(model.picked().isEmpty());  // still the same list
    model.setQuery(QString());
    model.setQuery(QStringLiteral("fade"));
    EXPECT_TRUE(model.picked().isEmpty());
    // A cleared pick reveals nothing.
    const int before = model.revealCount();
    // An empty pick reveals nothing and leaves the count where it was.
    model.pick(QString());
    EXPECT_EQ(model.revealCount(), before);
}

// The lines a text takes in a width, wrapped as the view wraps it.
int linesOf(const QString& text, const QFont& font, double width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    // Lines are made until the layout runs out of text, each set to the width, so the count is the
    // number of wrapped lines.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        ++lines;
    }
    layout.endLayout();
    return lines;
}

TEST_F(SettingsModelTest, NoResultsTakesAtMostTwoLinesWithTheQueryCutInItsMiddle)
{
    QFont font;
    font.setPixelSize(14);
    const double width = 196;
    // These queries test the cutting: 10000 letters with no spaces, 2000 short words, and 3000
    // letters followed by 3000 emoji that each take two UTF-16 units.
    const QString letters = QString(5000, u'a') + QString(5000, u'z');
    const QString words = QStringLiteral("fade ").repeated(2000) + QStringLiteral("end");
    const QString emoji = QString(3000, u'x') + QStringLiteral("😀").repeated(3000);
    const struct {
        const char* name;
        QString query;
        QString start;  // of the text shown
        QString end;
        bool cut;
    } cases[] = {
        {"short", QStringLiteral("  fade\t"), QStringLiteral("No Results for “fade”"), QStringLiteral("No Results for “fade”"), false},
        {"10,000 letters", letters, QStringLiteral("No Results for “aaa"), QStringLiteral("zzz”"), true},
        {"10,000 in words", words, QStringLiteral("No Results for “fade fade"), QStringLiteral("fade end”"), true},
        {"pairs of units", emoji, QStringLiteral("No Results for “xxx"), QStringLiteral("😀😀”"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // For a 196 px width at a 14 px font, the shown text must keep the opening and closing
        // quote and at most noResultsLines lines.
        const QString shown = SettingsModel::noResultsTextFitting(c.query, font, width);
        EXPECT_TRUE(shown.startsWith(c.start)) << shown.left(60).toStdString();
        EXPECT_TRUE(shown.endsWith(c.end)) << shown.right(60).toStdString();
        // The ellipsis appears exactly when the query was cut.
        EXPECT_EQ(shown.contains(u'…'), c.cut);
        EXPECT_LE(linesOf(shown, font, width), SettingsModel::noResultsLines);
        // A cut query still fills both lines.
        if (c.cut) {
            EXPECT_EQ(linesOf(shown, font, width), SettingsModel::noResultsLines);
        }
        // No half of a surrogate pair is left.
        for (qsizetype i = 0; i < shown.size(); ++i) {
            // Scans unit by unit: each high surrogate needs a low one right after it, and a low
            // surrogate never stands alone.
            if (shown[i].isHighSurrogate()) {
                EXPECT_TRUE(i + 1 < shown.size() && shown[i + 1].isLowSurrogate());
                ++i;
            } else {
                EXPECT_FALSE(shown[i].isLowSurrogate());
            }
        }
    }
}

TEST_F(SettingsModelTest, TheArrowsStepThroughTheResultsAndStopAtTheEnds)
{
    // Before any query there are no results, so a step returns -1.
    EXPECT_EQ(model.stepPick(1), -1);  // no search, no results
    model.setQuery(QStringLiteral("fade"));
    const QVariantList rows = model.results();
    ASSERT_EQ(rows.size(), 3);
    const auto idAt = [&rows](int row) { return rows.at(row).toMap().value(QStringLiteral("id")).toString(); };
    const struct {
        int pickedBefore;  // -1: none
        int by;
        int pickedAfter;
    } cases[] = {
        {-1, 1, 0}, {-1, -1, 2}, {0, 1, 1}, {1, 1, 2}, {2, 1, 2}, {2, -1, 1}, {0, -1, 0},
    };
    // Stepping with nothing picked goes to the first result on +1 and the last on -1. At either
    // end the pick stays put, so 2 + 1 stays 2 and 0 - 1 stays 0.
    for (const auto& c : cases) {
        // A -1 in the table means clearing the pick with an empty id before the step.
        model.pick(c.pickedBefore < 0 ? QString() : idAt(c.pickedBefore));
        EXPECT_EQ(model.stepPick(c.by), c.pickedAfter) << c.pickedBefore << " by " << c.by;
        EXPECT_EQ(model.picked(), idAt(c.pickedAfter)) << c.pickedBefore << " by " << c.by;
    }
    // A step reveals its hit as a click would.
    model.pick(QString());
    // Stepping from no pick lands on the first "fade" hit and reveals it as a click would.
    model.stepPick(1);
    EXPECT_EQ(model.page(), SettingsPage::Sound);
    EXPECT_EQ(model.highlight(), QStringLiteral("Fade In"));
    model.setQuery(QStringLiteral("x"));
    EXPECT_EQ(model.stepPick(1), -1);
}

TEST_F(SettingsModelTest, AnAnchorIsTheCardBeforeItsRowsAndLeavesWithItsItem)
{
    QObject row;
    QObject otherRow;
    auto card = std::make_unique<QObject>();
    // Nothing is placed yet, so the lookup gives nullptr.
    EXPECT_EQ(model.anchorItem(QStringLiteral("Feedback")), nullptr);
    model.placeAnchor(&row, QStringLiteral("Feedback"), false);
    model.placeAnchor(&otherRow, QStringLiteral("Feedback"), false);
    // Among rows placed with one id, the first one placed is returned.
    EXPECT_EQ(model.anchorItem(QStringLiteral("Feedback")), &row);
    // An item placed as a card takes precedence over the rows with the same id.
    model.placeAnchor(card.get(), QStringLiteral("Feedback"), true);
    EXPECT_EQ(model.anchorItem(QStringLiteral("Feedback")), card.get());
    // Hidden: on a page going away.
    card->setProperty("visible", false);
    EXPECT_EQ(model.anchorItem(QStringLiteral("Feedback")), &row);
    card->setProperty("visible", true);
    // Once the card is destroyed, the lookup returns the row rather than the destroyed object.
    card.reset();
    EXPECT_EQ(model.anchorItem(QStringLiteral("Feedback")), &row);
    // An item's id changes (a row made for other data); an empty id takes it out.
    model.placeAnchor(&row, QStringLiteral("Sound"), false);
    EXPECT_EQ(model.anchorItem(QStringLiteral("Sound")), &row);
    // Re-placing row under "Sound" moves it there, so "Feedback" now finds otherRow. An empty id
    // removes otherRow entirely.
    EXPECT_EQ(model.anchorItem(QStringLiteral("Feedback")), &otherRow);
    model.placeAnchor(&otherRow, QString(), false);
    EXPECT_EQ(model.anchorItem(QStringLiteral("Feedback")), nullptr);
}

} // namespace settings_model_test
