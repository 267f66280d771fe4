// Names from the library (stations, songs, artists, playlists, dials) shown as
// written in every view that shows them, never as markup: the player, full screen
// with its corner widgets, the settings pages and the alarm's picker, the status
// menus, the dial menu and the tray's tooltip. A name that would load an image as
// rich text asks a local listener for nothing.

#include "FullScreenViewFixture.h"
#include "../../presenters/settings/FakeLoginItem.h"
#include "../tray/FakeTray.h"
#include "support/TrayFixture.h"

#include "presenters/fullscreen/widgets/CornerWidgets.h"
#include "presenters/settings/SettingsModel.h"
#include "presenters/settings/SettingsPageSwitch.h"
#include "presenters/settings/SettingsScene.h"
#include "radio/Dial.h"
#include "radio/Lineup.h"
#include "radio/MusicCatalog.h"
#include "radio/Radio.h"
#include "radio/StationList.h"
#include "radio/Tuner.h"
#include "stats/StatsFile.h"
#include "support/LocalHttpServer.h"
#include "ui/menus/DialMenu.h"
#include "ui/views/ViewIncubation.h"
#include "ui/tray/TrayMenus.h"
#include "ui/windows/SettingsWindow.h"

#include <QLabel>
#include <QMenu>
#include <QQmlComponent>
#include <QQuickWidget>
#include <QTextDocument>
#include <QTimeZone>
#include <QWidgetAction>

#include <algorithm>
#include <functional>
#include <utility>

#include <gtest/gtest.h>

namespace outside_names_view_test {

QString S(const char* text)
{
    return QString::fromUtf8(text);
}

// A text as a view shows it: an item's text and whether it is plain.
struct ShownText {
    QString where;
    QString text;
    bool plain = false;
};

// Every text item under root, seen or not: Text and TextEdit with their format,
// TextInput (always plain).
void collectTexts(QQuickItem* item, QList<ShownText>& texts)
{
    if (!item)
        return;
    const bool input = item->inherits("QQuickTextInput");
    if (input || item->inherits("QQuickText") || item->inherits("QQuickTextEdit")) {
        // Where it is: its type and its parents' up to three.
        QString where = QString::fromLatin1(item->metaObject()->className()) + u' ' + item->objectName();
        int up = 0;
        for (const QQuickItem* parent = item->parentItem(); parent && up < 3; parent = parent->parentItem(), ++up)
            where += S(" in ") + QString::fromLatin1(parent->metaObject()->className()) + u' ' + parent->objectName();
        texts.append({where,
                      item->property("text").toString(),
                      input || item->property("textFormat").toInt() == int(Qt::PlainText)});
    }
    for (QQuickItem* child : item->childItems())
        collectTexts(child, texts);
}

class OutsideNamesViewTest : public FullScreenViewFixture {
protected:
    OutsideNamesViewTest() { EXPECT_TRUE(server.start()); }
    ~OutsideNamesViewTest() override
    {
        settingsWindow.reset();
        settingsStats.reset();
    }
    // The name given to everything the library and the listening record name.
    void nameEverything(const QString& name, int row)
    {
        radio->lineup().changeStation(1, [&](Station& station) {
            station.name = name;
            for (QString& track : station.trackNames)
                track = name;
        });
        radio->lineup().setFocused(1);
        radio->stationList().library().setAllPlaylists({PlaylistInfo{S("F00000000000000A"), name, 3}});
        QList<Dial> dials = radio->stationList().dials();
        if (!dials.isEmpty()) {
            dials.first().name = name;
            radio->stationList().setDials(dials);
        }
        tuneNow(1);
        radio->tuner().musicState().setLiveTitle(name);
        radio->tuner().musicState().setLiveArtist(name);
        radio->tuner().musicState().setMusicPlaying(true);
        time.advance(1);
        const QString folder = environment.dataHome() + S("/Stats-%1").arg(row);
        StatsFile::append(folder, {playlistID(1), name, name, name, time.now() - 3600, 3600}, QTimeZone::systemTimeZone());
        settingsStats = std::make_unique<ListeningStats>(*radio, folder);
        settings.setWidgets({{FullScreenCorner::TopLeading, FullScreenWidget::PlayingOn},
                             {FullScreenCorner::TopTrailing, FullScreenWidget::UpNext},
                             {FullScreenCorner::BottomLeading, FullScreenWidget::Alarm},
                             {FullScreenCorner::BottomTrailing, FullScreenWidget::Stats}});
        settle();
    }

    // Every text of the view that shows the name is plain; some text is handed the
    // name as it is; no text that is not plain reads as markup.
    static void expectShownAsWritten(const char* view, QQuickItem* root, const QString& name)
    {
        QList<ShownText> texts;
        collectTexts(root, texts);
        const QString start = name.left(12);
        int showing = 0;
        bool whole = false;
        for (const ShownText& shown : texts) {
            if (!shown.plain) {
                EXPECT_FALSE(Qt::mightBeRichText(shown.text) || shown.text.contains(u'&'))
                    << view << ": " << shown.where.toStdString() << " reads markup: " << shown.text.left(80).toStdString();
            }
            if (!shown.text.contains(start))
                continue;
            ++showing;
            // The listening record's lists hold a name's first few hundred characters.
            const QString uncut = shown.text.endsWith(u'…') ? shown.text.chopped(1) : shown.text;
            whole = whole || shown.text.contains(name) || (uncut.size() >= 200 && name.startsWith(uncut));
            EXPECT_TRUE(shown.plain) << view << ": " << shown.where.toStdString() << " is not plain";
        }
        EXPECT_GT(showing, 0) << view << " shows no text with the name";
        EXPECT_TRUE(whole) << view << " is handed no text with the name as it is";
    }
    // Waits, at most ten seconds, for a text of the view to show the name and the
    // view to be made: a slice of its making that changes none of its texts (an item
    // still being made has its text before its format, and draws nothing yet).
    bool waitForName(QQuickItem* root, const QString& name)
    {
        QStringList last;
        return QTest::qWaitFor(
            [&] {
                // Work on the threads comes back; a page below its top comes a slice at a time.
                time.advance(ViewIncubation::pauseSeconds);
                QList<ShownText> texts;
                collectTexts(root, texts);
                QStringList now;
                for (const ShownText& shown : texts)
                    now << shown.where + u'\n' + shown.text + (shown.plain ? S(" plain") : S(""));
                const bool made = now == std::exchange(last, now);
                return made && std::any_of(texts.begin(), texts.end(), [&](const ShownText& shown) {
                    return shown.text.contains(name.left(12));
                });
            },
            10000);
    }

    void checkSettingsPages(const QString& name)
    {
        if (!settingsWindow) {
            settingsWindow = std::make_unique<SettingsWindow>(*radio, playerWindow, model, SettingsActions(),
                                                              environment.defaults(), *sleepAlarm, *settingsStats, nullptr);
        }
        const struct {
            const char* name;
            SettingsPage page;
        } pages[] = {{"Stations", SettingsPage::Stations}, {"Dials", SettingsPage::Dials},
                     {"Sleep & Alarm", SettingsPage::Sleep}, {"Stats", SettingsPage::Stats}};
        for (const auto& page : pages) {
            model.setPage(page.page);
            settingsWindow->showInFront();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(settingsWindow.get()));
            // The page is made on the clock's slices, its file read on the engine's thread.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    time.advance(ViewIncubation::pauseSeconds);
                    return settingsWindow->scene().pages()->settled();
                },
                20000))
                << page.name << " is made within 20 s";
            QQuickItem* root = settingsWindow->view()->quickWindow()->contentItem();
            if (page.page == SettingsPage::Sleep) {
                // The alarm's station picker, its list open.
                QQuickItem* picker = nullptr;
                ASSERT_TRUE(QTest::qWaitFor([&] { return (picker = findIn(root, S("alarmStation"))) != nullptr; }, 10000))
                    << "the alarm's picker within 10 s";
                auto* popup = picker->property("popup").value<QObject*>();
                ASSERT_NE(popup, nullptr);
                QMetaObject::invokeMethod(popup, "open");
            }
            if (!waitForName(root, name)) {
                QList<ShownText> texts;
                collectTexts(root, texts);
                QStringList all;
                for (const ShownText& t : texts)
                    all << t.text.left(40);
                FAIL() << page.name << " shows the name within 10 s; it shows " << all.join(S(" | ")).toStdString();
            }
            settingsWindow->view()->grabFramebuffer();
            expectShownAsWritten(page.name, root, name);
        }
    }

    void checkMenus(const QString& name)
    {
        FakeTray tray;
        QStringList calls;
        bool panelShown = false;
        TrayMenus bar(*radio, *sleepAlarm, environment.appearance(), tray, recordedTrayActions(calls, panelShown));
        settle();
        // The tooltip is rich text in which every character shows as written.
        QTextDocument tip;
        tip.setHtml(tray.toolTip);
        EXPECT_TRUE(Qt::mightBeRichText(tray.toolTip));
        EXPECT_TRUE(tip.toPlainText().contains(name)) << tip.toPlainText().left(80).toStdString();

        const std::unique_ptr<QMenu> dialMenu(makeDialMenu(*radio, [](std::optional<SettingsPage>) {}));
        const struct {
            const char* name;
            QMenu* menu;
        } menus[] = {{"the tray's menu", &bar.statusMenu(false, false)},
                     {"the player's menu", &bar.statusMenu(true, false)},
                     {"the taskbar's menu", &bar.statusMenu(false, true)},
                     {"the dial menu", dialMenu.get()}};
        for (const auto& menu : menus) {
            Q_EMIT menu.menu->aboutToShow();
            int showing = 0;
            std::function<void(const QMenu&)> check = [&](const QMenu& shown) {
                for (const QAction* action : shown.actions()) {
                    // A menu's "&" marks a key: a name's is doubled, the rest as written.
                    const QString title = QString(action->text().section(u'\t', 0, 0)).replace(S("&&"), S("&"));
                    if (title.contains(name.left(12))) {
                        ++showing;
                        // Whole, or cut to the menu's width.
                        EXPECT_TRUE(title.contains(name) || (title.contains(u'…') && name.startsWith(title.section(u'…', 0, 0))))
                            << menu.name << ": " << title.left(80).toStdString();
                        EXPECT_EQ(action->text().section(u'\t', 0, 0).count(u'&'), 2 * title.count(u'&')) << menu.name;
                    }
                    if (const auto* line = qobject_cast<const QWidgetAction*>(action); line && line->defaultWidget()) {
                        for (const QLabel* label : line->defaultWidget()->findChildren<QLabel*>()) {
                            if (label->text().contains(name.left(12))) {
                                ++showing;
                                EXPECT_EQ(label->textFormat(), Qt::PlainText) << menu.name;
                            }
                        }
                    }
                    if (action->menu())
                        check(*action->menu());
                }
            };
            check(*menu.menu);
            EXPECT_GT(showing, 0) << menu.name << " shows the name";
        }
    }

    LocalHttpServer server;
    FakeLoginItem login;
    SettingsModel model{login, environment.defaults(), [] { return true; }};
    std::unique_ptr<ListeningStats> settingsStats;
    std::unique_ptr<SettingsWindow> settingsWindow;
};

TEST_F(OutsideNamesViewTest, EveryViewShowsANameAsWrittenAndLoadsNothingItNames)
{
    const QString leak = server.url(S("/leak.png")).toString();
    const struct {
        const char* what;
        QString name;
    } names[] = {
        {"bold markup", S("Rock & Roll <b>Radio</b>")},
        {"an entity", S("Tom &amp; Jerry")},
        {"a remote image", S("Night <img src=\"%1\"> Drive").arg(leak)},
        {"a link", S("Click <a href=\"%1\">here</a> FM").arg(leak)},
        {"10,000 characters", S("Long ") + QString(9995, u'w')},
    };
    for (int row = 0; row < int(std::size(names)); ++row) {
        const QString& name = names[row].name;
        SCOPED_TRACE(names[row].what);
        nameEverything(name, row);

        showPlayer();
        render();
        expectShownAsWritten("the player", view->contentItem(), name);
        closePlayer();

        loadFullScreenView(QSize(1440, 900));
        ASSERT_TRUE(waitForName(view->contentItem(), name));
        render();
        expectShownAsWritten("full screen", view->contentItem(), name);
        closePlayer();

        ASSERT_NO_FATAL_FAILURE(checkSettingsPages(name));
        settingsWindow.reset();
        checkMenus(name);
    }

    // A text that loads the same kind of image, after every view: once its request
    // has arrived, any the views made would have too.
    QQuickView control;
    QQmlComponent component(control.engine());
    component.setData("import QtQuick\nText { textFormat: Text.RichText }", QUrl());
    std::unique_ptr<QObject> text(component.createWithInitialProperties(
        {{S("text"), S("<img src=\"%1\">").arg(server.url(S("/control.png")).toString())}}));
    ASSERT_NE(text, nullptr);
    qobject_cast<QQuickItem*>(text.get())->setParentItem(control.contentItem());
    control.show();
    const auto asked = [&](const QString& path) {
        const QList<LocalHttpServer::Request> requests = server.requests();
        return std::any_of(requests.begin(), requests.end(), [&](const auto& r) { return r.url.path() == path; });
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked(S("/control.png")); }, 10000))
        << "the control's image was not asked for within 10 s";
    EXPECT_FALSE(asked(S("/leak.png"))) << "a view loaded an image a name gave";
}

} // namespace outside_names_view_test
