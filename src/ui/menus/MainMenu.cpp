/*
 * Builds the main menu from one table and offers the key helpers: items lists every entry in menu
 * order, and makeMainMenu turns it into a QMenuBar, opening a QMenu whenever the menu name changes
 * and adding a separator for each empty title. It also rewires the Edit items so their key goes,
 * as press and release events, to the field an EditTarget remembered when the menu opened, or else
 * through sendToFocus.
 */
#include "MainMenu.h"

#include "ActionItem.h"
#include "MenuParts.h"
#include "platform/process/AppVersion.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QWindow>

namespace {

std::function<void()> orNothing(const std::function<void()>& action)
{
    // An unset action becomes one that does nothing, so those items can always run.
    return action ? action : [] {};
}

void showAbout()
{
    auto* box = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("About Mivaro"),
                                QStringLiteral("Mivaro ") + AppVersion::text());
    // Plain text, so the version is never read as markup; open() shows the box without blocking,
    // and WA_DeleteOnClose frees it.
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

// The item that had the keyboard focus when one of the bar's menus opened: the
// click on the bar may take the focus first, so the Edit items act on this one.
class EditTarget : public QObject {
public:
    using QObject::QObject;

    void remember()
    {
        QWidget* widget = QApplication::focusWidget();
        // The bar and its menus are never what the Edit items edit.
        if (widget && (qobject_cast<QMenuBar*>(widget) || qobject_cast<QMenu*>(widget)))
            return;
        // Both are reset at each opening, so an item from an earlier opening is never used with a
        // new widget.
        m_widget = widget;
        m_item = nullptr;
        // A QQuickWidget's focused item lives in its own quickWindow; otherwise the focus window,
        // if it is a QQuickWindow, gives it; if neither, only the widget is kept.
        if (auto* quick = qobject_cast<QQuickWidget*>(widget))
            m_item = quick->quickWindow()->activeFocusItem();
        else if (auto* window = qobject_cast<QQuickWindow*>(QGuiApplication::focusWindow()))
            m_item = window->activeFocusItem();
    }

    // Gives the remembered item the focus back and sends it the key, as if typed
    // there; false when nothing is remembered.
    bool send(const QKeySequence& key)
    {
        // The Quick item goes first; either pointer turns null if its object is destroyed.
        QObject* receiver = m_item ? static_cast<QObject*>(m_item.data()) : m_widget.data();
        if (!receiver || key.isEmpty())
            return false;
        // Focus is given back before sending, so the keys act where typing would.
        if (m_widget) {
            m_widget->activateWindow();
            m_widget->setFocus(Qt::OtherFocusReason);
        }
        if (m_item)
            m_item->forceActiveFocus(Qt::OtherFocusReason);
        // Only the sequence's first combination is sent.
        const QKeyCombination combination = key[0];
        QKeyEvent press(QEvent::KeyPress, combination.key(), combination.keyboardModifiers());
        QCoreApplication::sendEvent(receiver, &press);
        QKeyEvent release(QEvent::KeyRelease, combination.key(), combination.keyboardModifiers());
        QCoreApplication::sendEvent(receiver, &release);
        return true;
    }

private:
    QPointer<QWidget> m_widget;
    QPointer<QQuickItem> m_item;
};

} // namespace

std::vector<MainMenu::Item> MainMenu::items(const MainMenuActions& actions)
{
    const QString app = QStringLiteral("Mivaro");
    const QString edit = QStringLiteral("Edit");
    const QString window = QStringLiteral("Window");
    auto editItem = [&](const char* title, QKeySequence key) {
        return Item{edit, QString::fromUtf8(title), key, [key] { sendToFocus(key); }};
    };
    auto separator = [](const QString& menu) { return Item{menu, {}, {}, {}}; };
    // Items of one menu must stay together: makeMainMenu starts a new menu whenever the name
    // differs from the previous item's.
    return {
        {app, QStringLiteral("About Mivaro"), {}, showAbout},
        separator(app),
        {app, QStringLiteral("Settings…"), QKeySequence(Qt::CTRL | Qt::Key_Comma), orNothing(actions.openSettings), true},
        separator(app),
        {app, QStringLiteral("Hide Mivaro"), QKeySequence(Qt::CTRL | Qt::Key_H), orNothing(actions.hideAll), true},
        {app, QStringLiteral("Hide Others"), QKeySequence(Qt::ALT | Qt::CTRL | Qt::Key_H), [] {}, false, false},
        {app, QStringLiteral("Show All"), {}, [] {}, false, false},
        separator(app),
        {app, QStringLiteral("Quit Mivaro"), QKeySequence(Qt::CTRL | Qt::Key_Q), orNothing(actions.quit), true},
        editItem("Undo", QKeySequence(Qt::CTRL | Qt::Key_Z)),
        editItem("Redo", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Z)),
        separator(edit),
        editItem("Cut", QKeySequence(Qt::CTRL | Qt::Key_X)),
        editItem("Copy", QKeySequence(Qt::CTRL | Qt::Key_C)),
        editItem("Paste", QKeySequence(Qt::CTRL | Qt::Key_V)),
        editItem("Select All", QKeySequence(Qt::CTRL | Qt::Key_A)),
        {window, QStringLiteral("Minimize"), QKeySequence(Qt::CTRL | Qt::Key_M),
         [] {
             // Nothing happens when no framed window has the focus.
             if (QWindow* w = framedActiveWindow())
                 w->showMinimized();
         },
         true},
        {window, QStringLiteral("Close"), QKeySequence(Qt::CTRL | Qt::Key_W),
         [] {
             if (QWindow* w = framedActiveWindow())
                 w->close();
         },
         true},
    };
}

QMenuBar* MainMenu::makeMainMenu(const MainMenuActions& actions, QWidget* parent)
{
    auto* bar = new QMenuBar(parent);
    // Parented to the bar, the target goes with it; hooked to every menu's aboutToShow, it
    // remembers afresh at each opening.
    auto* target = new EditTarget(bar);
    QMenu* menu = nullptr;
    for (Item& item : items(actions)) {
        if (!menu || menu->title() != item.menu) {
            menu = bar->addMenu(item.menu);
            QObject::connect(menu, &QMenu::aboutToShow, target, &EditTarget::remember);
        }
        // Separators have no key and keep their empty run; for the other Edit items, the table's
        // sendToFocus stays the fallback when the target is gone or remembers nothing.
        if (item.menu == QLatin1String("Edit") && !item.key.isEmpty()) {
            // From the bar, an Edit item goes to the item focused when the menu opened.
            item.run = [target = QPointer<EditTarget>(target), key = item.key] {
                if (!target || !target->send(key))
                    sendToFocus(key);
            };
        }
        if (item.title.isEmpty()) {
            menu->addSeparator();
            continue;
        }
        // The key only shows in the title; it is not made the QAction's shortcut.
        const QString title = item.key.isEmpty() ? MenuParts::title(item.title)
                                                 : MenuParts::titleWithKey(item.title, item.key);
        // items returns a fresh vector, so its run can be moved.
        auto* action = new ActionItem(title, std::move(item.run), menu);
        action->setEnabled(item.enabled);
        menu->addAction(action);
    }
    return bar;
}

void MainMenu::sendToFocus(const QKeySequence& key)
{
    QWindow* window = QGuiApplication::focusWindow();
    // With no focus window or an empty key, nothing is sent.
    if (!window || key.isEmpty())
        return;
    const QKeyCombination combination = key[0];
    QKeyEvent press(QEvent::KeyPress, combination.key(), combination.keyboardModifiers());
    QCoreApplication::sendEvent(window, &press);
    QKeyEvent release(QEvent::KeyRelease, combination.key(), combination.keyboardModifiers());
    QCoreApplication::sendEvent(window, &release);
}

QWindow* MainMenu::framedActiveWindow()
{
    QWindow* window = QGuiApplication::focusWindow();
    if (!window || window->flags().testFlag(Qt::FramelessWindowHint))
        return nullptr;
    return window;
}
