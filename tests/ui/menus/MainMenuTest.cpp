// The main menu: its items and keys from one table, the keys on every window, the window keys sparing the frameless panel, and the Edit items
// reaching the focused QML text field.

#include "ui/menus/MainMenu.h"
#include "ui/menus/MainMenuKeys.h"
#include "ui/menus/MenuParts.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace main_menu_test {

QString S(const char* text)
{
    return QString::fromUtf8(text);
}

// Turns a portable key string into the platform's native text, so each expectation reads the way
// this platform shows the key.
QString key(const char* portable)
{
    return QKeySequence(QString::fromLatin1(portable)).toString(QKeySequence::NativeText);
}

// Returns null when no top-level item has both that title and a menu.
QMenu* submenu(QMenuBar& bar, const QString& title)
{
    for (QAction* action : bar.actions())
        if (action->menu() && action->text() == title)
            return action->menu();
    return nullptr;
}

// Compares only the part before the tab, since an item's title carries its shown key after a tab.
QAction* item(QMenu& menu, const QString& title)
{
    for (QAction* action : menu.actions())
        if (action->text().section(QLatin1Char('\t'), 0, 0) == title)
            return action;
    return nullptr;
}

// Shows and activates a window; offscreen activation arrives through the event queue.
void activate(QWindow& window)
{
    window.show();
    window.requestActivate();
    for (int turn = 0; turn < 100 && QGuiApplication::focusWindow() != &window; ++turn)
        QCoreApplication::processEvents();
    ASSERT_EQ(QGuiApplication::focusWindow(), &window);
}

// How often each MainMenuActions callback has run.
struct Counts {
    int settings = 0;
    int hides = 0;
    int quits = 0;
};

// The callbacks capture counts by reference, so counts must outlive the returned actions and
// whatever keeps them.
MainMenuActions countingActions(Counts& counts)
{
    MainMenuActions actions;
    actions.openSettings = [&counts] { ++counts.settings; };
    actions.hideAll = [&counts] { ++counts.hides; };
    actions.quit = [&counts] { ++counts.quits; };
    return actions;
}

TEST(MainMenuTest, ThreeMenusWithTheirKeysAndTheDesktopsMissingItemsDisabled)
{
    Counts counts;
    std::unique_ptr<QMenuBar> bar(MainMenu::makeMainMenu(countingActions(counts)));
    // Each item's title and the key shown beside it.
    struct Case {
        QString menu;
        QString outline;
        QStringList keys;
    } cases[] = {
        {S("Mivaro"), S("About Mivaro | — | Settings… | — | Hide Mivaro | Hide Others | Show All | — | Quit Mivaro"),
         {{}, key("Ctrl+,"), key("Ctrl+H"), key("Alt+Ctrl+H"), {}, key("Ctrl+Q")}},
        {S("Edit"), S("Undo | Redo | — | Cut | Copy | Paste | Select All"),
         {key("Ctrl+Z"), key("Shift+Ctrl+Z"), key("Ctrl+X"), key("Ctrl+C"), key("Ctrl+V"), key("Ctrl+A")}},
        {S("Window"), S("Minimize | Close"), {key("Ctrl+M"), key("Ctrl+W")}},
    };
    // Exactly three top-level menus.
    ASSERT_EQ(bar->actions().size(), 3);
    for (const Case& c : cases) {
        QMenu* menu = submenu(*bar, c.menu);
        ASSERT_NE(menu, nullptr) << c.menu.toStdString();
        EXPECT_EQ(MenuParts::outline(*menu).toStdString(), c.outline.toStdString());
        QStringList keys;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            // An item with no tab gives an empty string, which matches a {} in the table; skipping
            // separators keeps the keys in line with the table's entries.
            keys << action->text().section(QLatin1Char('\t'), 1);
            // startsWith is used because the text still carries the tab and the key; these two
            // items are the only ones expected to be disabled.
            const bool missing = action->text().startsWith(S("Hide Others")) || action->text().startsWith(S("Show All"));
            EXPECT_EQ(action->isEnabled(), !missing) << action->text().toStdString();
            // Only shown: the windows' shortcuts carry the keys.
            EXPECT_TRUE(action->shortcut().isEmpty());
        }
        // Joined with spaces so that a mismatch prints the whole row.
        EXPECT_EQ(keys.join(S(" ")).toStdString(), c.keys.join(S(" ")).toStdString());
    }

    QMenu& app = *submenu(*bar, S("Mivaro"));
    item(app, S("Settings…"))->trigger();
    item(app, S("Hide Mivaro"))->trigger();
    item(app, S("Quit Mivaro"))->trigger();
    EXPECT_EQ(counts.settings, 1);
    EXPECT_EQ(counts.hides, 1);
    EXPECT_EQ(counts.quits, 1);
}

TEST(MainMenuTest, TheKeysWorkOnAnyWindowEachOnceWithExactlyTheirModifiers)
{
    Counts counts;
    MainMenuKeys keys(countingActions(counts));
    QStringList answered;
    for (QKeyCombination key : keys.keys())
        answered << QKeySequence(key).toString(QKeySequence::PortableText);
    // The five keys in this order; the Edit keys and Alt+Ctrl+H are not among them.
    EXPECT_EQ(answered, (QStringList{S("Ctrl+,"), S("Ctrl+H"), S("Ctrl+Q"), S("Ctrl+M"), S("Ctrl+W")}));

    // A Qt Quick window, as the player is: it gets no QShortcut's keys.
    QQuickView window;
    window.resize(100, 100);
    activate(window);
    // Each press with its modifiers and the counter it must raise. Ctrl+Shift+H must not count as
    // Ctrl+H, a bare Q must not quit, and Ctrl+C is not a window key.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int Counts::*count;  // none: nothing acts
    } presses[] = {
        {Qt::Key_Comma, Qt::ControlModifier, &Counts::settings},
        {Qt::Key_H, Qt::ControlModifier, &Counts::hides},
        {Qt::Key_Q, Qt::ControlModifier, &Counts::quits},
        {Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier, nullptr},
        {Qt::Key_Q, Qt::NoModifier, nullptr},
        {Qt::Key_C, Qt::ControlModifier, nullptr},
    };
    for (const auto& p : presses) {
        // Counts is copied before each press, so each check is against that one press alone.
        const Counts before = counts;
        QTest::keyClick(&window, p.key, p.modifiers);
        // Every counter is checked after each press: the matching one must rise by one and the
        // rest by zero.
        for (int Counts::*count : {&Counts::settings, &Counts::hides, &Counts::quits})
            EXPECT_EQ(counts.*count, before.*count + (count == p.count ? 1 : 0)) << p.key;
    }
}

TEST(MainMenuTest, WindowKeysActOnFramedWindowsOnly)
{
    // A plain QWindow has a frame, so it is the answer while it is active.
    QWindow framed;
    framed.resize(100, 100);
    activate(framed);
    EXPECT_EQ(MainMenu::framedActiveWindow(), &framed);

    QWindow panel;
    // Though the framed window is still shown, the frameless tool window takes the activation and
    // the answer is null, not the framed one.
    panel.setFlags(Qt::Tool | Qt::FramelessWindowHint);
    panel.resize(100, 100);
    activate(panel);
    EXPECT_EQ(MainMenu::framedActiveWindow(), nullptr);
}

TEST(MainMenuTest, AClickOnEditCopyWithAQmlTextFieldFocusedCopiesItsSelection)
{
    QQuickView view;
    QQmlComponent component(view.engine());
    // A QML TextInput given inline, with known text and no file.
    component.setData("import QtQuick\nTextInput { width: 200; height: 20; text: \"hello world\" }", QUrl());
    std::unique_ptr<QQuickItem> field(qobject_cast<QQuickItem*>(component.create()));
    // errorString explains why the QML failed to build.
    ASSERT_TRUE(field) << component.errorString().toStdString();
    field->setParentItem(view.contentItem());
    view.resize(200, 20);
    activate(view);
    field->forceActiveFocus();
    // Selects characters 0 to 5, which is "hello".
    QMetaObject::invokeMethod(field.get(), "select", Q_ARG(int, 0), Q_ARG(int, 5));

    // An empty MainMenuActions: the Edit items work without any callbacks.
    std::unique_ptr<QMenuBar> bar(MainMenu::makeMainMenu({}));
    QMenu& edit = *submenu(*bar, S("Edit"));
    // Cleared first so that an old clipboard cannot pass the check.
    QGuiApplication::clipboard()->clear();
    item(edit, S("Copy"))->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), S("hello"));

    // Paste reaches the same field: the selection gives way to the clipboard.
    QGuiApplication::clipboard()->setText(S("goodbye"));
    // Select All comes first, so the paste replaces the whole text instead of being inserted into
    // it.
    item(edit, S("Select All"))->trigger();
    item(edit, S("Paste"))->trigger();
    EXPECT_EQ(field->property("text").toString(), S("goodbye"));
}

// Each kind of field in a window that carries the bar: the Edit items chosen with
// the mouse act on the field focused before the click on the bar, which gets the
// focus back.
TEST(MainMenuTest, EditItemsChosenWithTheMouseActOnTheFieldFocusedBeforeTheMenuOpened)
{
    struct Field {
        const char* kind;
        // Puts the field in the window; returns it and its host widget.
        std::function<std::pair<QObject*, QWidget*>(QMainWindow&)> make;
    } fields[] = {
        {"QML text field", [](QMainWindow& window) -> std::pair<QObject*, QWidget*> {
             auto* view = new QQuickWidget(&window);
             view->setResizeMode(QQuickWidget::SizeRootObjectToView);
             // A data URL carries the QML inline, with %0A for each newline.
             view->setSource(QUrl(S("data:text/plain,import QtQuick%0Aimport QtQuick.Controls%0A"
                                    "TextField { width: 200 }")));
             window.setCentralWidget(view);
             // The root object is the TextField itself, whose text and selectedText properties the
             // steps read.
             return {view->rootObject(), view};
         }},
        {"line edit", [](QMainWindow& window) -> std::pair<QObject*, QWidget*> {
             // A widget field, so the object and its host are the same line edit.
             auto* edit = new QLineEdit(&window);
             window.setCentralWidget(edit);
             return {edit, edit};
         }},
    };
    // The item chosen, then the expected text, selection and clipboard. Cut moves "fade" to the
    // clipboard and Paste puts it back; Undo takes the paste away and Redo restores it. "before"
    // lasts only until the first Cut.
    const struct {
        const char* item;
        const char* text;
        const char* selected;
        const char* clipboard;
    } steps[] = {
        {"Select All", "fade", "fade", "before"},
        {"Cut", "", "", "fade"},
        {"Paste", "fade", "", "fade"},
        {"Undo", "", "", "fade"},
        {"Redo", "fade", "", "fade"},
    };
    for (const Field& kind : fields) {
        SCOPED_TRACE(kind.kind);
        QMainWindow window;
        // setMenuBar hands the bar to the window, which then owns it.
        QMenuBar* bar = MainMenu::makeMainMenu({});
        window.setMenuBar(bar);
        window.resize(400, 200);
        const auto [field, host] = kind.make(window);
        ASSERT_TRUE(field);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 10000));
        // The host takes the focus and, for QML, the item inside it also takes active focus.
        host->setFocus();
        if (auto* item = qobject_cast<QQuickItem*>(field))
            item->forceActiveFocus();
        // A field with no activeFocus property, such as the line edit, counts as focused whenever
        // its host has the focus.
        auto focused = [field = field, host = host] {
            const QVariant active = field->property("activeFocus");
            return host->hasFocus() && (!active.isValid() || active.toBool());
        };
        ASSERT_TRUE(QTest::qWaitFor(focused, 10000));
        // Typed into the host as key events, which reach the focused field.
        QTest::keyClicks(host, S("fade"));
        ASSERT_EQ(field->property("text").toString(), S("fade"));
        QGuiApplication::clipboard()->setText(S("before"));

        // Finds the Edit title so the click can land on its place in the bar.
        QAction* editTitle = nullptr;
        for (QAction* action : bar->actions())
            if (action->text() == S("Edit"))
                editTitle = action;
        ASSERT_TRUE(editTitle);
        QMenu& edit = *editTitle->menu();
        for (const auto& step : steps) {
            SCOPED_TRACE(step.item);
            // Opened by a click on the bar, which may take the focus; chosen; closed.
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(editTitle).center());
            ASSERT_TRUE(QTest::qWaitFor([&] { return edit.isVisible(); }, 10000));
            item(edit, S(step.item))->trigger();
            // Closing by hand and then running the event loop lets any queued focus change land
            // before the checks.
            edit.hide();
            QCoreApplication::processEvents();
            EXPECT_EQ(field->property("text").toString(), S(step.text));
            EXPECT_EQ(field->property("selectedText").toString(), S(step.selected));
            EXPECT_EQ(QGuiApplication::clipboard()->text(), S(step.clipboard));
            EXPECT_TRUE(focused()) << "the field has the focus back";
        }
    }
}

} // namespace main_menu_test
