// The speaker menu: its items for each answer of Music, the Alt alternates,
// and choices that reach Music through the radio.

#include "ui/menus/SpeakerMenu.h"

#include "look/SystemSymbols.h"
#include "support/SpeakerFixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QWidgetAction>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace speaker_menu_test {

QString S(const char* text)
{
    return QString::fromUtf8(text);
}

// What a test sees of one menu entry.
struct Entry {
    QString text;
    bool separator = false;
    bool enabled = true;
    bool checked = false;
    // visible is compared too, so the lists show Alt swapping the items.
    bool visible = true;
    // The defaulted == compares all five fields.
    bool operator==(const Entry&) const = default;
};

// gtest calls this to print Entry values in failure messages.
void PrintTo(const Entry& e, std::ostream* out)
{
    *out << (e.separator ? "--" : "") << '"' << e.text.toStdString() << '"' << (e.enabled ? "" : " disabled")
         << (e.checked ? " checked" : "") << (e.visible ? "" : " hidden");
}

// A section header is a separator with text, enabled and visible.
Entry section(const char* text) { return {S(text), true, true, false, true}; }
// A plain separator has empty text.
Entry separator() { return {QString(), true, true, false, true}; }
// A note is a disabled, unchecked line that is not a separator.
Entry note(const char* text) { return {S(text), false, false, false, true}; }
// enabled and visible default to true; the Alt tests pass them to describe each swapped pair.
Entry item(const char* text, bool checked, bool enabled = true, bool visible = true)
{
    return {S(text), false, enabled, checked, visible};
}
// The footnote's action has no title of its own; its label shows the text.
Entry footnote() { return {QString(), false, false, false, true}; }

// Reads every action in menu order, hidden ones included.
QList<Entry> entries(const QMenu& menu)
{
    QList<Entry> out;
    for (const QAction* a : menu.actions())
        out << Entry{a->text(), a->isSeparator(), a->isEnabled(), a->isChecked(), a->isVisible()};
    return out;
}

// Renders at 32×32 in one pixel format so that two icons can be compared pixel for pixel.
QImage iconImage(const QIcon& icon)
{
    return icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// True once any pixel is not fully transparent.
bool hasInk(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
        }
    }
    return false;
}

// Sends the Alt event straight to the menu: the press carries the Alt modifier and the release
// carries none.
void pressAlt(QMenu& menu, bool down)
{
    QKeyEvent event(down ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_Alt,
                    down ? Qt::AltModifier : Qt::NoModifier);
    QCoreApplication::sendEvent(&menu, &event);
}

// As the cases below use them, the third field marks a device as selected: Computer and Den are,
// Kitchen is not.
const AirPlayDevice computer{S("Computer"), S("computer"), true};
const AirPlayDevice kitchen{S("Kitchen"), S("HomePod"), false};
const AirPlayDevice den{S("Den"), S("TV"), true};

class SpeakerMenuTest : public SpeakerFixture {
protected:
    SpeakerMenuTest() { makeRadio(); }

    // Builds from the given list directly; nullopt is the case where no answer came.
    std::unique_ptr<QMenu> menuFor(const Speakers::SpeakerList& devices)
    {
        return std::unique_ptr<QMenu>(makeSpeakerMenu(radio->speakers(), devices));
    }

    // Music with the computer (selected) and Kitchen; the radio's fresh list.
    QList<AirPlayDevice> computerAndKitchen()
    {
        radioWith({{S("Computer"), S("computer"), true, true, true}, {S("Kitchen"), S("HomePod"), true, true, false}});
        // An empty list when refresh gives nothing.
        return refresh().value_or(QList<AirPlayDevice>());
    }
};

TEST_F(SpeakerMenuTest, NoAnswerAndNoSpeakersShowOneNoteOnly)
{
    // Either case gives the section header and one disabled note, with no footnote.
    EXPECT_EQ(entries(*menuFor(std::nullopt)), (QList<Entry>{section("Play On"), note("Music didn't answer")}));
    EXPECT_EQ(entries(*menuFor(QList<AirPlayDevice>())), (QList<Entry>{section("Play On"), note("No speakers found")}));
}

TEST_F(SpeakerMenuTest, EachDeviceHasItsItemAndAnAlternateForAlt)
{
    struct Row {
        const char* plain;
        const char* alternate;
        bool checked;
        bool alternateEnabled;
    };
    struct Case {
        const char* what;
        QList<AirPlayDevice> devices;
        QList<Row> rows;
    };
    // The alternate stops a selected device and adds an unselected one; when only one device is
    // selected, its stop is disabled.
    const Case cases[] = {
        {"the computer alone: its alternate cannot switch it off",
         {computer},
         {{"Computer", "Stop Playing on Computer", true, false}}},
        {"computer and an unselected HomePod",
         {computer, kitchen},
         {{"Computer", "Stop Playing on Computer", true, false}, {"Kitchen", "Also Play on Kitchen", false, true}}},
        {"two selected: either can be taken out",
         {computer, kitchen, den},
         {{"Computer", "Stop Playing on Computer", true, true},
          {"Kitchen", "Also Play on Kitchen", false, true},
          {"Den", "Stop Playing on Den", true, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto menu = menuFor(c.devices);
        // A hidden action reads as disabled (Qt's rule), so each state is seen while it shows.
        for (const bool alt : {false, true}) {
            SCOPED_TRACE(alt ? "Alt held" : "Alt up");
            // Both passes share one menu, so the pass with Alt up sends a release.
            pressAlt(*menu, alt);
            QList<Entry> expected{section("Play On")};
            for (const Row& row : c.rows) {
                // With Alt up, the plain items are shown and enabled and the alternates hidden;
                // with Alt held it is the reverse, and an alternate is enabled only where its row
                // allows. Both items of a pair share the device's check state.
                expected << item(row.plain, row.checked, !alt, !alt)
                         << item(row.alternate, row.checked, alt && row.alternateEnabled, alt);
            }
            // Every list of devices ends with a separator and the footnote.
            expected << separator() << footnote();
            EXPECT_EQ(entries(*menu), expected);
        }

        // Both items of a device show the device's symbol.
        for (qsizetype i = 0; i < c.devices.size(); ++i) {
            const AirPlayDevice& d = c.devices[i];
            const QImage symbol = iconImage(systemSymbol(Speakers::symbol(d.name, d.kind)));
            // Device i's pair sits at 1 + 2i and 2 + 2i, after the header; for example Kitchen,
            // with i = 1, sits at 3 and 4.
            for (const QAction* a : {menu->actions().at(1 + 2 * i), menu->actions().at(2 + 2 * i)})
                EXPECT_EQ(iconImage(a->icon()), symbol) << a->text().toStdString();
        }
    }
}

TEST_F(SpeakerMenuTest, FootnoteIsASmallDimLabel)
{
    const auto menu = menuFor(QList<AirPlayDevice>{computer});
    // The footnote is the last action, a QWidgetAction that carries a QLabel.
    const auto* footnote = qobject_cast<QWidgetAction*>(menu->actions().last());
    ASSERT_NE(footnote, nullptr);
    const auto* label = qobject_cast<QLabel*>(footnote->defaultWidget());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), S("Hold Alt to play in several rooms"));
    EXPECT_EQ(label->font().pointSizeF(), 11.0);
    const QColor text = label->palette().color(QPalette::Active, QPalette::WindowText);
    // Only a difference is checked, not any particular colour.
    EXPECT_NE(text, menu->palette().color(QPalette::Active, QPalette::WindowText)) << "a secondary colour";
}

TEST_F(SpeakerMenuTest, SymbolsAreDrawnAndTellTheKindsApart)
{
    const QStringList names = systemSymbolNames();
    // Every kind, the empty one included, maps to a known symbol name.
    for (const char* kind : {"computer", "HomePod", "Apple TV", "TV", "Bluetooth device", ""})
        EXPECT_TRUE(names.contains(Speakers::symbol(S("MacBook"), S(kind)))) << kind;
    EXPECT_TRUE(names.contains(Speakers::symbol(S("Studio"), S("computer"))));

    QList<QImage> drawn;
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QImage image = iconImage(systemSymbol(name));
        EXPECT_TRUE(hasInk(image));
        // Each image must differ from every image drawn before it.
        EXPECT_FALSE(drawn.contains(image)) << "looks like another symbol";
        drawn << image;
        // Drawn in the colour asked for.
        const QImage red = systemSymbolImage(name, QSize(24, 24), Qt::red);
        ASSERT_FALSE(red.isNull());
        EXPECT_TRUE(hasInk(red));
    }
    EXPECT_TRUE(systemSymbol(S("nosuchsymbol")).isNull());
    // A device kind is not itself a symbol name.
    EXPECT_FALSE(hasSystemSymbol(S("HomePod")));
}

TEST_F(SpeakerMenuTest, AltShowsTheAlternatesInPlaceOfTheItems)
{
    const auto menu = menuFor(QList<AirPlayDevice>{computer, kitchen});
    // Keeps only visible actions with text, so the separator and the footnote's untitled action
    // drop out.
    const auto visibleTexts = [&menu] {
        QStringList texts;
        for (const QAction* a : menu->actions()) {
            if (a->isVisible() && !a->text().isEmpty())
                texts << a->text();
        }
        return texts;
    };
    ASSERT_EQ(visibleTexts(), (QStringList{S("Play On"), S("Computer"), S("Kitchen")}));

    pressAlt(*menu, true);
    EXPECT_EQ(visibleTexts(), (QStringList{S("Play On"), S("Stop Playing on Computer"), S("Also Play on Kitchen")}));
    pressAlt(*menu, false);
    EXPECT_EQ(visibleTexts(), (QStringList{S("Play On"), S("Computer"), S("Kitchen")}));
}

TEST_F(SpeakerMenuTest, ChoicesReachMusic)
{
    const auto findAction = [](const QMenu& menu, const char* text) -> QAction* {
        for (QAction* a : menu.actions()) {
            if (a->text() == S(text))
                return a;
        }
        ADD_FAILURE() << "no item " << text;
        return nullptr;
    };

    // Kitchen's item plays there alone; the button shows it at once.
    auto menu = menuFor(computerAndKitchen());
    findAction(*menu, "Kitchen")->trigger();
    EXPECT_TRUE(radio->speakers().airPlayOn());
    // settle lets the answer arrive before playingTo is read.
    settle();
    EXPECT_EQ(playingTo(), QStringList{S("Kitchen")});

    // Kitchen's alternate adds it after the computer.
    menu = menuFor(computerAndKitchen());
    pressAlt(*menu, true);
    findAction(*menu, "Also Play on Kitchen")->trigger();
    settle();
    // sets() records each list that was sent; the last one holds both devices, the computer first.
    EXPECT_EQ(sets().last(), (QStringList{S("Computer"), S("Kitchen")}));
    EXPECT_EQ(playingTo(), (QStringList{S("Computer"), S("Kitchen")}));

    // Taking the second-last out leaves one, whose alternate then is disabled.
    menu = menuFor(refresh());
    pressAlt(*menu, true);
    findAction(*menu, "Stop Playing on Kitchen")->trigger();
    settle();
    EXPECT_EQ(playingTo(), QStringList{S("Computer")});
    menu = menuFor(refresh());
    pressAlt(*menu, true);
    EXPECT_FALSE(findAction(*menu, "Stop Playing on Computer")->isEnabled());

    // A menu that outlives its radio does nothing.
    const int setsBefore = int(sets().size());
    radio.reset();
    // Alt is released so that the plain Kitchen item is the visible, enabled one.
    pressAlt(*menu, false);
    findAction(*menu, "Kitchen")->trigger();
    settle();
    EXPECT_EQ(sets().size(), setsBefore);
}

TEST_F(SpeakerMenuTest, PopUpShowsAFreshMenuThatGoesWhenClosed)
{
    // Only the top-level QMenus that are visible.
    const auto openMenus = [] {
        QList<QMenu*> menus;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible())
                menus << m;
        }
        return menus;
    };
    computerAndKitchen();
    // Kitchen is made unavailable after the list was fetched, so the popup's list must come from a
    // new query.
    music().setAirPlayDeviceAvailable(S("Kitchen"), false);

    // Asks for the devices first and shows the menu only once settle delivers the answer.
    popUpSpeakerMenu(radio->speakers(), QPoint(40, 40));
    EXPECT_TRUE(openMenus().isEmpty()) << "only once Music answered";
    settle();
    ASSERT_EQ(openMenus().size(), 1);
    QPointer<QMenu> menu = openMenus().front();
    EXPECT_EQ(menu->actions().at(1)->text(), S("Computer")) << "the list Music gave now";
    EXPECT_FALSE(radio->speakers().hasSpeakers());
    // No item is highlighted when the menu opens.
    EXPECT_EQ(menu->activeAction(), nullptr);

    // A bare Alt, which closes menus in this style, only switches the items here.
    pressAlt(*menu, true);
    EXPECT_TRUE(menu->isVisible());
    // Action 2, the first alternate, is shown while Alt is down.
    EXPECT_TRUE(menu->actions().at(2)->isVisible());
    pressAlt(*menu, false);

    menu->close();
    // Deleting the closed menu is deferred; flushing DeferredDelete lets the QPointer see that it
    // is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(menu.isNull());

    // A radio gone before Music answers shows nothing.
    popUpSpeakerMenu(radio->speakers(), QPoint(40, 40));
    // The radio goes between the request and the answer.
    radio.reset();
    settle();
    EXPECT_TRUE(openMenus().isEmpty());
}

} // namespace speaker_menu_test
