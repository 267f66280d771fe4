// A menu kept in step with the tray presenter's outline: a filling makes anew only
// the lines whose look changed, keeps the others (so QMenu is told of nothing and
// lays nothing out again) and hands them the new outline's actions; submenus the
// same; a filling of a part (a slice) leaves the rest as it was.

#include "ItemEvents.h"
#include "ui/tray/OutlineMenu.h"
#include "ui/menus/MenuParts.h"

#include "presenters/tray/TrayMenuItem.h"

#include <QAction>
#include <QColor>
#include <QImage>
#include <QMenu>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Outlines read as text in failures.
#include "support/QuotedText.h"

namespace outline_menu_test {

QString S(const char* text)
{
    return QString::fromUtf8(text);
}

QImage picture(QColor colour)
{
    QImage image(36, 36, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A tray menu's outline in small: a header, the stations with their covers (the
// one at `tuned` marked), a sleep submenu, a separator and Quit. Choosing a line
// tells `chosen` the outline's `tag` and the line's title.
struct Outline {
    QStringList stations{S("Radio Off"), S("Jazz FM"), S("Rock FM"), S("Blues FM")};
    QList<QImage> covers{QImage(), picture(Qt::red), picture(Qt::green), picture(Qt::blue)};
    int tuned = 1;
    QString sleepTitle = S("Sleep Timer");
    bool sleepOff = true;

    QList<TrayMenuItem> items(const QString& tag, QStringList& chosen) const
    {
        auto choose = [tag, &chosen](const QString& title) {
            return [tag, title, &chosen] { chosen << tag + S(": ") + title; };
        };
        QList<TrayMenuItem> menu{TrayMenuItem::header(S("Stations"))};
        for (int i = 0; i < stations.size(); ++i) {
            TrayMenuItem line = TrayMenuItem::action(stations[i], choose(stations[i]));
            if (i == 0)
                line.symbol = S("power");
            else
                line.cover = LaterThumbnail(covers[i], {}, TrayMenuItem::coverPixels);
            line.checked = i == tuned;
            menu.append(line);
        }
        TrayMenuItem sleep;
        sleep.kind = TrayMenuItem::Kind::Submenu;
        sleep.title = sleepTitle;
        sleep.symbol = S("moon.zzz");
        TrayMenuItem off = TrayMenuItem::action(S("Off"), choose(S("Off")));
        off.checked = sleepOff;
        sleep.items = {off, TrayMenuItem::action(S("15 Minutes"), choose(S("15 Minutes")))};
        menu.append(sleep);
        menu.append(TrayMenuItem::separator());
        menu.append(TrayMenuItem::action(S("Quit Mivaro"), choose(S("Quit Mivaro"))));
        return menu;
    }
};

QAction* find(const QMenu& menu, const QString& title)
{
    for (QAction* action : menu.actions()) {
        if (action->text().replace(S("&&"), S("&")) == title)
            return action;
        if (action->menu()) {
            if (QAction* inner = find(*action->menu(), title))
                return inner;
        }
    }
    return nullptr;
}

class OutlineMenuTest : public ::testing::Test {
public:
    OutlineMenuTest() { filled.fill(outline.items(S("first"), chosen)); }

    // The menu reads as the outline does, its submenu too.
    void expectShows(const Outline& shown)
    {
        QStringList unused;
        const QList<TrayMenuItem> items = shown.items(S("check"), unused);
        EXPECT_EQ(MenuParts::outline(menu), TrayMenu::outline(items));
        QMenu* sleep = find(menu, shown.sleepTitle) ? find(menu, shown.sleepTitle)->menu() : nullptr;
        ASSERT_NE(sleep, nullptr);
        EXPECT_EQ(MenuParts::outline(*sleep), TrayMenu::outline(items[items.size() - 3].items));
    }

    QMenu menu;
    OutlineMenu filled{menu};
    Outline outline;
    QStringList chosen;
};

TEST_F(OutlineMenuTest, AFillingWithNothingChangedKeepsEveryLineAndHandsItTheNewActions)
{
    expectShows(outline);
    const QList<QAction*> lines = menu.actions();
    const QList<QAction*> sleepLines = find(menu, S("Sleep Timer"))->menu()->actions();
    const int changes = filled.changes();
    ItemEvents events(menu);
    ItemEvents sleepEvents(*find(menu, S("Sleep Timer"))->menu());

    filled.fill(outline.items(S("second"), chosen));
    EXPECT_EQ(menu.actions(), lines);
    EXPECT_EQ(find(menu, S("Sleep Timer"))->menu()->actions(), sleepLines);
    EXPECT_EQ(filled.changes(), changes);
    EXPECT_EQ(events.count, 0) << "nothing for QMenu to lay out again";
    EXPECT_EQ(sleepEvents.count, 0);

    // The kept lines act as the new outline says.
    find(menu, S("Rock FM"))->trigger();
    find(menu, S("15 Minutes"))->trigger();
    EXPECT_EQ(chosen, (QStringList{S("second: Rock FM"), S("second: 15 Minutes")}));
}

TEST_F(OutlineMenuTest, OnlyTheLinesWhoseLookChangedAreMadeAgain)
{
    const struct {
        const char* change;
        std::function<void(Outline&)> apply;
        int changes;  // lines made and dropped
        const char* yellow = nullptr;  // a line whose cover is drawn anew, yellow
    } cases[] = {
        {"a station renamed", [](Outline& o) { o.stations[3] = S("Soul & Blues"); }, 2},
        {"the mark moves to another station", [](Outline& o) { o.tuned = 2; }, 4},
        {"a station's cover changed", [](Outline& o) { o.covers[2] = picture(Qt::yellow); }, 2, "Rock FM"},
        {"the submenu's title", [](Outline& o) { o.sleepTitle = S("Sleep Timer: 12 min left"); }, 2},
        {"a mark inside the submenu", [](Outline& o) { o.sleepOff = false; }, 0},
        // Lines are matched by their place: the ones after it are made again.
        {"a station added before the submenu", [](Outline& o) {
             o.stations.append(S("Soul FM"));
             o.covers.append(picture(Qt::cyan));
         }, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        Outline before;
        QMenu fresh;
        OutlineMenu kept(fresh);
        QStringList unused;
        kept.fill(before.items(S("before"), unused));
        const QList<QAction*> lines = fresh.actions();
        const int made = kept.changes();

        Outline after = before;
        c.apply(after);
        kept.fill(after.items(S("after"), unused));
        EXPECT_EQ(kept.changes() - made, c.changes);
        EXPECT_EQ(MenuParts::outline(fresh), TrayMenu::outline(after.items(S("check"), unused)));
        EXPECT_EQ(fresh.actions().first(), lines.first()) << "the header is kept";
        if (c.yellow) {
            EXPECT_EQ(find(fresh, S(c.yellow))->icon().pixmap(QSize(18, 18)).toImage().pixelColor(9, 9),
                      QColor(Qt::yellow));
        }
    }
    // A copy of the same picture is the same cover.
    Outline copied = outline;
    copied.covers[1] = QImage(outline.covers[1]);
    const int changes = filled.changes();
    filled.fill(copied.items(S("copied"), chosen));
    EXPECT_EQ(filled.changes(), changes);
}

TEST_F(OutlineMenuTest, ASliceBringsItsPartUpToDateAndOnlyTheLastDropsWhatFollows)
{
    Outline longer = outline;
    for (int i = 0; i < 40; ++i) {
        longer.stations.append(S("Station %1").arg(i));
        longer.covers.append(picture(QColor::fromHsv(i * 9, 200, 200)));
    }
    const QList<TrayMenuItem> items = longer.items(S("longer"), chosen);
    filled.fill(items, 0, 10);
    ASSERT_EQ(menu.actions().size(), 10) << "the lines after the slice wait";
    EXPECT_EQ(menu.actions().last()->text(), S("Station 4"));
    for (qsizetype from = 10; from < items.size(); from += 10)
        filled.fill(items, from, from + 10);
    expectShows(longer);

    // Back to the short one: the lines past its end go with its last slice only.
    const QList<TrayMenuItem> shorter = outline.items(S("shorter"), chosen);
    filled.fill(shorter, 0, 3);
    EXPECT_EQ(menu.actions().size(), items.size());
    filled.fill(shorter, 3);
    expectShows(outline);
}

} // namespace outline_menu_test
