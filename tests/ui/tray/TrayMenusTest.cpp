// The tray adapter: QMenus built from the tray presenter's outline (titles, marks,
// pictures, submenus, the now-playing line), what choosing their items does,
// outside names shown as written, the icon painted and the tooltip handed over at
// each refresh, the clicks, and the live pill's window beside the icon.

#include "FakeTray.h"
#include "ItemEvents.h"
#include "ui/tray/KeptMenu.h"
#include "ui/tray/LivePillWindow.h"
#include "ui/tray/OutlineMenu.h"
#include "ui/tray/TrayMenus.h"
#include "ui/menus/MainMenu.h"
#include "ui/menus/PopupPalette.h"
#include "ui/menus/MenuParts.h"
#include "ui/menus/MenuStyle.h"

#include "look/Appearance.h"
#include "look/SystemSymbols.h"
#include "platform/files/Defaults.h"
#include "platform/screen/ReduceMotion.h"
#include "sleep/SleepAlarm.h"
#include "support/TrayFixture.h"
#include "radio/Radio.h"
#include "radio/Dial.h"
#include "radio/Lineup.h"
#include "radio/StationList.h"
#include "radio/Tuner.h"

#include <QAction>
#include <QBackingStore>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QScreen>
#include <QTemporaryDir>
#include <QLabel>
#include <QProxyStyle>
#include <QScopeGuard>
#include <QStyleFactory>
#include <QMenu>
#include <QMessageBox>
#include <QToolTip>
#include <QMenuBar>
#include <QTest>
#include <QWidgetAction>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>

// Outlines read as text in failures.
#include "support/QuotedText.h"

namespace menu_bar_test {

// Turns a UTF-8 literal into a QString, so that the "✓", "—", "…" and "–" in the expected outlines
// keep their characters.
QString S(const char* text)
{
    return QString::fromUtf8(text);
}

// Each test gets its own TrayMenus, built over the fixture's radio, sleep alarm and look, this
// fake tray and the fixture's tray actions. The tests read back what the adapter handed the fake
// tray (tooltip, icon, menu, pop-ups) and what its actions recorded in `calls`.
class TrayMenusTest : public TrayFixture {
public:
    TrayMenusTest() { bar = std::make_unique<TrayMenus>(*radio, *sleep, look(), tray, trayActions()); }
    // The adapter is dropped first, while the fake tray and the fixture's radio that it refers to
    // still exist.
    ~TrayMenusTest() override { bar.reset(); }

    // The kept menu of that kind, as its opening brings it up to date.
    QMenu* statusMenu(bool includeCover = false, bool forDock = false)
    {
        // The menu is owned by the adapter and kept between calls, so the pointer that is returned
        // dies with `bar`.
        QMenu& menu = bar->statusMenu(includeCover, forDock);
        // Emitting aboutToShow runs the same update that a real opening runs, without putting a
        // window on the screen.
        Q_EMIT menu.aboutToShow();
        return &menu;
    }
    QString outline(bool includeCover = false, bool forDock = false)
    {
        return MenuParts::outline(*statusMenu(includeCover, forDock));
    }
    // The placeholder, then "Station 1 FM" to "Station <count> FM".
    void setNumberedStations(qsizetype count)
    {
        // Index 0 is always the placeholder, so the lineup holds count + 1 entries. For example, a
        // count of 3 gives placeholder, "Station 1 FM" (playlistID(1)), "Station 2 FM" and
        // "Station 3 FM".
        QList<Station> stations{Station::placeholder()};
        for (qsizetype i = 1; i <= count; ++i) {
            Station station;
            station.id = playlistID(int(i));
            station.name = S("Station %1 FM").arg(i);
            stations.append(station);
        }
        radio->lineup().setStations(stations);
    }
    // The item titled so (as shown), in the menu or one of its submenus.
    static QAction* find(const QMenu& menu, const QString& title)
    {
        // The search is depth-first in menu order, so an item of the menu itself wins over a
        // same-titled one in an earlier submenu only if it comes first. The text after a tab is
        // the shortcut, and "&&" is Qt's escaped "&". For example, "Rock && Roll\tCtrl+R" reads
        // "Rock & Roll".
        for (QAction* action : menu.actions()) {
            QString shown = action->text().section(QLatin1Char('\t'), 0, 0);
            shown.replace(S("&&"), S("&"));
            if (shown == title)
                return action;
            if (action->menu()) {
                if (QAction* inner = find(*action->menu(), title))
                    return inner;
            }
        }
        return nullptr;
    }
    // The title is matched by its start because submenu titles carry state, as in "Dial: Main" or
    // "Sleep Timer: 12 min left". Only the menu's own items are searched, on their raw text with
    // no unescaping.
    static QMenu* submenu(const QMenu& menu, const QString& titleStart)
    {
        for (QAction* action : menu.actions()) {
            if (action->menu() && action->text().startsWith(titleStart))
                return action->menu();
        }
        return nullptr;
    }
    void choose(const QString& title, bool includeCover = false)
    {
        // The search goes through statusMenu, so the menu is brought up to date before the item is
        // looked for. A failed ASSERT here leaves only this helper, not the test.
        const auto menu = statusMenu(includeCover);
        QAction* action = find(*menu, title);
        ASSERT_NE(action, nullptr) << title.toStdString();
        action->trigger();
    }

    // The fake stands in for the system tray. Its fields (toolTip, icon, menu, place, popUps,
    // iconSets) record what the adapter set and where the icon is.
    FakeTray tray;
    std::unique_ptr<TrayMenus> bar;
};

TEST_F(TrayMenusTest, OnTheAirTheTunedStationIsMarkedAndTheSongLeads)
{
    // Tuning in and waiting five seconds puts the radio on the air with a live title to lead the
    // menu.
    tuneNow(1);
    time.advance(5);
    ASSERT_TRUE(radio->tuner().isOn());
    ASSERT_FALSE(radio->tuner().musicState().liveTitle().isEmpty());
    const auto menu = statusMenu();
    // The adapter's menu must read exactly as the presenter's outline, check marks included.
    EXPECT_EQ(MenuParts::outline(*menu), TrayMenu::outline(bar->presenter().statusMenu(false, false)))
        << "the outline as the presenter states it, marks included";
    EXPECT_TRUE(MenuParts::outline(*menu).startsWith(radio->tuner().musicState().liveTitle()
                                                     + S(" | — | Stations | Radio Off | ✓Jazz FM | Rock FM")))
        << MenuParts::outline(*menu).toStdString();
    // The now-playing line is a widget action, disabled so that it can't be chosen.
    const auto* line = qobject_cast<QWidgetAction*>(menu->actions().first());
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->isEnabled());

    // The taskbar's menu ends with its separator; the keys show beside their titles.
    EXPECT_TRUE(outline(false, true).endsWith(S("Edit Stations… | Settings… | —")));
    EXPECT_TRUE(find(*menu, S("Quit Mivaro"))->text().endsWith(S("\tCtrl+Q")));
    EXPECT_TRUE(find(*menu, S("Settings…"))->text().endsWith(S("\tCtrl+,")));

    // Choosing an item does what the presenter's item does, while the menu bar exists.
    find(*menu, S("Settings…"))->trigger();
    EXPECT_EQ(calls, QStringList{S("settings last")});
    QMenu kept;
    // This menu is filled from the presenter's outline while the adapter is alive. After `bar` is
    // reset its items still exist, yet triggering them adds nothing to `calls`.
    OutlineMenu(kept).fill(bar->presenter().statusMenu(false, false));
    bar.reset();
    find(kept, S("Settings…"))->trigger();
    EXPECT_EQ(calls.size(), 1);
}

TEST_F(TrayMenusTest, SubmenusCarryTheirItemsAndTheirTitlesMarkNothing)
{
    QList<Dial> dials = radio->stationList().dials();
    // A second dial whose name holds a bare "&", which Qt would otherwise take as a shortcut mark.
    dials.append(Dial{S("D2"), S("Rock & Roll"), {}, std::nullopt});
    radio->stationList().setDials(dials);
    auto menu = statusMenu();
    QMenu* dialMenu = submenu(*menu, S("Dial: "));
    ASSERT_NE(dialMenu, nullptr);
    EXPECT_EQ(MenuParts::outline(*dialMenu), S("✓Main | Rock & Roll | — | Edit Dials…"));
    // The raw text doubles the "&", so Qt shows it literally and underlines no letter.
    EXPECT_EQ(dialMenu->actions().at(1)->text(), S("Rock && Roll")) << "no shortcut mark";
    // The submenu's entry carries an icon of its own.
    EXPECT_FALSE(dialMenu->icon().isNull()) << "the dial symbol";

    QMenu* sleepMenu = submenu(*menu, S("Sleep Timer"));
    ASSERT_NE(sleepMenu, nullptr);
    EXPECT_EQ(MenuParts::outline(*sleepMenu),
              S("✓Off | 15 Minutes | 30 Minutes | 45 Minutes | 1 Hour | 1 h 30 min | — | Sleep & Alarm Settings…"));
    // A running timer: its minutes in the title, no mark on "Off".
    sleep->startSleep(12);
    time.advance(3);  // it switched the radio on: the tune's fade-in is done
    menu = statusMenu();
    sleepMenu = submenu(*menu, S("Sleep Timer"));
    ASSERT_NE(sleepMenu, nullptr);
    EXPECT_EQ(sleepMenu->title(), S("Sleep Timer: 12 min left"));
    EXPECT_TRUE(MenuParts::outline(*sleepMenu).startsWith(S("Off | 15 Minutes")));
}

TEST_F(TrayMenusTest, CoverSectionAndStationPicturesAreDrawn)
{
    // The returned picture is the one drawn for the stations that have covers. The checks below
    // find red at its centre.
    const QImage picture = tuneStationsWithCovers();

    // Focusing station 2 makes the cover section, shown only with includeCover, head the menu for
    // that station.
    radio->lineup().setFocused(2);
    EXPECT_TRUE(outline(true).startsWith(S("<b>Jazz</b> FM Cover | Mosaic | Same as Music | ✓Your Image | "
                                           "Choose Cover Image… | Paste Cover | — | Stations")))
        << outline(true).toStdString();


    // Covers are pictures of the station; the placeholder has the power symbol.
    const auto menu = statusMenu();
    EXPECT_FALSE(find(*menu, S("Radio Off"))->icon().isNull());
    // A station without a cover gets a null pixmap, not a blank square.
    EXPECT_TRUE(find(*menu, S("Kind & Blue"))->icon().pixmap(QSize(18, 18)).isNull()) << "no picture at all";
    const QImage drawn = find(*menu, S("<b>Jazz</b> FM"))->icon().pixmap(QSize(18, 18)).toImage();
    EXPECT_EQ(drawn.pixelColor(9, 9), QColor(Qt::red));
    // A nearly transparent corner pixel shows the rounding.
    EXPECT_LT(qAlpha(drawn.pixel(0, 0)), 64) << "rounded corners";

    // A picture is drawn when the menu first shows it, once for every size.
    int draws = 0;
    // roundedPicture takes a function that draws the picture, instead of the picture itself, so
    // the drawing can wait until a pixmap is asked for.
    const QIcon later = MenuParts::roundedPicture(
        [&] {
            ++draws;
            return picture;
        },
        18, 3);
    // Building the icon calls nothing.
    EXPECT_EQ(draws, 0) << "nothing drawn while the menu is built";
    EXPECT_EQ(later.pixmap(QSize(18, 18)).toImage().pixelColor(9, 9), QColor(Qt::red));
    EXPECT_EQ(later.pixmap(QSize(36, 36)).size(), QSize(36, 36));
    // Two sizes were asked for, yet the picture was drawn once: the 36-pixel pixmap comes from the
    // same drawing.
    EXPECT_EQ(draws, 1);

    // Choosing a style sets it on the station the menu was built for.
    radio->lineup().setFocused(2);
    choose(S("Mosaic"), true);
    EXPECT_EQ(radio->lineup().stations().at(2).coverStyle, CoverStyle::Mosaic);
}

TEST_F(TrayMenusTest, AThousandStationsScrollInOneColumn)
{
    setNumberedStations(1000);
    const auto menu = statusMenu();
    EXPECT_EQ(find(*menu, S("Station 1000 FM"))->text(), S("Station 1000 FM"));
    // A QMenu taller than the screen can break into columns and grow wide. Staying under half the
    // available width means it keeps one scrolling column.
    EXPECT_LT(menu->sizeHint().width(), QGuiApplication::primaryScreen()->availableGeometry().width() / 2)
        << "one column, not the screen filled with columns";
}

TEST_F(TrayMenusTest, OutsideNamesShowAsWritten)
{
    // The station's name carries "&" and markup, to see that neither is taken as a shortcut mark
    // or rich text.
    radio->lineup().changeStation(1, [](Station& s) { s.name = S("Rock & <b>Roll</b>"); });
    tuneNow(1);
    time.advance(5);
    radio->tuner().musicState().setLiveTitle(S("Tom & <i>Jerry</i>"));
    radio->tuner().musicState().setLiveArtist(S("A <br> B"));
    settle();

    const auto menu = statusMenu();
    // In the action's text only the "&" is escaped (doubled), and the tags stay as written.
    EXPECT_EQ(find(*menu, S("Rock & <b>Roll</b>"))->text(), S("Rock && <b>Roll</b>"));
    const auto* line = qobject_cast<QWidgetAction*>(menu->actions().first());
    ASSERT_NE(line, nullptr);
    QStringList plainTexts;
    for (const QLabel* label : line->defaultWidget()->findChildren<QLabel*>()) {
        // Only plain-text labels are gathered, so a rich-text label that renders the tags would
        // not count.
        if (label->textFormat() == Qt::PlainText)
            plainTexts << label->text();
    }
    EXPECT_EQ(plainTexts, QStringList({S("Tom & <i>Jerry</i>"), S("A <br> B")}));

    // The tooltip is rich text, so outside names reach it escaped as entities and no raw tag
    // appears.
    EXPECT_TRUE(tray.toolTip.contains(S("Rock &amp; &lt;b&gt;Roll&lt;/b&gt;"))) << tray.toolTip.toStdString();
    EXPECT_TRUE(tray.toolTip.contains(S("A &lt;br&gt; B")));
    EXPECT_FALSE(tray.toolTip.contains(S("<b>")));
}

TEST_F(TrayMenusTest, LongOutsideNamesAreCutAtTheirEndToOneWidthAndStayLiteral)
{
    // 200 characters and more, each kind of outside name: station, dial, song, artist.
    const QString tail = QString(200, u'm');
    // A tab inside the name would otherwise read as the shortcut separator. The expected cut start
    // below has a space where the tab was.
    radio->lineup().changeStation(1, [&](Station& s) { s.name = S("Rock & <b>Roll</b>\t") + tail; });
    QList<Dial> dials = radio->stationList().dials();
    dials.append(Dial{S("D2"), S("Dial & ") + tail, {}, std::nullopt});
    radio->stationList().setDials(dials);
    tuneNow(1);
    time.advance(5);
    // The newline in the title also shows as a space in the expected start "Tom & <i>Jerry</i> m".
    radio->tuner().musicState().setLiveTitle(S("Tom & <i>Jerry</i>\n") + tail);
    radio->tuner().musicState().setLiveArtist(QString(10000, u'a'));
    settle();

    const auto menu = statusMenu(true);
    // These are the metrics of the font that QMenu uses, the one the cut was measured against.
    const QFontMetrics metrics(QApplication::font("QMenu"));
    const char* starts[] = {"Rock && <b>Roll</b> m", "Dial && m"};
    QStringList seen;
    std::function<void(const QMenu&)> check = [&](const QMenu& shown) {
        for (const QAction* action : shown.actions()) {
            const QString title = action->text().section(u'\t', 0, 0);
            // Each title, unescaped, is measured on every level of the menu, and none may pass
            // MenuParts::textWidth.
            EXPECT_LE(metrics.horizontalAdvance(QString(title).replace(S("&&"), S("&"))), MenuParts::textWidth)
                << title.toStdString();
            // A title that ends in "…" is one that was cut. They are collected to check whose
            // starts survived.
            if (title.endsWith(u'…'))
                seen << title;
            if (action->menu())
                check(*action->menu());
        }
    };
    check(*menu);
    // The station (in the list and in the cover section's header) and the dial (in
    // its submenu) are cut, their "&" and markup kept literal.
    for (const char* start : starts)
        EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [&](const QString& t) { return t.startsWith(S(start)); }))
            << start << " in " << seen.join(S(" | ")).toStdString();

    // The loop keeps the last widget action that has a widget, the now-playing line.
    const QWidgetAction* line = nullptr;
    for (QAction* action : menu->actions())
        if (auto* widgetLine = qobject_cast<QWidgetAction*>(action); widgetLine && widgetLine->defaultWidget())
            line = widgetLine;
    ASSERT_NE(line, nullptr);
    for (const QLabel* label : line->defaultWidget()->findChildren<QLabel*>()) {
        if (label->textFormat() != Qt::PlainText)
            continue;
        // Each plain-text label (title and artist) fits the same width and ends in "…", so both
        // were cut.
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), MenuParts::textWidth);
        EXPECT_TRUE(label->text().endsWith(u'…'));
    }
    QStringList texts;
    for (const QLabel* label : line->defaultWidget()->findChildren<QLabel*>())
        if (!label->text().isEmpty())
            texts << label->text();
    // Exactly two non-empty labels: the title and the 10,000-character artist.
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts.first().startsWith(S("Tom & <i>Jerry</i> m"))) << texts.first().toStdString();
    // The whole menu stays well inside a 1440-pixel screen.
    EXPECT_LT(menu->sizeHint().width(), MenuParts::textWidth + 200);
}

// The colour of a text's strokes: of the pixels of `area` in a picture of the menu,
// the farthest from the background.
QColor inkIn(const QImage& picture, const QRect& area, const QColor& background)
{
    // Each pixel's distance from the background is the sum of the absolute differences of red,
    // green and blue. The first pixel with the largest distance wins, and an empty area returns
    // the background. For example, on white, a grey of 128 scores 381 and black scores 765.
    QColor ink = background;
    int farthest = -1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            const int distance = std::abs(pixel.red() - background.red()) + std::abs(pixel.green() - background.green())
                + std::abs(pixel.blue() - background.blue());
            if (distance > farthest) {
                farthest = distance;
                ink = pixel;
            }
        }
    }
    return ink;
}

// Composites a translucent colour over an opaque one, channel by channel. For example, black at
// alpha 0.5 over white gives 0.5 grey, about 128. The result is opaque.
QColor over(const QColor& ink, const QColor& background)
{
    const double a = ink.alphaF();
    return QColor::fromRgbF(float(ink.redF() * a + background.redF() * (1 - a)),
                            float(ink.greenF() * a + background.greenF() * (1 - a)),
                            float(ink.blueF() * a + background.blueF() * (1 - a)));
}

// Within 16 on each of red, green and blue, with alpha ignored. This absorbs antialiasing and
// rounding in the sampled ink.
bool near(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) <= 16 && std::abs(a.green() - b.green()) <= 16
        && std::abs(a.blue() - b.blue()) <= 16;
}

std::string described(const QColor& colour)
{
    // This is the "#rrggbb" form, readable in failure messages.
    return colour.name().toStdString();
}

// The line is no item to choose, yet reads as the menu's text does: the title in
// the label colour, the artist in the secondary one, by day and by night.
TEST_F(TrayMenusTest, TheNowPlayingLineReadsInTheLabelColoursAndChoosesNothing)
{
    // This palette is held for the whole test, around both the day and the night passes.
    const PopupPalette menuPalette(look());
    tuneNow(1);
    time.advance(5);
    // Fixed title and artist texts, so their labels can be found by text below.
    radio->tuner().musicState().setLiveTitle(S("Blue in Green"));
    radio->tuner().musicState().setLiveArtist(S("Miles Away"));
    settle();
    for (const bool dark : {false, true}) {
        look().setSystemDark(dark);
        QMenu* menu = statusMenu();
        // The menu is really shown, because grab needs it laid out and painted.
        menu->popup(QPoint(100, 100));
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }));
        const auto* line = qobject_cast<QWidgetAction*>(menu->actions().first());
        ASSERT_NE(line, nullptr);
        EXPECT_FALSE(line->isEnabled()) << "nothing to choose";
        QLabel* title = nullptr;
        QLabel* artist = nullptr;
        for (QLabel* label : line->defaultWidget()->findChildren<QLabel*>()) {
            if (label->text() == S("Blue in Green"))
                title = label;
            else if (label->text() == S("Miles Away"))
                artist = label;
        }
        ASSERT_TRUE(title && artist);
        const QPalette colours = line->defaultWidget()->palette();
        const QImage picture = menu->grab().toImage();
        // The background is sampled two pixels inside the line's widget, mapped into menu
        // coordinates, away from any text.
        const QColor background = picture.pixelColor(line->defaultWidget()->mapTo(menu, QPoint(2, 2)));
        EXPECT_EQ(background.lightnessF() < 0.5, dark) << described(background);
        const struct {
            const char* name;
            QLabel* label;
            QColor ink;
        } rows[] = {
            {"title in the label colour", title, colours.color(QPalette::Active, QPalette::WindowText)},
            {"artist in the secondary colour", artist,
             over(colours.color(QPalette::Active, QPalette::PlaceholderText), background)},
        };
        for (const auto& row : rows) {
            // The label's rectangle in the menu's coordinates, where the grabbed picture has it.
            const QRect area(row.label->mapTo(menu, QPoint()), row.label->size());
            const QColor ink = inkIn(picture, area, background);
            EXPECT_TRUE(near(ink, row.ink)) << row.name << (dark ? " at night: " : " by day: ") << described(ink)
                                            << " for " << described(row.ink);
        }
        // The menu is hidden, so the next pass opens it afresh in the other appearance.
        menu->hide();
    }
}

// Menus, tooltips and a box of no window (About) take the windows' light or dark,
// live: the status menu made before the switch, a drop-down of the main menu, a
// menu made after it, their symbols, the About box and the tooltips.
TEST_F(TrayMenusTest, MenusTooltipsAndTheAboutBoxFollowTheWindowsLightOrDarkLive)
{
    // The tooltip palette is taken before any PopupPalette exists, to compare after the last one
    // ends.
    const QPalette lightTip = QToolTip::palette();
    std::optional<PopupPalette> popupPalette;
    popupPalette.emplace(look());
    // The main menu's first drop-down is built before the switch, like the status menu and the
    // About box.
    const std::unique_ptr<QMenuBar> mainMenu(MainMenu::makeMainMenu({}));
    QMenu* dropDown = mainMenu->actions().first()->menu();
    ASSERT_NE(dropDown, nullptr);
    QMenu* tray = statusMenu();
    QMessageBox about(QMessageBox::NoIcon, S("About Mivaro"), S("Mivaro"));
    // Dark, light, then dark again proves the switch goes both ways and comes back, not just once.
    for (const bool dark : {true, false, true}) {
        look().setSystemDark(dark);
        // This menu and this box are made after each switch, to see that new popups start with the
        // current appearance too.
        QMenu later;
        QMessageBox laterAbout(QMessageBox::NoIcon, S("About Mivaro"), S("Mivaro"));
        for (QWidget* popup : std::initializer_list<QWidget*>{tray, dropDown, &later, &about, &laterAbout}) {
            popup->ensurePolished();  // as its opening does
            const QPalette colours = popup->palette();
            // Object name and window title tell the popups apart in failures.
            const std::string name = popup->objectName().toStdString() + popup->windowTitle().toStdString()
                                     + (dark ? " at night" : " by day");
            EXPECT_EQ(colours.color(QPalette::Window).lightnessF() < 0.5, dark) << name;
            EXPECT_EQ(colours.color(QPalette::WindowText).lightnessF() > 0.5, dark) << name;
        }
        const QPalette tip = QToolTip::palette();
        EXPECT_EQ(tip.color(QPalette::ToolTipBase).lightnessF() < 0.5, dark) << "tooltip";
        EXPECT_EQ(tip.color(QPalette::ToolTipText).lightnessF() > 0.5, dark) << "tooltip";
        // A menu's symbol in the menu's ink: its strongest pixel light at night.
        const QImage symbol = systemSymbol(S("moon.zzz")).pixmap(QSize(32, 32)).toImage();
        // The pixel with the highest alpha (the first one wins ties) is the symbol's own ink, not
        // its antialiased edge.
        QColor strongest(Qt::transparent);
        for (int y = 0; y < symbol.height(); ++y)
            for (int x = 0; x < symbol.width(); ++x)
                if (symbol.pixelColor(x, y).alpha() > strongest.alpha())
                    strongest = symbol.pixelColor(x, y);
        EXPECT_EQ(strongest.lightnessF() > 0.5, dark) << described(strongest);
    }
    // The tooltips' palette by day is the desktop's again once it ends.
    popupPalette.reset();
    EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipBase), lightTip.color(QPalette::ToolTipBase));
}

// A section's title has the room an item has, above and below: the cover
// section's header, at the menu's top, stands clear of its frame.
TEST_F(TrayMenusTest, SectionHeadersAreAsTallAsTheItems)
{
    setNumberedStations(3);
    // A focused real station gives the cover variant its section header.
    radio->lineup().setFocused(1);
    for (QMenu* menu : {statusMenu(true), statusMenu()}) {
        // adjustSize lays the menu out, so actionGeometry returns real rows without showing it.
        menu->adjustSize();
        int headers = 0;
        // The lowest item, a line of text alone (a cover makes its row taller).
        int itemHeight = std::numeric_limits<int>::max();
        for (QAction* action : menu->actions())
            if (!action->isSeparator() && action->isVisible() && !action->text().isEmpty())
                itemHeight = std::min(itemHeight, menu->actionGeometry(action).height());
        ASSERT_LT(itemHeight, std::numeric_limits<int>::max());
        for (QAction* action : menu->actions()) {
            // A separator with text is a section header; a plain separator is skipped.
            if (!action->isSeparator() || action->text().isEmpty())
                continue;
            ++headers;
            // A header may be at most one pixel shorter than the shortest item.
            EXPECT_GE(menu->actionGeometry(action).height(), itemHeight - 1) << action->text().toStdString();
        }
        // Each variant must have at least one header, so the loop really checked something.
        EXPECT_GT(headers, 0);
    }
}

// Styles draw a checked item with a picture as the picture in a sunken frame, no
// mark: the menus give the mark a column of its own before the pictures.
TEST_F(TrayMenusTest, TheCheckedThemeShowsItsCheckMarkAndItsSymbol)
{
    // Night switching is off, so the day theme alone decides what is drawn and checked.
    look().setNightSwitch(false);
    for (const ThemeStyle theme : {ThemeStyle::Classic, ThemeStyle::Glass}) {
        look().setDayTheme(theme);
        const auto menu = statusMenu();
        menu->adjustSize();
        const QImage picture = menu->grab().toImage();
        // Pixels far from the row's own background, in a span of its columns (the
        // menu's frame left aside).
        auto ink = [&](const QString& title, int from, int to) {
            const QRect row = menu->actionGeometry(find(*menu, title));
            const QColor background = picture.pixelColor(row.right() - 2, row.center().y());
            int count = 0;
            for (int y = row.top() + 2; y < row.bottom() - 1; ++y)
                for (int x = row.left() + from; x < row.left() + to; ++x) {
                    const QColor c = picture.pixelColor(x, y);
                    count += std::abs(c.lightness() - background.lightness()) > 60;
                }
            return count;
        };
        const QString checked = theme == ThemeStyle::Classic ? S("Classic") : S("Glass");
        const QString unchecked = theme == ThemeStyle::Classic ? S("Glass") : S("Classic");
        SCOPED_TRACE(checked.toStdString());
        // Columns 3 up to MenuStyle::markColumn hold the mark, and they must show it only on the
        // chosen theme.
        EXPECT_GT(ink(checked, 3, MenuStyle::markColumn), 4) << "the check mark";
        EXPECT_EQ(ink(unchecked, 3, MenuStyle::markColumn), 0) << "no mark";
        // The symbols still show, the checked one unframed like the others.
        EXPECT_GT(ink(checked, MenuStyle::markColumn, MenuStyle::markColumn + 26), 4);
        EXPECT_GT(ink(unchecked, MenuStyle::markColumn, MenuStyle::markColumn + 26), 4);
    }
}

// A menu without pictures (the Dial and Sleep submenus) marks its choice with the
// status menu's own mark, not the style's box or dot, and an unchosen line with
// nothing.
TEST_F(TrayMenusTest, TheDialAndSleepSubmenusMarkTheirChoiceAsTheStatusMenuDoes)
{
    look().setNightSwitch(false);
    look().setDayTheme(ThemeStyle::Classic);
    QList<Dial> twoDials = radio->stationList().dials();
    twoDials.append(Dial{S("D2"), S("Night"), {}, std::nullopt});
    radio->stationList().setDials(twoDials);
    const auto menu = statusMenu();
    // The ink of the line's first columns, cropped to where it lies: what marks it.
    const auto mark = [](QMenu& shown, QAction* line) {
        EXPECT_NE(line, nullptr);
        if (!line)
            return QImage();
        shown.adjustSize();
        const QImage picture = shown.grab().toImage();
        const QRect row = shown.actionGeometry(line);
        const QColor background = picture.pixelColor(row.right() - 2, row.center().y());
        QImage ink(MenuStyle::markColumn, row.height(), QImage::Format_Grayscale8);
        ink.fill(0);
        QRect inked;
        // The menu's frame aside.
        for (int y = 2; y < row.height() - 2; ++y)
            for (int x = 3; x < MenuStyle::markColumn; ++x)
                if (std::abs(picture.pixelColor(row.left() + x, row.top() + y).lightness() - background.lightness()) > 60) {
                    ink.setPixel(x, y, 255);
                    inked |= QRect(x, y, 1, 1);
                }
        return inked.isNull() ? QImage() : ink.copy(inked);
    };
    const QImage statusMark = mark(*menu, find(*menu, S("Classic")));
    ASSERT_FALSE(statusMark.isNull()) << "the status menu marks its theme";

    QMenu* dials = submenu(*menu, S("Dial: "));
    QMenu* sleepTimer = submenu(*menu, S("Sleep Timer"));
    ASSERT_NE(dials, nullptr);
    ASSERT_NE(sleepTimer, nullptr);
    // The last checked action is taken; in the dial submenu that is the current dial.
    QAction* currentDial = nullptr;
    for (QAction* action : dials->actions())
        if (action->isChecked())
            currentDial = action;
    const struct {
        const char* line;
        QMenu* menu;
        QAction* action;
        bool chosen;
    } lines[] = {
        {"the current dial", dials, currentDial, true},
        {"the timer off", sleepTimer, find(*sleepTimer, S("Off")), true},
        {"a preset", sleepTimer, sleepTimer->actions().value(1), false},
    };
    for (const auto& l : lines) {
        SCOPED_TRACE(l.line);
        const QImage shown = mark(*l.menu, l.action);
        if (l.chosen)
            EXPECT_EQ(shown, statusMark);
        else
            EXPECT_TRUE(shown.isNull()) << "marked " << shown.width() << "x" << shown.height();
    }
}

TEST_F(TrayMenusTest, RefreshesOnceOnTheNextTurnAfterWhatItRead)
{
    // The tooltip starts as the name alone.
    EXPECT_EQ(tray.toolTip, TrayMenus::toolTipMarkup(S("Mivaro")));
    const int before = bar->presenter().refreshes();
    // While off, the song is not read: its change wakes nothing.
    radio->tuner().musicState().setLiveTitle(S("Ignored"));
    settle();
    EXPECT_EQ(bar->presenter().refreshes(), before);

    const QString station = radio->lineup().focusedStation().name;
    radio->tuner().setIsOn(true);
    radio->tuner().musicState().setMusicPlaying(true);
    // The refresh is queued for a later turn of the loop, not run inside the change notification.
    EXPECT_EQ(bar->presenter().refreshes(), before) << "not inside the notification";
    settle();
    EXPECT_EQ(bar->presenter().refreshes(), before + 1);
    // The title set while off is read now, at the refresh. An empty artist still leaves the " – "
    // separator.
    EXPECT_EQ(tray.toolTip, TrayMenus::toolTipMarkup(station + S("\nIgnored – ")));

    // Now on: the song is read, and several changes make one refresh.
    radio->tuner().musicState().setLiveTitle(S("Blue"));
    radio->tuner().musicState().setLiveArtist(S("Miles"));
    look().setSystemDark(false);
    settle();
    // The three changes coalesce into one refresh.
    EXPECT_EQ(bar->presenter().refreshes(), before + 2);
    EXPECT_EQ(tray.toolTip, TrayMenus::toolTipMarkup(station + S("\nBlue – Miles")));
    // The tray's icon must equal the on, light-desktop face drawn at 22 pixels.
    EXPECT_EQ(tray.icon.pixmap(22, 22).toImage(), QPixmap::fromImage(TrayMenus::iconImage(true, false, 22)).toImage());
}

TEST_F(TrayMenusTest, IconIsTheRadioInTheDesktopsInkWithTheLiveDot)
{
    // The arguments are on or off, then a dark desktop, then the pixel side. At 44 pixels, 22
    // points take 2 pixels each: the middle 22 plus 8.5 × 2 gives x 39, and 6 × 2 gives y 12.
    const QImage off = TrayMenus::iconImage(false, true, 44);
    const QImage live = TrayMenus::iconImage(true, true, 44);
    // The dot's centre: 8.5 of 22 points right of the middle, 6 below the top.
    EXPECT_EQ(live.pixelColor(39, 12).red(), 255);
    EXPECT_LT(live.pixelColor(39, 12).green(), 80);
    EXPECT_NE(off.pixelColor(39, 12), live.pixelColor(39, 12));

    // The lambda returns the first pixel, in row order, that is opaque or nearly so: the radio's
    // ink, not its antialiased edge.
    auto inkOf = [](const QImage& image) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) == 255 || image.pixelColor(x, y).alpha() > 200)
                    return image.pixelColor(x, y).toRgb();
        return QColor();
    };
    EXPECT_GT(inkOf(off).lightness(), 200) << "light ink on a dark desktop";
    // On a light desktop the ink is dark.
    EXPECT_LT(inkOf(TrayMenus::iconImage(false, false, 44)).lightness(), 50);
}

TEST_F(TrayMenusTest, GlowIsDrawnIntoTheIconWhileTheTipPointsAtIt)
{
    // White at 0.28 behind the radio, at most 24 pixels tall, centred.
    const QImage glowing = TrayMenus::iconImage(false, true, 64, 1.0, true);
    const QImage plain = TrayMenus::iconImage(false, true, 64);
    int blank = 0;
    // Row 32 is the middle of the 64-pixel face. Only pixels the plain radio leaves transparent
    // are checked, so the glow is measured where nothing else draws.
    for (int x = 2; x < 62; ++x) {
        if (qAlpha(plain.pixel(x, 32)) != 0)
            continue;
        ++blank;
        // 0.28 × 255 is about 71.4, within 3.
        EXPECT_NEAR(qAlpha(glowing.pixel(x, 32)), 0.28 * 255, 3) << "beside the radio at x " << x;
        // The test takes red equal to alpha as white, as premultiplied white gives.
        EXPECT_EQ(qAlpha(glowing.pixel(x, 32)), qRed(glowing.pixel(x, 32))) << "white";
    }
    // At least five clear columns must have been checked.
    EXPECT_GT(blank, 4);
    for (int x = 0; x < 64; ++x) {
        // The glow is 24 rows, centred in 64: (64 − 24) / 2 = 20, so it spans rows 20 to 43, and
        // row 18 lies above it.
        if (qAlpha(plain.pixel(x, 18)) == 0) {
            EXPECT_EQ(qAlpha(glowing.pixel(x, 18)), 0) << "above the 24 rows of glow at x " << x;
        }
    }

    // Pending work is flushed, so iconSets counts only what the glow changes.
    time.advance(0);
    const int sets = tray.iconSets;
    bar->setIconGlow(true);
    time.advance(0);
    // Turning the glow on sets the icon once, to a face unlike the plain one.
    EXPECT_EQ(tray.iconSets, sets + 1);
    EXPECT_NE(tray.icon.pixmap(64).toImage(), plain);
    bar->setIconGlow(false);
    time.advance(0);
    EXPECT_EQ(tray.iconSets, sets + 2) << "the plain face back";
}

TEST_F(TrayMenusTest, EveryFaceShowsItsOwnIconWhetherKeptOrDrawnAhead)
{
    // Steps that land on faces drawn before, faces whose twin was drawn ahead, and
    // faces kept for another desktop ink or glow (which must not come back).
    struct Step {
        // Each step sets the radio's state, the desktop's darkness, the glow and the tray's ink
        // override, then checks the face.
        const char* what;
        bool on;
        bool dark;
        bool glow;
        // waitForTheTwin lets five seconds pass after the step, so the face's twin (on for off,
        // off for on) can be drawn ahead.
        bool waitForTheTwin;
        // The ink override is optional. Without it the face takes the desktop's ink.
        std::optional<QColor> ink = std::nullopt;
    };
    const Step steps[] = {
        {"off on a dark desktop", false, true, false, true},
        {"on: the live twin was drawn ahead", true, true, false, false},
        {"off again at once", false, true, false, false},
        {"a light desktop", false, false, false, false},
        {"on before the twin was drawn", true, false, false, false},
        {"with the glow", true, false, true, true},
        {"off with the glow", false, false, true, false},
        {"the glow gone", false, false, false, false},
        {"on: not the glowing twin", true, false, false, false},
        {"a dark desktop while on", true, true, false, false},
        {"the tray's light ink while on", true, true, false, true, QColor(0xee, 0xee, 0xee)},
        {"off in the tray's ink", false, true, false, false, QColor(0xee, 0xee, 0xee)},
        {"the tray's ink changed", false, true, false, false, QColor(0xff, 0x80, 0x00)},
        {"on in the changed ink", true, true, false, false, QColor(0xff, 0x80, 0x00)},
        {"the tray's ink gone", true, true, false, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        radio->tuner().setIsOn(step.on);
        radio->tuner().musicState().setMusicPlaying(step.on);
        look().setSystemDark(step.dark);
        bar->setIconGlow(step.glow);
        bar->presenter().setTrayInk(step.ink);
        // settle runs the queued refresh, so the tray holds the new face.
        settle();
        // Each size the tray may ask for must match the face drawn directly for the step's state.
        for (const int side : {16, 22, 44, 64}) {
            EXPECT_EQ(tray.icon.pixmap(side, side).toImage(),
                      QPixmap::fromImage(TrayMenus::iconImage(step.on, step.dark, side, 1.0, step.glow, step.ink))
                          .toImage())
                << side << " pixels";
        }
        if (step.waitForTheTwin)
            time.advance(5);
    }

    // A face drawn ahead is the one shown when the radio comes to it: on, off, on
    // again hands the tray the icons it already holds.
    const qint64 live = tray.icon.cacheKey();
    radio->tuner().setIsOn(false);
    radio->tuner().musicState().setMusicPlaying(false);
    settle();
    const qint64 off = tray.icon.cacheKey();
    EXPECT_NE(off, live);
    // Five seconds let the live twin be drawn ahead before the radio comes on again.
    time.advance(5);
    radio->tuner().setIsOn(true);
    radio->tuner().musicState().setMusicPlaying(true);
    settle();
    EXPECT_EQ(tray.icon.cacheKey(), live);
}

TEST_F(TrayMenusTest, ClicksToggleThePanelTurnTheRadioOffAndOpenTheMenu)
{
    // With the panel hidden, a primary click shows it. Once the fixture reports it shown, the next
    // click hides it.
    tray.click(TrayIcon::Click::Primary);
    panelShown = true;
    tray.click(TrayIcon::Click::Primary);
    EXPECT_EQ(calls, QStringList({S("show"), S("hide")}));

    // Meta with a primary click opens the menu through the tray.
    tray.click(TrayIcon::Click::Primary, Qt::MetaModifier);
    EXPECT_EQ(tray.popUps, 1);
    tray.click(TrayIcon::Click::Context);
    // A context click leaves the opening to the tray, so the adapter pops up nothing more.
    EXPECT_EQ(tray.popUps, 1) << "the tray opened its menu itself";
    EXPECT_EQ(calls.size(), 2);

    tuneNow(1);
    ASSERT_TRUE(radio->tuner().isOn());
    // A middle click turns the radio off, and three seconds let its fade end.
    tray.click(TrayIcon::Click::Middle);
    time.advance(3);
    EXPECT_FALSE(radio->tuner().isOn());
}

TEST_F(TrayMenusTest, TheTraysMenuIsRefilledAtEveryOpening)
{
    // The tray's menu is the adapter's kept tray menu, not a copy.
    ASSERT_EQ(tray.menu, bar->trayMenu());
    QMenu& menu = *tray.menu;
    QList<Dial> dials = radio->stationList().dials();
    dials.append(Dial{S("D2"), S("Two"), {}, std::nullopt});
    radio->stationList().setDials(dials);
    // Three openings mean three fillings, each making new submenus.
    for (int opening = 0; opening < 3; ++opening)
        Q_EMIT menu.aboutToShow();
    // Submenus dropped with deleteLater are only gone once deferred deletes are delivered.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(MenuParts::outline(menu).contains(S("Dial: Main")));
    // Only the last filling's two submenus may remain as children. Older ones would pile up at
    // each opening.
    EXPECT_EQ(menu.findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly).size(), 2)
        << "the dial and sleep submenus of the last filling only";
}

TEST_F(TrayMenusTest, TheTraysMenuIsMadeAheadAndAnOpeningChangesOnlyWhatChanged)
{
    QMenu& menu = *bar->trayMenu();
    // Three slices' worth of stations, so the filling needs several turns of the loop.
    setNumberedStations(3 * KeptMenu::fillSlice);
    EXPECT_FALSE(MenuParts::outline(menu).contains(S("Station 1 FM"))) << "made on the turns after";
    // After the quiet interval the kept menu has been made ahead to the full outline.
    time.advance(KeptMenu::quietSeconds);
    EXPECT_EQ(MenuParts::outline(menu), TrayMenu::outline(bar->presenter().statusMenu(false, false)));

    // ItemEvents counts changes to the menu's items from here on.
    ItemEvents events(menu);
    Q_EMIT menu.aboutToShow();
    // An opening with nothing changed touches no line at all.
    EXPECT_EQ(events.count, 0) << "an opening with nothing changed changes no line";

    // Tuned in: the opening marks the station, and the new lines act.
    radio->tuneToIndex(2);
    time.advance(5);
    ASSERT_TRUE(radio->tuner().isOn());
    Q_EMIT menu.aboutToShow();
    EXPECT_GT(events.count, 0);
    EXPECT_EQ(MenuParts::outline(menu), TrayMenu::outline(bar->presenter().statusMenu(false, false)));
    EXPECT_TRUE(find(menu, S("Station 2 FM"))->isChecked());
    // A line made at this opening acts: choosing it tunes station 3.
    find(menu, S("Station 3 FM"))->trigger();
    time.advance(5);
    EXPECT_EQ(radio->tuner().tunedID(), playlistID(3));
}

TEST_F(TrayMenusTest, EveryKindOfStatusMenuIsKeptAndOpensWithTheStateOfItsOpening)
{
    // Two slices' worth of stations: every kind is made ahead over several turns.
    setNumberedStations(2 * KeptMenu::fillSlice);
    radio->lineup().setFocused(1);
    time.advance(KeptMenu::quietSeconds);
    const struct {
        bool includeCover;
        bool forDock;
    } kinds[] = {{false, false}, {true, false}, {false, true}};
    for (const auto kind : kinds) {
        SCOPED_TRACE(testing::Message() << "cover " << kind.includeCover << ", taskbar " << kind.forDock);
        QMenu& menu = bar->statusMenu(kind.includeCover, kind.forDock);
        // Asking again returns the same kept menu.
        EXPECT_EQ(&bar->statusMenu(kind.includeCover, kind.forDock), &menu) << "one menu of each kind";
        const auto current = [&] {
            return TrayMenu::outline(bar->presenter().statusMenu(kind.includeCover, kind.forDock));
        };
        Q_EMIT menu.aboutToShow();
        EXPECT_EQ(MenuParts::outline(menu), current());

        ItemEvents events(menu);
        Q_EMIT menu.aboutToShow();
        EXPECT_EQ(events.count, 0) << "opened again with nothing changed, no line is touched";

        // A station renamed between openings: the opening shows the new name, and
        // only its line is made again.
        radio->lineup().changeStation(7, [](Station& station) { station.name = S("Renamed FM"); });
        Q_EMIT menu.aboutToShow();
        EXPECT_EQ(MenuParts::outline(menu), current());
        EXPECT_NE(find(menu, S("Renamed FM")), nullptr);
        EXPECT_EQ(events.count, 2) << "one line made, one dropped";
        // The name is put back, and the quiet interval makes the menu ahead to match again.
        radio->lineup().changeStation(7, [](Station& station) { station.name = S("Station 7 FM"); });
        time.advance(KeptMenu::quietSeconds);
        EXPECT_EQ(MenuParts::outline(menu), current()) << "made ahead";
    }

    // The player's menu made ahead for the station the needle moves to, its cover
    // section included; and its lines act on what they showed.
    QMenu& player = bar->statusMenu(true, false);
    // Moving the focus makes the player's menu over again for station 3, its cover section
    // included, on later turns.
    radio->lineup().setFocused(3);
    EXPECT_FALSE(MenuParts::outline(player).startsWith(S("Station 3 FM Cover"))) << "made on the turns after";
    time.advance(KeptMenu::quietSeconds);
    EXPECT_TRUE(MenuParts::outline(player).startsWith(S("Station 3 FM Cover | ✓Mosaic | Same as Music | ")))
        << MenuParts::outline(player).toStdString();
    ItemEvents events(player);
    Q_EMIT player.aboutToShow();
    EXPECT_EQ(events.count, 0);
    find(player, S("Same as Music"))->trigger();
    // The style is set on station 3, the station the menu was made for.
    EXPECT_EQ(radio->lineup().stations().at(3).coverStyle, CoverStyle::AppleMusic);
    // Station 1's coverStyle stays unset.
    EXPECT_FALSE(radio->lineup().stations().at(1).coverStyle) << "only the station the menu was made for";
}

// Counts the lines measured through the menus' style: QMenu measures each line
// through it whenever it lays the lines out.
class LineMeasures : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    // Each CT_MenuItem size request is one line measured, so the count shows whether an opening
    // lays the lines out again.
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget = nullptr) const override
    {
        if (type == CT_MenuItem)
            ++lines;
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }
    // It is mutable because sizeFromContents is const.
    mutable int lines = 0;
};

TEST_F(TrayMenusTest, AMenuMadeAheadOpensTheFirstTimeWithNoLineMeasuredAgain)
{
    // Under the menus' style, counting; the style as it was once the case ends.
    const QString styleName = QApplication::style()->name();
    auto* measures = new LineMeasures(QStyleFactory::create(styleName));
    MenuStyle::shared().setBaseStyle(measures);
    // The guard restores the style on every exit, a failed ASSERT included.
    const auto restore = qScopeGuard([&] { MenuStyle::shared().setBaseStyle(QStyleFactory::create(styleName)); });

    // The icon sits near the screen's bottom-right corner, where the tray's menu opens.
    tray.place = QRect(QGuiApplication::primaryScreen()->availableGeometry().bottomRight() - QPoint(30, 20), QSize(24, 24));
    setNumberedStations(3 * KeptMenu::fillSlice);
    time.advance(KeptMenu::quietSeconds);
    // Making the menus ahead measured more lines than the stations.
    ASSERT_GT(measures->lines, 3 * KeptMenu::fillSlice) << "measured ahead";
    for (const bool includeCover : {false, true}) {
        SCOPED_TRACE(includeCover ? "the player's menu" : "the tray's menu");
        QMenu& menu = bar->statusMenu(includeCover, false);
        // This is the size the menu was given ahead, before any opening.
        const QSize ahead = menu.size();
        ASSERT_NE(menu.backingStore(), nullptr) << "its window made ahead";
        EXPECT_EQ(menu.backingStore()->size(), ahead) << "and the store it is painted in";
        // Measures are counted from zero for this opening.
        measures->lines = 0;
        menu.popup(includeCover ? QPoint(40, 40) : tray.place.center());
        ASSERT_TRUE(menu.isVisible());
        EXPECT_FALSE(menu.testAttribute(Qt::WA_DontShowOnScreen)) << "on the screen";
        // The opening lays out no line again.
        EXPECT_EQ(measures->lines, 0);
        EXPECT_EQ(menu.size(), ahead) << "opened at the size given ahead";
        EXPECT_EQ(MenuParts::outline(menu), TrayMenu::outline(bar->presenter().statusMenu(includeCover, false)));
        menu.hide();
    }
}

TEST_F(TrayMenusTest, AnOpenMenuIsLeftAsItOpenedAndMadeAheadOnceItCloses)
{
    QMenu& menu = bar->statusMenu(true, false);
    // The menu is really open while its station changes.
    menu.popup(QPoint(20, 20));
    ASSERT_TRUE(menu.isVisible());
    const QString opened = MenuParts::outline(menu);
    ItemEvents events(menu);
    radio->lineup().changeStation(1, [](Station& station) { station.name = S("Renamed FM"); });
    time.advance(KeptMenu::quietSeconds);
    // The open menu is left as it opened: no item changes, even after the quiet interval.
    EXPECT_EQ(events.count, 0);
    EXPECT_EQ(MenuParts::outline(menu), opened);

    menu.hide();
    // Once closed, the change is made within the quiet interval, before any next opening.
    time.advance(KeptMenu::quietSeconds);
    EXPECT_NE(find(menu, S("Renamed FM")), nullptr) << "made ahead after the closing, not at the next opening";
    EXPECT_EQ(MenuParts::outline(menu), TrayMenu::outline(bar->presenter().statusMenu(true, false)));
}

// --- The live pill's window -------------------------------------------------------------

class PillWindowTest : public TrayMenusTest {
public:
    // Every pill test starts with the title "Blue" and no artist.
    PillWindowTest()
    {
        radio->tuner().musicState().setLiveTitle(S("Blue"));
        radio->tuner().musicState().setLiveArtist(S(""));
    }
    QRect screen() const { return QGuiApplication::primaryScreen()->geometry(); }
    // onAir tunes station 1, turns the radio on and sets the music playing. advance(0) runs what
    // these changes queued.
    void onAir()
    {
        radio->tuner().setTunedID(playlistID(1));
        radio->tuner().setIsOn(true);
        radio->tuner().musicState().setMusicPlaying(true);
        time.advance(0);
    }
    // Runs the clock in small steps, letting the window system's events in between.
    void run(double seconds)
    {
        // The clock runs in 240 steps a second. Processing events between steps lets shows, hides
        // and paints happen as the time goes by.
        constexpr double step = 1.0 / 240;
        for (double t = 0; t < seconds; t += step) {
            time.advance(step);
            QCoreApplication::processEvents();
        }
    }
};

TEST_F(PillWindowTest, StandsLeftOfTheIconWhileOutAndFollowsIt)
{
    // The icon is 40 pixels left of the screen's right edge, along the top.
    tray.place = QRect(screen().right() - 40, 0, 24, 24);
    onAir();
    LivePillWindow* pill = bar->pillWindow();
    ASSERT_NE(pill, nullptr);
    EXPECT_TRUE(pill->isVisible());
    // The pill is 172 wide and 24 tall. Its right end touches the icon's left edge, at the icon's
    // height.
    EXPECT_EQ(pill->geometry(), QRect(tray.place.left() - 172, 0, 172, 24));
    // A ToolTip window that takes no focus floats over the others without taking the keyboard.
    EXPECT_TRUE(pill->flags().testFlag(Qt::ToolTip));
    EXPECT_TRUE(pill->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
    QCoreApplication::processEvents();
    EXPECT_GT(pill->frames(), 0);
    EXPECT_TRUE(pill->redrawing()) << "frames while it rolls out";
    EXPECT_EQ(tray.toolTip, TrayMenus::toolTipMarkup(S("Jazz FM\nBlue – "))) << "the tooltip as ever";

    // Qt tells no move: the pill finds the icon within a second.
    tray.place.translate(-30, 0);
    time.advance(1);
    EXPECT_EQ(pill->geometry().right(), tray.place.left() - 1);

    // The icon leaves every screen: the pill goes, the states run on.
    tray.place = QRect(-5000, 0, 24, 24);
    time.advance(1);
    EXPECT_FALSE(pill->isVisible());
    EXPECT_TRUE(bar->presenter().pillOut());

    tray.place = QRect(screen().right() - 40, 0, 24, 24);
    time.advance(1);
    EXPECT_TRUE(pill->isVisible());
    // The radio goes off, and the pill stays visible while it rolls up. 0.3 s later it is gone and
    // draws no more.
    radio->tuner().setIsOn(false);
    time.advance(0);
    EXPECT_TRUE(pill->isVisible()) << "while it rolls up";
    time.advance(0.3);
    EXPECT_FALSE(bar->presenter().pillOut());
    EXPECT_FALSE(pill->isVisible());
    EXPECT_FALSE(pill->redrawing());
}

// The pill stands above every window: while any menu of the application is open
// it is down, and it comes back as the menu closes.
TEST_F(PillWindowTest, NoOpenMenuIsUnderThePill)
{
    tray.place = QRect(screen().right() - 40, 0, 24, 24);
    onAir();
    LivePillWindow* pill = bar->pillWindow();
    ASSERT_NE(pill, nullptr);
    ASSERT_TRUE(pill->isVisible());
    QMenu other;
    other.addAction(S("Another"));
    const struct {
        const char* name;
        QMenu* menu;
    } cases[] = {
        {"the tray's", bar->trayMenu()},
        {"the player's", &bar->statusMenu(true, false)},
        {"any other", &other},
    };
    for (const auto& c : cases) {
        // Each menu opens at the pill's bottom-left corner, right where the pill stands.
        c.menu->popup(pill->geometry().bottomLeft());
        ASSERT_TRUE(QTest::qWaitFor([&] { return c.menu->isVisible(); })) << c.name;
        EXPECT_FALSE(pill->isVisible()) << c.name;
        // The pill's poll for the icon's place must not bring it back while the menu shows.
        time.advance(TrayMenus::pillPollSeconds);
        EXPECT_FALSE(pill->isVisible()) << c.name << ", when the pill looks for the icon";
        c.menu->hide();
        // Closing the menu brings the pill back at once.
        EXPECT_TRUE(pill->isVisible()) << c.name << " closed";
    }

    // A menu deleted while it shows is closed: the pill comes back at once, not at
    // the next menu's opening or closing.
    auto doomed = std::make_unique<QMenu>();
    doomed->addAction(S("Gone"));
    doomed->popup(pill->geometry().bottomLeft());
    ASSERT_TRUE(QTest::qWaitFor([&] { return doomed->isVisible(); })) << "the doomed menu never showed";
    ASSERT_FALSE(pill->isVisible());
    // Deleting the open menu counts as its closing.
    doomed.reset();
    EXPECT_TRUE(pill->isVisible()) << "a deleted menu still holds the pill down";
    time.advance(TrayMenus::pillPollSeconds);
    EXPECT_TRUE(pill->isVisible()) << "when the pill looks for the icon";
}

TEST_F(PillWindowTest, ScrollingSongRepaintsOnlyItsBoxAPixelAtATimeAndNothingStillIsRedrawn)
{
    const char* longTitle = "So What (Legacy Edition, Remastered 2009) [Live at the Village Vanguard]";
    struct Case {
        const char* name;
        const char* title;
        bool playing;
        // songFrames is the count of song-box repaints expected over one second, the capsule
        // standing still.
        int songFrames;  // over one second, the capsule standing still
    };
    const Case cases[] = {
        {"a long title: a pixel at a time, 24 points a second", longTitle, true, 24},
        {"a short title stands", "Blue", true, 0},
        {"paused: the song stands where it was", longTitle, false, 0},
    };
    tray.place = QRect(screen().right() - 40, 0, 24, 24);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        radio->tuner().musicState().setLiveTitle(S(c.title));
        onAir();
        // Two seconds let the pill roll out and its motion settle.
        run(2);  // out, the motion settled
        LivePillWindow* pill = bar->pillWindow();
        ASSERT_NE(pill, nullptr);
        radio->tuner().musicState().setMusicPlaying(c.playing);
        // A tenth of a second lets the playing change take effect before counting.
        run(0.1);
        const int frames = pill->frames();
        const int songFrames = pill->songFrames();
        run(1);
        // A long title scrolls 24 points a second, one repaint per pixel, within one frame.
        EXPECT_NEAR(pill->songFrames() - songFrames, c.songFrames, 1);
        // Every frame counted is a song frame: the capsule itself is never redrawn while it
        // stands.
        EXPECT_EQ(pill->frames() - frames, pill->songFrames() - songFrames) << "no whole frame while it stands";
        EXPECT_EQ(pill->redrawing(), c.songFrames > 0) << "frames stop when nothing moves";
        if (c.songFrames > 0) {
            // The last repaint covered the song's box alone, no wider than 110.
            EXPECT_EQ(pill->lastPainted(), pill->songRect());
            EXPECT_LE(pill->songRect().width(), 110) << "the song's box, not the pill";
        }
        // The radio goes off, so the next case starts with the pill gone.
        radio->tuner().setIsOn(false);
        run(1);
        EXPECT_FALSE(pill->isVisible());
    }
}

TEST_F(PillWindowTest, WithoutTheIconsPlaceTheTooltipCarriesThePill)
{
    struct Case {
        const char* name;
        QRect place;
        const char* status;
        const char* toolTip;
    };
    const Case cases[] = {
        {"no place: the pill's text", QRect(), "", "Jazz FM\nBlue"},
        {"no place, tuning", QRect(), "Tuning…", "Jazz FM\nTuning to Jazz FM…"},
        {"off every screen", QRect(-5000, 0, 24, 24), "", "Jazz FM\nBlue"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tray.place = c.place;
        // A status of "Tuning…" replaces the song in the tooltip with the tuning line.
        radio->tuner().setStatus(S(c.status));
        onAir();
        EXPECT_TRUE(bar->presenter().pillOut()) << "the states run";
        // The pill window may never have been made, or it stays hidden.
        EXPECT_TRUE(bar->pillWindow() == nullptr || !bar->pillWindow()->isVisible());
        EXPECT_EQ(tray.toolTip, TrayMenus::toolTipMarkup(S(c.toolTip)));
    }
    // Once the music stops, the pill is not wanted and the tooltip shows the song line again, with
    // its separator.
    radio->tuner().musicState().setMusicPlaying(false);
    time.advance(0);
    EXPECT_EQ(tray.toolTip, TrayMenus::toolTipMarkup(S("Jazz FM\nBlue – "))) << "not wanted: the song line";
}

TEST_F(PillWindowTest, LeftEndStopsTheRadioElsewhereTheClickTogglesThePanel)
{
    struct Case {
        const char* name;
        bool wanted;
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        // x is in points from the pill's left end. Below 30 the click stops the radio.
        double x;
        bool radioOn;
        // An empty call means the click reaches no tray action.
        const char* call;  // "" none
        int popUps;
    };
    const Case cases[] = {
        {"29 points in: the stop", true, Qt::LeftButton, Qt::NoModifier, 29, false, "", 0},
        {"at the left edge", true, Qt::LeftButton, Qt::NoModifier, 0, false, "", 0},
        {"30 points in: the panel", true, Qt::LeftButton, Qt::NoModifier, 30, true, "show", 0},
        {"on the radio", true, Qt::LeftButton, Qt::NoModifier, 160, true, "show", 0},
        {"paused: no stop rule", false, Qt::LeftButton, Qt::NoModifier, 10, true, "show", 0},
        {"right click: the menu", true, Qt::RightButton, Qt::NoModifier, 10, true, "", 1},
        {"Meta and left: the menu", true, Qt::LeftButton, Qt::MetaModifier, 10, true, "", 1},
    };
    tray.place = QRect(screen().right() - 40, 0, 24, 24);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        tray.popUps = 0;
        onAir();
        // wanted is whether the music plays. When it doesn't, the pill has no stop rule.
        radio->tuner().musicState().setMusicPlaying(c.wanted);
        time.advance(0);
        ASSERT_NE(bar->pillWindow(), nullptr);
        // The adapter must have given the pill its click handler.
        ASSERT_TRUE(bar->pillWindow()->onClick);
        bar->pillWindow()->onClick(c.button, c.modifiers, c.x);
        time.advance(0);
        EXPECT_EQ(radio->tuner().isOn(), c.radioOn);
        // The recorded calls must be exactly the one named, or none.
        EXPECT_EQ(calls, *c.call ? QStringList{S(c.call)} : QStringList());
        EXPECT_EQ(tray.popUps, c.popUps);
    }
}

class PillSnapshotTest : public PillWindowTest {
public:
    // MIVARO_SNAP names the snapshot's file. Its value is kept and put back, so a test's setting
    // doesn't leak out.
    PillSnapshotTest() { previous = qgetenv("MIVARO_SNAP"); }
    ~PillSnapshotTest() override { qputenv("MIVARO_SNAP", previous); }
    QByteArray previous;
    // The temporary folder and everything written into it go when the test ends.
    QTemporaryDir folder;
};

TEST_F(PillSnapshotTest, DrawsThePillOnGreyToTheNamedFileWhileTheRadioIsOn)
{
    const QString path = folder.filePath(S("pill.png"));
    qputenv("MIVARO_SNAP", path.toUtf8());
    bar->snapshotLivePill();
    // With the radio off, no file is written.
    EXPECT_FALSE(QFile::exists(path)) << "the radio is off";

    onAir();
    bar->snapshotLivePill();
    const QImage picture(path);
    ASSERT_FALSE(picture.isNull());
    // The pill's 172 × 24 points drawn at scale 2 give 344 × 48 pixels.
    EXPECT_EQ(picture.size(), QSize(344, 48)) << "172 × 24 points at scale 2";
    // 0.35 × 255 = 89.25, stored as 89 for each channel.
    EXPECT_EQ(picture.pixel(0, 0), qRgb(89, 89, 89)) << "opaque grey 0.35";
    // Pixel (6, 24) is point (3, 12), inside the capsule's left end.
    EXPECT_EQ(picture.pixel(6, 24), qRgb(0, 0, 0)) << "the capsule, fully out from the left end";
    bool white = false;
    // A white pixel within the first 60 pixels (30 points) along the middle row is the stop
    // control, at the end where a click stops the radio.
    for (int x = 0; x < 60 && !white; ++x)
        white = qGray(picture.pixel(x, 24)) > 200;
    EXPECT_TRUE(white) << "the stop control shown";
}

TEST_F(PillSnapshotTest, EmptyFolderOrUnwritablePlacesGetNothing)
{
    onAir();
    const QString workingFolder = QDir::currentPath();
    // The working folder becomes the temporary one, so anything a relative or empty target wrote
    // would show up in it.
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    // A plain file named "file" blocks every path that runs through it as a folder.
    const QString blocked = folder.filePath(S("file"));
    QFile blocker(blocked);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The targets are an empty name, the folder itself with and without a slash, and a path inside
    // a file.
    const QString targets[] = {S(""), folder.path(), folder.path() + S("/"), blocked + S("/pill.png")};
    for (const QString& target : targets) {
        SCOPED_TRACE(target.toStdString());
        qputenv("MIVARO_SNAP", target.toUtf8());
        bar->snapshotLivePill();
        // After each attempt the folder still holds the blocking file alone.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{S("file")});
        // The blocking file was not written to either.
        EXPECT_EQ(QFileInfo(blocked).size(), 0);
    }
    QDir::setCurrent(workingFolder);
}

} // namespace menu_bar_test
