// The settings window's views offscreen: the pages that are built, their
// anchors lit by a jump, the scroll that centres one, and the search field.

#include <algorithm>
#include "presenters/panel/PlayerWindowState.h"
#include "PlayerViewFixture.h"
#include "../../presenters/settings/FakeLoginItem.h"
#include "../../sleep/SleepAlarmFixture.h"

#include "presenters/settings/SettingsModel.h"
#include "presenters/settings/SettingsScene.h"
#include "stats/ListeningStats.h"
#include "stats/StatsFile.h"
#include "look/SystemSymbols.h"
#include "ui/menus/MainMenu.h"
#include "ui/views/ViewIncubation.h"
#include "ui/windows/SettingsWindow.h"
#include "radio/Radio.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QQmlEngine>
#include <QQmlIncubationController>
#include <QQuickItem>
#include <QQuickWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace settings_view_test {

class SettingsViewTest : public SleepAlarmFixture {
protected:
    SettingsViewTest()
    {
        makeRadio();
        radio->lineup().setStations({Station::placeholder(), stationWithSongs(QStringLiteral("A"), 2)});
        makeAlarm();
        // An hour of listening today: the Stats page shows its lists.
        const QString folder = environment.dataHome() + QStringLiteral("/Mivaro/Stats");
        EXPECT_EQ(StatsFile::append(folder, {QStringLiteral("T0"), QStringLiteral("A"), QStringLiteral("Blue"),
                                             QStringLiteral("Ann"), time.now() - 3600, 3600},
                                    QTimeZone::systemTimeZone()),
                  std::nullopt);
        stats = std::make_unique<ListeningStats>(*radio, folder);
        time.advance(0);
    }
    ~SettingsViewTest() override
    {
        window.reset();
        stats.reset();
        EXPECT_TRUE(qmlMessages.messages().isEmpty()) << qmlMessages.messages().join(u'\n').toStdString();
    }

    void open(QMenuBar* menu = nullptr)
    {
        window = std::make_unique<SettingsWindow>(*radio, playerWindow, model, SettingsActions(), environment.defaults(), *alarm, *stats, menu);
        window->showInFront();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        settle();
    }
    // Lets the views lay out, the posted scrolls run and the animations end; a page
    // asked for is made first, on the clock's slices.
    void settle(int ms = 50)
    {
        time.advance(0);  // work on the threads comes back
        // The page's file is read on the engine's loader thread: events run between slices.
        if (window) {
            EXPECT_TRUE(QTest::qWaitFor([&] {
                slice();
                return window->scene().pages()->settled();
            }, 20000)) << "the page asked for is made";
        }
        QTest::qWait(ms);
    }
    // One slice of the views' making, on the clock.
    void slice() { time.advance(ViewIncubation::pauseSeconds); }
    QQuickItem* root() const { return window->view()->rootObject(); }
    // The page shown beside the sidebar: the one page among the detail's shown
    // loaders, and complete.
    QQuickItem* shownPage() const
    {
        QQuickItem* shown = nullptr;
        for (QQuickItem* loader : find(QStringLiteral("detail"))->childItems()) {
            if (!loader->isVisible())
                continue;
            EXPECT_NE(loader->property("item").value<QQuickItem*>(), nullptr) << "a page shows only once made";
            for (QQuickItem* item : loader->childItems()) {
                if (item->inherits("QQuickFlickable")) {
                    EXPECT_EQ(shown, nullptr) << "one page at a time";
                    shown = item;
                }
            }
        }
        return shown;
    }
    QString shownTitle() const
    {
        QQuickItem* page = shownPage();
        QQuickItem* title = page ? page->findChild<QQuickItem*>(QStringLiteral("pageTitle")) : nullptr;
        return title ? title->property("text").toString() : QString();
    }
    // The loaders of the detail that hold a page or are making one, by the page's place.
    QList<int> activePages() const
    {
        QList<int> active;
        for (QQuickItem* loader : find(QStringLiteral("detail"))->childItems())
            if (loader->property("wanted").toBool())
                active << loader->property("page").toInt();
        std::sort(active.begin(), active.end());
        return active;
    }
    // Made ahead as the launch's warm-up makes it (slices on the clock), then shown.
    void openPrepared()
    {
        window = std::make_unique<SettingsWindow>(*radio, playerWindow, model, SettingsActions(), environment.defaults(),
                                                  *alarm, *stats, nullptr);
        bool ready = false;
        window->prepare([&] { ready = true; });
        QVERIFY(QTest::qWaitFor([&] {
            time.advance(ViewIncubation::pauseSeconds);
            return ready;
        }, 60000));
        window->showInFront();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        settle();
    }
    // Slices run as the clock moves: until the page asked for shows, with a generous limit.
    bool sliceUntilSettled()
    {
        return QTest::qWaitFor([&] {
            time.advance(ViewIncubation::pauseSeconds);
            return scene().pages()->settled();
        }, 60000);
    }
    SettingsScene& scene() const { return window->scene(); }
    // An item by its name: an object child, else one of the visual tree (a page is
    // made by an instantiator, so its items have no object parent).
    QQuickItem* find(const QString& name) const
    {
        QQuickItem* item = root()->findChild<QQuickItem*>(name);
        return item ? item : shown(name);
    }
    // An item of the visual tree by its name, also one a repeater made.
    QQuickItem* shown(const QString& name) const
    {
        QList<QQuickItem*> items{root()};
        while (!items.isEmpty()) {
            QQuickItem* item = items.takeFirst();
            if (item->objectName() == name)
                return item;
            items += item->childItems();
        }
        return nullptr;
    }
    void click(QQuickItem* item)
    {
        ASSERT_TRUE(item);
        QTest::mouseClick(window->view(), Qt::LeftButton, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
        settle();
    }
    // The items of the shown page that carry this anchor id.
    QList<QQuickItem*> anchors(const QString& id) const
    {
        QList<QQuickItem*> found;
        // The visual tree: a repeater's items have no object parent.
        QList<QQuickItem*> items = find(QStringLiteral("detail"))->childItems();
        while (!items.isEmpty()) {
            QQuickItem* item = items.takeFirst();
            if (item->property("anchorId").toString() == id && item->property("lit").isNull())
                found.append(item);
            items += item->childItems();
        }
        return found;
    }
    // Whether an anchor's light is on.
    static bool lit(QQuickItem* anchor)
    {
        for (QQuickItem* child : anchor->childItems()) {
            if (child->property("lit").isValid())
                return child->property("lit").toBool();
        }
        return false;
    }

    QmlMessageCatcher qmlMessages;
    FakeLoginItem login;
    PlayerWindowState playerWindow{environment.defaults()};
    SettingsModel model{login, environment.defaults(), [] { return true; }};
    std::unique_ptr<ListeningStats> stats;
    std::unique_ptr<SettingsWindow> window;
};

TEST_F(SettingsViewTest, EveryAnchorTheSearchNamesLightsOnItsBuiltPage)
{
    open();
    for (const SettingsSearchEntry& entry : settingsSearchTable()) {
        model.reveal(entry);
        time.advance(0);
        // The page is made in slices when asked for: wait for it, however busy the machine.
        const bool allLit = QTest::qWaitFor(
            [&] {
                slice();
                const QList<QQuickItem*> found = anchors(*entry.anchor);
                return !found.isEmpty() && std::all_of(found.begin(), found.end(), lit);
            },
            20000);
        EXPECT_TRUE(allLit) << entry.id().toStdString() << ": " << anchors(*entry.anchor).size() << " anchors";
    }
    // "Feedback" lights the card and its first row.
    model.reveal(settingsSearchTable()[5]);
    time.advance(0);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        slice();
        return anchors(QStringLiteral("Feedback")).size() == 2;
    }, 20000))
        << anchors(QStringLiteral("Feedback")).size();
}

TEST_F(SettingsViewTest, AJumpCentresItsAnchorInThePage)
{
    open();
    window->resize(SettingsWindow::minimumSize);
    settle();
    model.reveal(settingsSearchTable()[5]);  // Feedback, at the page's end
    settle(600);
    QQuickItem* page = shownPage();
    ASSERT_TRUE(page);
    const double contentY = page->property("contentY").toDouble();
    EXPECT_GT(contentY, 0);
    const QList<QQuickItem*> rows = anchors(QStringLiteral("Feedback"));
    ASSERT_FALSE(rows.isEmpty());
    QQuickItem* card = rows.first();
    const QPointF centre = card->mapToItem(page, QPointF(0, card->height() / 2));
    const double bottom = page->property("contentHeight").toDouble() - page->height();
    // Centred, or as far as the content goes.
    EXPECT_TRUE(std::abs(centre.y() - page->height() / 2) < 2 || std::abs(contentY - bottom) < 2)
        << centre.y() << " " << contentY;
}

TEST_F(SettingsViewTest, TypingArrowsAndReturnInTheSearch)
{
    open();
    QQuickItem* search = find(QStringLiteral("search"));
    ASSERT_TRUE(search);
    search->forceActiveFocus();
    QTest::keyClicks(window->view(), QStringLiteral("fade"));
    EXPECT_EQ(model.query(), QStringLiteral("fade"));
    settle();
    EXPECT_TRUE(find(QStringLiteral("results"))->isVisible());
    EXPECT_FALSE(find(QStringLiteral("pages"))->isVisible());
    QTest::keyClick(window->view(), Qt::Key_Return);
    EXPECT_EQ(model.page(), SettingsPage::Sound);
    EXPECT_EQ(model.highlight(), QStringLiteral("Fade In"));
    EXPECT_TRUE(model.picked().isEmpty());
    QTest::keyClick(window->view(), Qt::Key_Down);
    QTest::keyClick(window->view(), Qt::Key_Down);
    EXPECT_EQ(model.picked(), QStringLiteral("sleep/Fade In/Alarm Fade In"));
    EXPECT_EQ(model.page(), SettingsPage::Sleep);
    EXPECT_EQ(model.query(), QStringLiteral("fade"));

    search->setProperty("text", QString());
    search->forceActiveFocus();
    QTest::keyClick(window->view(), Qt::Key_X);
    settle();
    QQuickItem* none = find(QStringLiteral("noResults"));
    EXPECT_TRUE(none->isVisible());
    EXPECT_EQ(none->property("text").toString(), QStringLiteral("No Results for “x”"));
    const int count = model.revealCount();
    QTest::keyClick(window->view(), Qt::Key_Return);
    EXPECT_EQ(model.revealCount(), count);
}

TEST_F(SettingsViewTest, TheMainMenusPasteReachesTheSearchField)
{
    open(MainMenu::makeMainMenu({}));
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    find(QStringLiteral("search"))->forceActiveFocus();
    QApplication::clipboard()->setText(QStringLiteral("alarm"));
    QMenu* edit = nullptr;
    for (QAction* action : window->menuBar()->actions()) {
        if (action->menu() && action->text().contains(QStringLiteral("Edit")))
            edit = action->menu();
    }
    ASSERT_TRUE(edit);
    for (QAction* action : edit->actions()) {
        if (action->text().startsWith(QStringLiteral("Paste")))
            action->trigger();
    }
    EXPECT_EQ(model.query(), QStringLiteral("alarm"));
}

TEST_F(SettingsViewTest, TheLoginSwitchShowsWhatTheSystemReportsAfterAClick)
{
    const struct {
        const char* name;
        LoginItem::Status after;
        bool on;
    } cases[] = {
        {"waits for approval", LoginItem::Status::RequiresApproval, false},
        {"registered", LoginItem::Status::Enabled, true},
    };
    open();
    for (const auto& c : cases) {
        login.current = LoginItem::Status::NotRegistered;
        login.afterRegistering = c.after;
        model.presence()->refresh();
        settle();
        QQuickItem* toggle = find(QStringLiteral("openAtLogin"));
        ASSERT_TRUE(toggle);
        const QPointF centre = toggle->mapToScene(QPointF(toggle->width() / 2, toggle->height() / 2));
        QTest::mouseClick(window->view(), Qt::LeftButton, {}, centre.toPoint());
        settle();
        EXPECT_EQ(login.asked.value(login.asked.size() - 1), true) << c.name;
        EXPECT_EQ(toggle->property("checked").toBool(), c.on) << c.name;
    }
    // Out of the taskbar the tray switch is greyed.
    EXPECT_FALSE(find(QStringLiteral("menuBarIcon"))->isEnabled());

    // A failure is told in an alert on the window, with its reason; the switch reads off.
    login.current = LoginItem::Status::NotRegistered;
    login.failure = QStringLiteral("The autostart folder is a file.");
    model.presence()->refresh();
    settle();
    QQuickItem* toggle = find(QStringLiteral("openAtLogin"));
    QTest::mouseClick(window->view(), Qt::LeftButton, {},
                      toggle->mapToScene(QPointF(toggle->width() / 2, toggle->height() / 2)).toPoint());
    settle();
    QMessageBox* alert = window->findChild<QMessageBox*>();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->text(), QStringLiteral("Couldn't change Open at Login"));
    EXPECT_EQ(alert->informativeText(), QStringLiteral("The autostart folder is a file."));
    EXPECT_EQ(alert->windowModality(), Qt::WindowModal);
    EXPECT_FALSE(toggle->property("checked").toBool());
    alert->accept();
}

TEST_F(SettingsViewTest, EveryPageShowsItsTitleAndEverySymbolShownIsInTheTable)
{
    open();
    for (SettingsPage page : allSettingsPages()) {
        model.setPage(page);
        settle();
        QQuickItem* shown = shownPage();
        ASSERT_TRUE(shown);
        QQuickItem* title = shown->findChild<QQuickItem*>(QStringLiteral("pageTitle"));
        ASSERT_TRUE(title);
        EXPECT_EQ(title->property("text").toString(), settingsPageTitle(page));
        // The symbols of the sidebar and the page, as shown: a page going, or one
        // being made, may hold items still half made.
        QList<QQuickItem*> items{root()};
        int symbols = 0;
        while (!items.isEmpty()) {
            QQuickItem* item = items.takeFirst();
            if (!item->isVisible())
                continue;
            if (QLatin1String(item->metaObject()->className()) == QLatin1String("SymbolItem")) {
                const QString name = item->property("name").toString();
                ++symbols;
                EXPECT_TRUE(hasSystemSymbol(name)) << '"' << name.toStdString() << "\" on " << settingsPageText(page).toStdString();
            }
            items += item->childItems();
        }
        EXPECT_GE(symbols, 11);  // at least the sidebar's
    }
}

TEST_F(SettingsViewTest, TheSleepTimerStartsFromThePageAndCountsDownOnIt)
{
    open();
    model.setPage(SettingsPage::Sleep);
    settle();
    const auto title = [this] {
        return anchors(QStringLiteral("stopAfter")).value(0)->findChild<QQuickItem*>(QStringLiteral("rowTitle"))
            ->property("text").toString();
    };
    EXPECT_EQ(title(), QStringLiteral("Stop the radio after…"));
    EXPECT_FALSE(find(QStringLiteral("cancelSleep"))->isVisible());
    click(shown(QStringLiteral("preset30")));
    EXPECT_EQ(title(), QStringLiteral("Stops in 30 min"));
    EXPECT_TRUE(find(QStringLiteral("cancelSleep"))->isVisible());
    time.advance(10 * 60);
    settle();
    EXPECT_EQ(title(), QStringLiteral("Stops in 20 min"));
    click(find(QStringLiteral("cancelSleep")));
    EXPECT_EQ(title(), QStringLiteral("Stop the radio after…"));
    EXPECT_FALSE(alarm->isSleeping());
}

TEST_F(SettingsViewTest, TheStatsPageShowsTheListsAndTheEmptyStateAfterAClear)
{
    open();
    model.setPage(SettingsPage::Stats);
    settle();
    // Below its picker the page comes a slice at a time: wait for it, however busy the machine.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        slice();
        return find(QStringLiteral("copyRecap")) != nullptr;
    }, 20000));
    settle();
    EXPECT_FALSE(find(QStringLiteral("nothingYet"))->isVisible());
    EXPECT_TRUE(find(QStringLiteral("copyRecap"))->isEnabled());
    stats->clear();
    time.advance(0);
    settle();
    EXPECT_TRUE(find(QStringLiteral("nothingYet"))->isVisible());
    EXPECT_TRUE(anchors(QStringLiteral("Favorite Stations")).isEmpty());
    EXPECT_FALSE(find(QStringLiteral("copyRecap"))->isEnabled());
}

TEST_F(SettingsViewTest, ALaterPageIsMadeInSlicesBesideTheShownOneAndNavigationEndsOnTheLastAsked)
{
    openPrepared();
    const auto place = [](SettingsPage page) { return int(allSettingsPages().indexOf(page)); };
    EXPECT_EQ(shownTitle(), settingsPageTitle(SettingsPage::General));
    EXPECT_EQ(activePages(), QList<int>{place(SettingsPage::General)}) << "the window's first page came with it";

    // Asked for, a page waits for the clock's slices while General stays; asked for
    // another before it is made, only that one is made.
    model.setPage(SettingsPage::Stats);
    QCoreApplication::processEvents();
    EXPECT_EQ(shownTitle(), settingsPageTitle(SettingsPage::General));
    EXPECT_EQ(activePages(), (QList<int>{place(SettingsPage::General), place(SettingsPage::Stats)}));
    model.setPage(SettingsPage::Sound);
    EXPECT_EQ(activePages(), (QList<int>{place(SettingsPage::General), place(SettingsPage::Sound)}));
    EXPECT_EQ(shownTitle(), settingsPageTitle(SettingsPage::General));
    ASSERT_TRUE(sliceUntilSettled());
    EXPECT_EQ(shownTitle(), settingsPageTitle(SettingsPage::Sound));
    EXPECT_EQ(activePages(), QList<int>{place(SettingsPage::Sound)}) << "the page left goes";

    // Back to the page shown while another is made: the making ends, nothing changes.
    model.setPage(SettingsPage::Dials);
    model.setPage(SettingsPage::Sound);
    EXPECT_TRUE(scene().pages()->settled());
    EXPECT_EQ(activePages(), QList<int>{place(SettingsPage::Sound)});
    EXPECT_EQ(shownTitle(), settingsPageTitle(SettingsPage::Sound));

    // A search hit on a page in the making lights once that page shows, centred.
    const auto entry = std::find_if(settingsSearchTable().begin(), settingsSearchTable().end(),
                                    [](const SettingsSearchEntry& e) { return e.page == SettingsPage::Sleep && e.anchor; });
    ASSERT_NE(entry, settingsSearchTable().end());
    model.reveal(*entry);
    EXPECT_EQ(shownTitle(), settingsPageTitle(SettingsPage::Sound));
    ASSERT_TRUE(sliceUntilSettled());
    EXPECT_EQ(shownTitle(), settingsPageTitle(SettingsPage::Sleep));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const QList<QQuickItem*> found = anchors(*entry->anchor);
        return !found.isEmpty() && std::all_of(found.begin(), found.end(), lit);
    }, 20000)) << entry->id().toStdString();

    // The pages given up on are not left in the making: the engine's slices end.
    QQmlIncubationController* slices = window->view()->engine()->incubationController();
    ASSERT_NE(slices, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        slice();
        return slices->incubatingObjectCount() == 0;
    }, 20000));
}

} // namespace settings_view_test
