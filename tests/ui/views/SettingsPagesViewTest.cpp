// The Dials and Themes pages offscreen: a dial's name typed letter by letter
// keeps its field, the dial buttons and the confirmation before a delete; the
// theme and icon cards by day and night, and the colour pickers' buttons.

#include "presenters/panel/PlayerWindowState.h"
#include "PlayerViewFixture.h"
#include "../../presenters/settings/FakeLoginItem.h"
#include "../../sleep/SleepAlarmFixture.h"

#include "presenters/settings/SettingsModel.h"
#include "presenters/settings/SettingsScene.h"
#include "ui/windows/SettingsWindow.h"
#include "look/Appearance.h"
#include "stats/ListeningStats.h"
#include "radio/Radio.h"
#include "radio/StationList.h"

#include <QMessageBox>
#include <QPushButton>
#include <QQuickItem>
#include <QQuickWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace settings_pages_view_test {

// Builds a radio with one playlist and two dials, A (current, holding p1) and B (empty), plus an
// alarm and listening stats; each test then opens one settings page in a real window and drives it
// with mouse clicks and keys, reading results back from the station list, the model or the look.
class SettingsPagesViewTest : public SleepAlarmFixture {
protected:
    SettingsPagesViewTest()
    {
        // The radio comes first, because the stats and the window are both built on it.
        makeRadio();
        radio->stationList().library().setAllPlaylists({PlaylistInfo{"p1", "Jazz", 3}});
        // Dial B holds no playlists, which is why its summary reads "No stations yet" once its
        // name is erased.
        radio->stationList().setDials({Dial{"A", "Morning", {"p1"}, std::nullopt}, Dial{"B", "Evening", {}, std::nullopt}});
        radio->stationList().setDialID(QStringLiteral("A"));
        makeAlarm();
        // The stats are built on the radio and keep their data under the test environment's data
        // home.
        stats = std::make_unique<ListeningStats>(*radio, environment.dataHome() + QStringLiteral("/Mivaro/Stats"));
    }
    // Makes a new window for the page, with picker actions that only record their names in calls,
    // so a test can check that a button reached its action without any real picker opening.
    void open(SettingsPage page)
    {
        SettingsActions actions;
        actions.openAccentPicker = [this] { calls << QStringLiteral("accent"); };
        actions.openColorPicker = [this] { calls << QStringLiteral("custom"); };
        window = std::make_unique<SettingsWindow>(*radio, playerWindow, model, actions, environment.defaults(), *alarm, *stats, nullptr);
        // The page is chosen on the model the window was just given, before it is shown.
        model.setPage(page);
        window->showInFront();
        // The test waits for the window to be exposed and then active, so that the key clicks sent
        // later reach its focused field.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QTest::qWait(50);
    }
    // The window is reset here, not left to member order, so any QML message raised while the view
    // is torn down is caught before the check below.
    ~SettingsPagesViewTest() override
    {
        window.reset();
        stats.reset();
        // Any QML warning or error caught during the test fails it, and its text is printed.
        EXPECT_TRUE(qmlMessages.messages().isEmpty()) << qmlMessages.messages().join(u'\n').toStdString();
    }

    // A control of a dial's row.
    QQuickItem* control(const QString& dial, const QString& name) const
    {
        // Dial rows are named "dial-" plus the dial's ID, so row B is "dial-B"; an unknown dial
        // gives nullptr.
        QQuickItem* row = find(QStringLiteral("dial-") + dial);
        return row ? descendant(row, name) : nullptr;
    }
    // Along the visual tree: a repeater's items have no object parent.
    static QQuickItem* descendant(QQuickItem* from, const QString& name)
    {
        // A breadth-first walk over child items: the first match found at the shallowest depth
        // wins, and nullptr means there was no match.
        QList<QQuickItem*> items{from};
        while (!items.isEmpty()) {
            QQuickItem* item = items.takeFirst();
            if (item->objectName() == name)
                return item;
            items += item->childItems();
        }
        return nullptr;
    }
    // Clicks the item's centre in the view; a null item fails the test, but FAIL returns only from
    // this helper.
    void click(QQuickItem* item)
    {
        if (!item)
            FAIL() << "nothing to click";
        // Example: an item 100×30 whose top-left is at (40, 60) in the scene is clicked at (90,
        // 75).
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window->view(), Qt::LeftButton, {}, centre.toPoint());
        // The short wait lets the click's effects reach the model before the test reads them.
        QTest::qWait(20);
    }

    // Searches the whole page, from the view's root object down.
    QQuickItem* find(const QString& name) const { return descendant(window->view()->rootObject(), name); }

    // Collects QML messages for the whole test; the destructor requires it to be empty.
    QmlMessageCatcher qmlMessages;
    QStringList calls;
    FakeLoginItem login;
    PlayerWindowState playerWindow{environment.defaults()};
    // The model is given the fake login item, the defaults and a callback that always answers
    // true.
    SettingsModel model{login, environment.defaults(), [] { return true; }};
    std::unique_ptr<ListeningStats> stats;
    std::unique_ptr<SettingsWindow> window;
};

TEST_F(SettingsPagesViewTest, TypingADialNameLetterByLetterKeepsTheFieldAndItsCursor)
{
    open(SettingsPage::Dials);
    QQuickItem* field = control(QStringLiteral("B"), QStringLiteral("dialName"));
    ASSERT_TRUE(field);
    click(field);
    // Position 7 is the end of "Evening", so each typed letter is appended.
    field->setProperty("cursorPosition", 7);
    ASSERT_TRUE(field->hasActiveFocus());
    for (const char letter : {'!', 'X', 'y'}) {
        QTest::keyClick(window->view(), letter);
        // The row is looked up again after each letter: it must still give the very same field,
        // not a rebuilt one.
        EXPECT_EQ(control(QStringLiteral("B"), QStringLiteral("dialName")), field);
        EXPECT_TRUE(field->hasActiveFocus());
    }
    EXPECT_EQ(radio->stationList().dials().at(1).name, QStringLiteral("Evening!Xy"));
    // "Evening" (7) plus "!Xy" (3) makes 10 characters, and the cursor follows the last letter to
    // 10.
    EXPECT_EQ(field->property("cursorPosition").toInt(), 10);
    // Erased to nothing: empty until Return, which gives "Dial".
    field->setProperty("cursorPosition", 10);
    // Ten backspaces from position 10 delete every character.
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(window->view(), Qt::Key_Backspace);
    // An empty name is stored as it is while editing continues.
    EXPECT_EQ(radio->stationList().dials().at(1).name, QString());
    EXPECT_EQ(control(QStringLiteral("B"), QStringLiteral("dialSummary"))->property("text").toString(),
              QStringLiteral("No stations yet"));
    // Return is what turns the empty name into "Dial", both in the station list and in the field.
    QTest::keyClick(window->view(), Qt::Key_Return);
    EXPECT_EQ(radio->stationList().dials().at(1).name, QStringLiteral("Dial"));
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("Dial"));
}

TEST_F(SettingsPagesViewTest, TheDialButtonsSwitchAndEdit)
{
    open(SettingsPage::Dials);
    // A is the current dial, so its button edits; the other dial's button switches to it.
    EXPECT_EQ(control(QStringLiteral("A"), QStringLiteral("dialAction"))->property("text").toString(),
              QStringLiteral("Edit Stations"));
    QQuickItem* action = control(QStringLiteral("B"), QStringLiteral("dialAction"));
    EXPECT_EQ(action->property("text").toString(), QStringLiteral("Switch"));
    click(action);
    EXPECT_EQ(radio->stationList().dialID(), QStringLiteral("B"));
    // Once B is current, its own button turns to editing.
    EXPECT_EQ(action->property("text").toString(), QStringLiteral("Edit Stations"));
    // Clicking dial A's own button, not its action, makes it current again.
    click(control(QStringLiteral("A"), QStringLiteral("dialButton")));
    EXPECT_EQ(radio->stationList().dialID(), QStringLiteral("A"));
    click(control(QStringLiteral("A"), QStringLiteral("dialAction")));
    // Editing the current dial's stations moves the model to the Stations page.
    EXPECT_EQ(model.page(), SettingsPage::Stations);
}

TEST_F(SettingsPagesViewTest, DeletingADialAsksFirstAndTheAlertStaysReadableWithAHugeName)
{
    open(SettingsPage::Dials);
    // A 10,000-character name tests the shortening of the alert's text.
    radio->stationList().renameDial(QStringLiteral("B"), QString(10000, u'W'));
    QTest::qWait(20);
    // Cancel first, which keeps both dials; then confirm, which leaves one.
    for (const bool confirm : {false, true}) {
        click(control(QStringLiteral("B"), QStringLiteral("deleteDial")));
        // The alert is looked for among the window's child objects.
        auto* alert = window->findChild<QMessageBox*>();
        ASSERT_TRUE(alert);
        EXPECT_TRUE(alert->text().startsWith(QStringLiteral("Delete the dial “W"))) << alert->text().toStdString();
        EXPECT_TRUE(alert->text().endsWith(QStringLiteral("WWW”?")));
        // The alert keeps the name's start ("W") and its end ("WWW”?") but stays under 200
        // characters.
        EXPECT_LT(alert->text().size(), 200);
        const QList<QAbstractButton*> buttons = alert->buttons();
        QAbstractButton* remove = nullptr;
        for (QAbstractButton* button : buttons) {
            if (button->text() == QStringLiteral("Delete Dial"))
                remove = button;
        }
        ASSERT_TRUE(remove);
        // The delete button must carry the destructive role.
        EXPECT_EQ(alert->buttonRole(remove), QMessageBox::DestructiveRole);
        if (confirm)
            remove->click();
        else
            alert->button(QMessageBox::Cancel)->click();
        QTest::qWait(20);
        EXPECT_EQ(radio->stationList().dials().size(), confirm ? 1 : 2);
    }
    // With one dial left there is nothing to delete.
    EXPECT_FALSE(control(QStringLiteral("A"), QStringLiteral("deleteDial"))->isVisible());
}

// The cards of a row (dayCards or nightCards) of the theme (0) or icon (1) card.
QList<QQuickItem*> cardsOf(QQuickItem* root, const QString& row, int which)
{
    // Every item named by row is collected in breadth-first order; which picks among them, 0 being
    // the theme card's row and 1 the icon card's.
    QList<QQuickItem*> rows;
    QList<QQuickItem*> items{root};
    while (!items.isEmpty()) {
        QQuickItem* item = items.takeFirst();
        if (item->objectName() == row)
            rows.append(item);
        items += item->childItems();
    }
    QList<QQuickItem*> cards;
    // With fewer rows than which, as with nightCards while the night switch is off, the result is
    // empty.
    if (which < rows.size()) {
        for (QQuickItem* child : rows.at(which)->childItems()) {
            // Only children that have a selected property count as cards; other children of the
            // row are skipped.
            if (child->property("selected").isValid())
                cards.append(child);
        }
    }
    return cards;
}

// The alarm's station picker at its natural width, up to what its row leaves beside
// the whole title: with a 200-character station, at the window's usual width and at
// its least, the title and the picker lie inside the card and apart, the arrow within
// the picker, the name cut with "…" in the field and in the open list.
TEST_F(SettingsPagesViewTest, TheAlarmsStationPickerStaysBesideItsTitleInsideTheCard)
{
    // "Rock & Roll <b>Radio</b> " is 25 characters, and 175 m's bring the name to 200; its markup
    // checks that it is shown as plain text.
    const QString name = QStringLiteral("Rock & Roll <b>Radio</b> ") + QString(175, u'm');
    ASSERT_EQ(name.size(), 200);
    radio->stationList().library().setAllPlaylists({PlaylistInfo{"p1", name, 3}});
    radio->stationList().setSelectedIDs({QStringLiteral("p1")});
    alarm->settings().setAlarmStation(QStringLiteral("p1"));
    open(SettingsPage::Sleep);
    ASSERT_TRUE(QTest::qWaitFor([&] { return find(QStringLiteral("alarmStation")) != nullptr; }, 10000))
        << "the Sleep & Alarm page is made within 10 s";
    QQuickItem* picker = find(QStringLiteral("alarmStation"));
    // Up the tree: the row (it has a symbol) and the card (it has a footnote).
    QQuickItem* row = picker->parentItem();
    // Climbs to the first ancestor with a symbol property (the row), then from the row itself to
    // the first with a footnote property (the card).
    while (row && !row->property("symbol").isValid())
        row = row->parentItem();
    QQuickItem* card = row;
    while (card && !card->property("footnote").isValid())
        card = card->parentItem();
    ASSERT_TRUE(row && card);
    QQuickItem* title = descendant(row, QStringLiteral("rowTitle"));
    QQuickItem* field = descendant(picker, QStringLiteral("pickerText"));
    ASSERT_NE(title, nullptr);
    const auto inWindow = [](const QQuickItem* item) { return item->mapRectToScene(item->boundingRect()); };
    // The layout is checked at the window's usual width and at its minimum.
    for (const int width : {SettingsWindow::size.width(), SettingsWindow::minimumSize.width()}) {
        SCOPED_TRACE(width);
        window->resize(width, SettingsWindow::size.height());
        // The test waits until the resize has really reached the window before measuring.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return window->view()->width() > 0 && qAbs(window->width() - width) < 1; }, 5000))
            << "waited 5 s for the window to take the width " << width;
        // Rendering a frame first makes sure the layout has been applied to the geometry read
        // below.
        window->view()->grabFramebuffer();
        const QRectF cardArea = inWindow(card);
        const QRectF titleArea = inWindow(title);
        const QRectF pickerArea = inWindow(picker);
        EXPECT_GE(title->width(), title->implicitWidth()) << "the whole title";
        EXPECT_TRUE(cardArea.contains(titleArea));
        EXPECT_TRUE(cardArea.contains(pickerArea)) << pickerArea.right() << " past the card's " << cardArea.right();
        EXPECT_LE(titleArea.right(), pickerArea.left()) << "title and picker apart";
        QQuickItem* arrow = picker->property("indicator").value<QQuickItem*>();
        ASSERT_NE(arrow, nullptr);
        EXPECT_TRUE(pickerArea.contains(inWindow(arrow)));
        ASSERT_NE(field, nullptr) << "the field's text";
        EXPECT_EQ(field->property("text").toString(), name);
        EXPECT_TRUE(field->property("truncated").toBool()) << "cut with an ellipsis";
        EXPECT_EQ(field->property("textFormat").toInt(), int(Qt::PlainText));
    }
    // The open list is as wide as the picker, its long entry cut the same way.
    auto* popup = picker->property("popup").value<QObject*>();
    ASSERT_NE(popup, nullptr);
    // The popup is opened through its invokable open method.
    QMetaObject::invokeMethod(popup, "open");
    QQuickItem* entry = nullptr;
    // Searches the window's whole item tree for a text item showing the name that is not the
    // picker's own field: that item is the open list's entry.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QList<QQuickItem*> items{window->view()->quickWindow()->contentItem()};
        while (!items.isEmpty() && !entry) {
            QQuickItem* item = items.takeFirst();
            if (item->inherits("QQuickText") && item->property("text").toString() == name && item != field)
                entry = item;
            items += item->childItems();
        }
        return entry != nullptr;
    }, 10000)) << "the list shows the station within 10 s";
    window->view()->grabFramebuffer();
    EXPECT_TRUE(entry->property("truncated").toBool());
    EXPECT_EQ(entry->property("textFormat").toInt(), int(Qt::PlainText));
    // One pixel of slack allows for rounding in the mapped edges.
    EXPECT_LE(entry->mapRectToScene(entry->boundingRect()).right(), inWindow(picker).right() + 1);
}

TEST_F(SettingsPagesViewTest, ThemeAndIconCardsByDayAndNight)
{
    Appearance& look = environment.appearance();
    // With the night switch off, only day cards are shown, three in the theme row.
    look.setNightSwitch(false);
    open(SettingsPage::Look);
    QQuickItem* root = window->view()->rootObject();
    EXPECT_EQ(cardsOf(root, QStringLiteral("dayCards"), 0).size(), 3);
    EXPECT_TRUE(cardsOf(root, QStringLiteral("nightCards"), 0).isEmpty());

    click(find(QStringLiteral("nightSwitch")));
    EXPECT_TRUE(look.nightSwitch());
    QTest::qWait(20);
    // With night on, the night rows appear; index 1 is the icon row.
    const QList<QQuickItem*> nightIcons = cardsOf(root, QStringLiteral("nightCards"), 1);
    ASSERT_EQ(nightIcons.size(), 3);
    // Below the window's fold: chosen as a click chooses.
    QMetaObject::invokeMethod(nightIcons.at(2), "chosen");
    EXPECT_EQ(look.nightIcon(), AppIconStyle::Wood);
    const QList<QQuickItem*> dayThemes = cardsOf(root, QStringLiteral("dayCards"), 0);
    // The third day theme card is Custom.
    click(dayThemes.at(2));
    EXPECT_EQ(look.dayTheme(), ThemeStyle::Custom);
    // Exactly one card of a row is marked.
    int marked = 0;
    for (QQuickItem* card : cardsOf(root, QStringLiteral("dayCards"), 0))
        marked += card->property("selected").toBool();
    EXPECT_EQ(marked, 1);
    // The first day icon card is marked custom and the first night icon card is not.
    EXPECT_TRUE(cardsOf(root, QStringLiteral("dayCards"), 1).at(0)->property("custom").toBool());
    EXPECT_FALSE(cardsOf(root, QStringLiteral("nightCards"), 1).at(0)->property("custom").toBool());

    // The accent's swatch follows the look.
    look.colors().setGlassAccent(RGB::fromHex("33CC99"));
    QTest::qWait(20);
    EXPECT_EQ(find(QStringLiteral("accentSwatch"))->property("color").value<QColor>(), QColor(0x33, 0xCC, 0x99));
    // Invoking the clicked signals runs the window's actions in order, so calls records "accent"
    // and then "custom".
    QMetaObject::invokeMethod(find(QStringLiteral("editAccent")), "clicked");
    QMetaObject::invokeMethod(find(QStringLiteral("editCustom")), "clicked");
    EXPECT_EQ(calls, (QStringList{"accent", "custom"}));
}

} // namespace settings_pages_view_test
