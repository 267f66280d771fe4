// Kept menus made ahead through the real event loop: after a change of the
// outlines, the menus' steps take turns, so no pass of the event loop makes
// lines, measures or resizes more than one menu; and every menu ends made.

#include "ui/tray/KeptMenu.h"
#include "ui/menus/MenuParts.h"
#include "ui/menus/MenuStyle.h"

#include "presenters/tray/TrayMenuItem.h"

#include <QApplication>
#include <QBackingStore>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QMenu>
#include <QProxyStyle>
#include <QScopeGuard>
#include <QSet>
#include <QStyleFactory>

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
        // After this many passes, the first menu's outline changes again (-1: never).
        int changedAgainAfter;
        // The first menu opens and closes after this many passes (-1: never).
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

        // Pass by pass, until passes in a row touch no menu (a generous limit: the
        // steps are counted, not timed).
        touches->touched.clear();
        QSet<const QObject*> worked;
        int passes = 0;
        int idle = 0;
        for (; passes < 5000 && idle < 50; ++passes) {
            if (passes == c.changedAgainAfter) {
                tags.front() = QStringLiteral("C");
                menus.front()->fillAhead();
            }
            if (passes == c.openedAfter) {
                QMenu& first = menus.front()->menu();
                first.popup(QPoint(10, 10));
                EXPECT_TRUE(first.isVisible());
                first.hide();
            }
            touches->touched.clear();
            QCoreApplication::processEvents();
            EXPECT_LE(touches->touched.size(), 1) << "in pass " << passes;
            worked.unite(touches->touched);
            idle = touches->touched.isEmpty() ? idle + 1 : 0;
        }
        EXPECT_LT(passes, 5000) << "the steps came to an end";
        EXPECT_EQ(worked.size(), c.menus) << "every menu was worked on";
        for (int i = 0; i < c.menus; ++i) {
            SCOPED_TRACE(testing::Message() << "menu " << i);
            QMenu& menu = menus[i]->menu();
            EXPECT_EQ(MenuParts::outline(menu), TrayMenu::outline(outline(i)));
            // Sized for its lines (as many as the screen holds) and its window made.
            EXPECT_GT(menu.height(), menu.actionGeometry(menu.actions().at(10)).bottom());
            ASSERT_NE(menu.backingStore(), nullptr);
            EXPECT_EQ(menu.backingStore()->size(), menu.size());
        }
    }
}

} // namespace kept_menu_test
