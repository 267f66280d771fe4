// Kept menus made ahead through the real event loop: after a change of the
// outlines, the menus' steps take turns, so no pass of the event loop makes
// lines, measures or resizes more than one menu; and every menu ends made.

#include "ui/tray/KeptMenu.h"
#include "ui/menus/MenuParts.h"
#include "ui/menus/MenuStyle.h"

#include "platform/time/VirtualTime.h"
#include "presenters/tray/TrayMenuItem.h"

#include <QApplication>
#include <QBackingStore>
#include <QCoreApplication>
#include <QEventLoop>
#include <QEvent>
#include <QImage>
#include <QMenu>
#include <QProxyStyle>
#include <QScopeGuard>
#include <QSet>
#include <QStyleFactory>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Outlines read as text in failures.
#include "support/QuotedText.h"

namespace kept_menu_test {

// Which menus were worked on: told of their lines, resized, or measured through
// the menus' style (QMenu measures each line through it as it lays them out).
class Touches : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget = nullptr) const override
    {
        if (type == CT_MenuItem && widget)
            touched.insert(widget);
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }
    mutable QSet<const QObject*> touched;
};

class TouchFilter final : public QObject {
public:
    TouchFilter(QMenu& menu, Touches& touches)
        : m_touches(touches)
    {
        menu.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ActionAdded:
        case QEvent::ActionChanged:
        case QEvent::ActionRemoved:
        case QEvent::Resize:
            m_touches.touched.insert(watched);
            break;
        default:
            break;
        }
        return false;
    }

private:
    Touches& m_touches;
};

// A status menu's outline in small: a header, then `count` stations with covers
// whose titles carry `tag` (a new tag is a changed outline).
QList<TrayMenuItem> stations(int count, const QString& tag)
{
    QImage cover(36, 36, QImage::Format_RGB32);
    cover.fill(Qt::darkCyan);
    QList<TrayMenuItem> items{TrayMenuItem::header(QStringLiteral("Stations"))};
    for (int i = 1; i <= count; ++i) {
        TrayMenuItem line = TrayMenuItem::action(QStringLiteral("%1 Station %2 FM").arg(tag).arg(i), [] {});
        line.cover = LaterThumbnail(cover, {}, TrayMenuItem::coverPixels);
        items.append(line);
    }
    return items;
}

TEST(KeptMenuTest, TheMenusStepsAheadNeverShareAPassOfTheEventLoop)
{
    // Under the menus' style, counting; the style as it was once the case ends.
    const QString styleName = QApplication::style()->name();
    auto* touches = new Touches(QStyleFactory::create(styleName));
    MenuStyle::shared().setBaseStyle(touches);
    const auto restore = qScopeGuard([&] { MenuStyle::shared().setBaseStyle(QStyleFactory::create(styleName)); });

    constexpr int lines = 3 * KeptMenu::fillSlice - 20;
    const struct {
        const char* name;
        int menus;
        // After this many passes that worked on a menu, the first menu's outline
        // changes again (-1: never).
        int changedAgainAfter;
        // The first menu opens and closes after this many such passes (-1: never).
        int openedAfter;
    } cases[] = {
        {"one menu alone", 1, -1, -1},
        {"the three status menus changed at once", 3, -1, -1},
        {"one changed again while the others are made", 3, 4, -1},
        {"one opened and closed while the others are made", 3, -1, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each menu's outline, by the tag its titles carry.
        std::vector<QString> tags(c.menus, QStringLiteral("A"));
        const auto outline = [&tags](int menu) { return stations(lines, tags[menu] + QString::number(menu)); };
        std::vector<std::unique_ptr<KeptMenu>> menus;
        std::vector<std::unique_ptr<TouchFilter>> filters;
        for (int i = 0; i < c.menus; ++i) {
            menus.push_back(std::make_unique<KeptMenu>([&outline, i] { return outline(i); }));
            filters.push_back(std::make_unique<TouchFilter>(menus.back()->menu(), *touches));
        }
        QCoreApplication::processEvents();
        for (int i = 0; i < c.menus; ++i) {
            tags[i] = QStringLiteral("B");
            menus[i]->fillAhead();
        }

        // Made: its lines those of its outline, sized for them (as many as the screen
        // holds) and its window made.
        const auto made = [&](int i) {
            QMenu& menu = menus[i]->menu();
            return MenuParts::outline(menu) == TrayMenu::outline(outline(i)) && menu.actions().size() > 10
                && menu.height() > menu.actionGeometry(menu.actions().at(10)).bottom() && menu.backingStore()
                && menu.backingStore()->size() == menu.size();
        };
        const auto allMade = [&] {
            for (int i = 0; i < c.menus; ++i) {
                if (!made(i))
                    return false;
            }
            return true;
        };
        // Pass by pass: waiting for the outlines' rest (a heartbeat wakes each wait),
        // until every menu is made and passes in a row touch none. The steps are
        // counted, not timed; the limit is generous.
        QTimer heartbeat;
        heartbeat.start(20);
        touches->touched.clear();
        QSet<const QObject*> worked;
        int passes = 0;
        int workedPasses = 0;
        int idle = 0;
        for (; passes < 5000 && !(idle >= 50 && allMade()); ++passes) {
            if (workedPasses == c.changedAgainAfter) {
                tags.front() = QStringLiteral("C");
                menus.front()->fillAhead();
            }
            if (workedPasses == c.openedAfter) {
                QMenu& first = menus.front()->menu();
                first.popup(QPoint(10, 10));
                EXPECT_TRUE(first.isVisible());
                first.hide();
            }
            // Asked before the pass: reading a line's place measures the lines of a menu
            // whose lines changed.
            const bool wait = !allMade();
            touches->touched.clear();
            QCoreApplication::processEvents(wait ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
            EXPECT_LE(touches->touched.size(), 1) << "in pass " << passes;
            worked.unite(touches->touched);
            workedPasses += touches->touched.isEmpty() ? 0 : 1;
            idle = touches->touched.isEmpty() ? idle + 1 : 0;
        }
        EXPECT_LT(passes, 5000) << "the steps came to an end";
        EXPECT_EQ(worked.size(), c.menus) << "every menu was worked on";
        for (int i = 0; i < c.menus; ++i)
            EXPECT_TRUE(made(i)) << "menu " << i << ": " << MenuParts::outline(menus[i]->menu()).left(80).toStdString();
    }
}

} // namespace kept_menu_test

namespace kept_menu_test {

// While the outline keeps changing, nothing is made ahead: its lines are read and
// made once it has rested, from the last outline.
TEST(KeptMenuRestTest, ChangesCloserThanTheRestMakeTheLinesOnceAfterTheLast)
{
    const struct {
        const char* name;
        double apart;  // seconds between changes
        int changes;
        int readsAhead;  // the outline's readings ahead, once all are made
    } cases[] = {
        {"a burst, closer than the rest", KeptMenu::quietSeconds / 3, 8, 1},
        {"changes further apart than the rest", KeptMenu::quietSeconds * 2, 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualTime time;
        time.install();
        int reads = 0;
        int version = 0;
        KeptMenu kept([&] {
            ++reads;
            return stations(KeptMenu::fillSlice + 10, QString::number(version));
        });
        reads = 0;
        for (int i = 1; i <= c.changes; ++i) {
            version = i;
            kept.fillAhead();
            time.advance(c.apart);
        }
        time.advance(KeptMenu::quietSeconds);
        EXPECT_EQ(reads, c.readsAhead);
        EXPECT_EQ(MenuParts::outline(kept.menu()), TrayMenu::outline(stations(KeptMenu::fillSlice + 10, QString::number(version))));
    }
}

// A library's arrival changes the stations hundreds of times a second: one rest is
// waited for, the last change's, not a timer left for each change (every pending
// timer made each later one slower to start on the main thread).
TEST(KeptMenuRestTest, ABurstOfChangesWaitsForOneRest)
{
    VirtualTime time;
    time.install();
    int reads = 0;
    KeptMenu kept([&] {
        ++reads;
        return stations(3, QStringLiteral("x"));
    });
    time.advance(KeptMenu::quietSeconds * 4);
    reads = 0;
    const int before = time.pendingTimers();
    for (int i = 0; i < 100; ++i)
        kept.fillAhead();
    EXPECT_EQ(time.pendingTimers(), before + 1);
    time.advance(KeptMenu::quietSeconds);
    EXPECT_EQ(reads, 1) << "the lines made once, after the rest";
}

} // namespace kept_menu_test
