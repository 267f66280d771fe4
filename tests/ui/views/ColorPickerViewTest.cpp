// The colour picker's view, offscreen, for both targets: the mouse on the square,
// the hue bar and the ramp, typing in the fields, Esc and Return. Every QML warning
// fails a test.

#include "PlayerViewFixture.h"

#include "presenters/picker/ColorPickerPresenter.h"
#include "support/TestEnvironment.h"
#include "ui/views/QmlModules.h"

#include <QCoreApplication>
#include <QQuickView>
#include <QTest>
#include <QtMath>

#include <gtest/gtest.h>

namespace color_picker_view_test {

using Stop = PickerModel::Stop;
using Target = PickerModel::Target;

// Shorthand for RGB::fromHex, so the fixture and the cases can write each colour as six hex
// digits.
RGB hex(const char* text)
{
    return RGB::fromHex(text);
}

// Each test gets a fresh TestEnvironment with a known appearance, and open() builds a model,
// presenter and view over it for one target. Members are destroyed in reverse order, so the view
// goes before the presenter and model it shows.
class ColorPickerViewTest : public ::testing::Test {
protected:
    // These starting values are what the tests compare against. The hex field starts at 5B8DEF for
    // Custom and 33CC99 for GlassAccent, the ramp end stop shows FF8800 at 0.75, and Cancel must
    // restore 5B8DEF and Classic.
    ColorPickerViewTest()
    {
        look().setNightSwitch(false);
        look().setDayTheme(ThemeStyle::Classic);
        look().colors().setCustomColor(hex("5B8DEF"));
        look().colors().setCustomRampColor(hex("FF8800"));
        look().colors().setCustomRampStart(0.25);
        look().colors().setCustomRampEnd(0.75);
        look().colors().setCustomRampOn(true);
        look().colors().setGlassAccent(hex("33CC99"));
    }
    ~ColorPickerViewTest() override
    {
        // The view is dropped first, then deferred deletes are delivered, so objects the QML
        // scheduled with deleteLater are gone before the presenter, model and environment are
        // destroyed.
        view.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void TearDown() override
    {
        // Resetting before reading the messages also counts warnings raised while the view is torn
        // down.
        view.reset();
        const QStringList messages = qmlMessages.messages();
        EXPECT_TRUE(messages.isEmpty()) << "QML said:\n" << qPrintable(messages.join(QLatin1Char('\n')));
    }

    Appearance& look() { return environment.appearance(); }

    // Builds a fresh model, presenter and view each call. Loops reset the view before opening
    // again, so no view outlives the presenter it was given.
    void open(Target target)
    {
        model = std::make_unique<PickerModel>(target, look(), [] { return nullptr; });
        // done counts calls of the presenter's finishing callback. The tests expect 1 after Return
        // or Esc outside a field, and 0 after edits and field commits.
        presenter = std::make_unique<ColorPickerPresenter>(*model, [this] { ++done; }, look(), false);
        view = std::make_unique<QQuickView>();
        QmlModules::addImportPath(*view->engine());
        // Set before setSource so the root object already has its picker when it is created.
        view->setInitialProperties({{QStringLiteral("picker"), QVariant::fromValue(presenter.get())}});
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->setSource(QmlModules::view(QStringLiteral("ColorPickerView")));
        ASSERT_EQ(view->status(), QQuickView::Ready);
        QQuickItem* root = view->rootObject();
        // The window takes the root's implicit size rounded up, and SizeRootObjectToView keeps the
        // root at that size, so layout checks see the fitting size.
        view->resize(qCeil(root->implicitWidth()), qCeil(root->implicitHeight()));
        view->show();
        view->requestActivate();
        // Key clicks go to the active window, so the test stops here if activation fails.
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
        // Grabbing renders a frame, so items are laid out before any find() or position lookup.
        view->grabWindow();
    }

    QQuickItem* find(const QString& name) const { return findIn(view->rootObject(), name); }
    // Maps an item-local point to scene coordinates, which QTest takes as window coordinates. A
    // missing item records a failure and yields (0, 0).
    QPoint at(const QString& name, QPointF point) const
    {
        QQuickItem* item = find(name);
        EXPECT_TRUE(item) << qPrintable(name);
        return item ? item->mapToScene(point).toPoint() : QPoint();
    }
    // Presses at the first point, moves through the rest including the last, and releases at the
    // last. A single point is a plain click.
    void drag(const QString& name, QList<QPointF> points)
    {
        QTest::mousePress(view.get(), Qt::LeftButton, {}, at(name, points.first()));
        for (const QPointF& p : points.mid(1))
            QTest::mouseMove(view.get(), at(name, p));
        QTest::mouseRelease(view.get(), Qt::LeftButton, {}, at(name, points.last()));
    }
    // Clicks 30 pt into the field to focus its inner Input, then Ctrl+A and Backspace empty it
    // before the text is typed key by key.
    void type(const QString& field, const QString& text)
    {
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, at(field, QPointF(30, 8)));
        QQuickItem* input = find(field + QStringLiteral("Input"));
        ASSERT_TRUE(input && input->hasActiveFocus()) << qPrintable(field);
        QTest::keyClick(view.get(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(view.get(), Qt::Key_Backspace);
        // QTest types whole texts only into widgets.
        for (QChar c : text)
            QTest::keyClick(view.get(), c.toLatin1());
    }
    // Reads the field's inner Input, which must exist; there is no null check here.
    QString textOf(const QString& field) const { return find(field + QStringLiteral("Input"))->property("text").toString(); }

    TestEnvironment environment;
    QmlMessageCatcher qmlMessages;
    std::unique_ptr<PickerModel> model;
    std::unique_ptr<ColorPickerPresenter> presenter;
    std::unique_ptr<QQuickView> view;
    int done = 0;
};

TEST_F(ColorPickerViewTest, BothTargetsShowTheirRowsAtTheirFittingSize)
{
    const struct {
        Target target;
        const char* title;
        bool ramp;
    } cases[] = {{Target::Custom, "Custom Theme", true}, {Target::GlassAccent, "Glass Accent", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        ASSERT_NO_FATAL_FAILURE(open(c.target));
        EXPECT_EQ(find(QStringLiteral("title"))->property("text").toString(), QString::fromLatin1(c.title));
        // Only Custom shows the ramp editor and the grain slider, and only GlassAccent shows the
        // pink row.
        EXPECT_EQ(find(QStringLiteral("rampEditor")) != nullptr, c.ramp);
        EXPECT_EQ(find(QStringLiteral("noise")) != nullptr, c.ramp);
        EXPECT_EQ(find(QStringLiteral("pink")) != nullptr, !c.ramp);
        // The square and the ramp as wide as the main row, in 12 pt of padding.
        EXPECT_EQ(find(QStringLiteral("square"))->width(), 168);
        EXPECT_NEAR(view->rootObject()->implicitWidth(), 286 + 24, 2);
        // The hex field starts at the colour the constructor gave that target.
        EXPECT_EQ(textOf(QStringLiteral("fieldHex")), c.ramp ? QStringLiteral("5B8DEF") : QStringLiteral("33CC99"));
        // Dropped before the next open() replaces the presenter and model.
        view.reset();
    }
}

TEST_F(ColorPickerViewTest, SquareAndHueBarFollowThePointerAndPinAtTheirEdges)
{
    ASSERT_NO_FATAL_FAILURE(open(Target::GlassAccent));
    // A press alone sets the colour; dragging beyond the square pins s and v.
    QTest::mousePress(view.get(), Qt::LeftButton, {}, at(QStringLiteral("square"), QPointF(42, 126)));
    // On the 168-pt square, x = 42 gives s = 42 / 168 = 0.25, and y = 126 gives v = 1 − 126 / 168
    // = 0.25.
    EXPECT_DOUBLE_EQ(model->s(), 0.25);
    EXPECT_DOUBLE_EQ(model->v(), 0.25);
    QTest::mouseMove(view.get(), at(QStringLiteral("square"), QPointF(400, -100)));
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, at(QStringLiteral("square"), QPointF(400, -100)));
    EXPECT_DOUBLE_EQ(model->s(), 1);
    EXPECT_DOUBLE_EQ(model->v(), 1);
    // The accent follows the drag live, before any OK.
    EXPECT_EQ(look().colors().glassAccent(), model->color());
    drag(QStringLiteral("hue"), {QPointF(12, 84), QPointF(12, 400)});
    // y = 400 is below the bar, so h pins at 0. The next drag, ending at y = −50, pins it at 1.
    EXPECT_DOUBLE_EQ(model->h(), 0);
    drag(QStringLiteral("hue"), {QPointF(12, 42), QPointF(12, -50)});
    EXPECT_DOUBLE_EQ(model->h(), 1);
    // With s = v = 1 and h = 1, the colour is pure red, so the R field reads 255.
    EXPECT_EQ(look().colors().glassAccent().text(), QStringLiteral("FF0000"));
    EXPECT_EQ(textOf(QStringLiteral("fieldR")), QStringLiteral("255"));
    EXPECT_EQ(done, 0);
}

TEST_F(ColorPickerViewTest, ReturnInAFieldCommitsItAndReturnElsewhereIsOK)
{
    ASSERT_NO_FATAL_FAILURE(open(Target::Custom));
    // The cases run in order over one colour, each starting from the previous result. An invalid
    // entry leaves the colour as it was, and the field shows it again after Return.
    const struct {
        const char* field;
        const char* typed;
        const char* colour;
        const char* shown;
    } cases[] = {
        {"fieldHex", " #abc ", "AABBCC", "AABBCC"},
        {"fieldHex", "GGGGGG", "AABBCC", "AABBCC"},
        {"fieldR", "300", "FFBBCC", "255"},
        {"fieldG", "-4", "FF00CC", "0"},
        {"fieldB", "x", "FF00CC", "204"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_NO_FATAL_FAILURE(type(QString::fromLatin1(c.field), QString::fromLatin1(c.typed)));
        QTest::keyClick(view.get(), Qt::Key_Return);
        EXPECT_EQ(look().colors().customColor().text(), QString::fromLatin1(c.colour));
        EXPECT_EQ(textOf(QString::fromLatin1(c.field)), QString::fromLatin1(c.shown));
        EXPECT_EQ(done, 0);
    }
    // Esc in a field is Cancel: everything back.
    QTest::keyClick(view.get(), Qt::Key_Escape);
    // Esc from a focused field ends the picker once, and every field commit above is undone along
    // with the rest.
    EXPECT_EQ(done, 1);
    EXPECT_EQ(look().colors().customColor(), hex("5B8DEF"));
    EXPECT_EQ(look().dayTheme(), ThemeStyle::Classic);
}

TEST_F(ColorPickerViewTest, ReturnIsOKAndEscIsCancel)
{
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(key);
        // Each pass resets the counter, the accent and the theme, since a Return pass commits
        // both.
        done = 0;
        look().colors().setGlassAccent(hex("33CC99"));
        look().setDayTheme(ThemeStyle::Classic);
        ASSERT_NO_FATAL_FAILURE(open(Target::GlassAccent));
        // A click at (10, 10) on the square is enough to change the accent.
        drag(QStringLiteral("square"), {QPointF(10, 10)});
        QTest::keyClick(view.get(), key);
        EXPECT_EQ(done, 1);
        EXPECT_EQ(model->cancelled(), key == Qt::Key_Escape);
        EXPECT_EQ(look().colors().glassAccent() == hex("33CC99"), key == Qt::Key_Escape);
        // OK with a glass accent switches the day theme to Glass. Cancel keeps Classic.
        EXPECT_EQ(look().dayTheme(), key == Qt::Key_Escape ? ThemeStyle::Classic : ThemeStyle::Glass);
        view.reset();
    }
}

TEST_F(ColorPickerViewTest, RampClicksSelectDragsMoveAndOneColourIgnoresThePointer)
{
    ASSERT_NO_FATAL_FAILURE(open(Target::Custom));
    // The hit area starts 6 pt before the ramp: x = 6 + 286 p.
    const double endX = 6 + 286 * 0.75;
    // A click 3 pt right of the end stop still selects it, and the hex field switches to that
    // stop's colour.
    drag(QStringLiteral("rampHit"), {QPointF(endX + 3, 20)});
    EXPECT_EQ(model->stop(), Stop::End);
    EXPECT_EQ(textOf(QStringLiteral("fieldHex")), QStringLiteral("FF8800"));
    EXPECT_DOUBLE_EQ(look().colors().customRampEnd(), 0.75);  // a click moves nothing
    EXPECT_EQ(find(QStringLiteral("position"))->property("text").toString(), QStringLiteral("Pos 0.75"));
    // Pressing on the stop and then moving up and far to the right carries it past the ramp's end,
    // where it pins at 1.
    drag(QStringLiteral("rampHit"), {QPointF(endX, 20), QPointF(endX, 2), QPointF(400, 2)});
    EXPECT_DOUBLE_EQ(look().colors().customRampEnd(), 1);  // pinned at the right end
    EXPECT_EQ(find(QStringLiteral("position"))->property("text").toString(), QStringLiteral("Pos 1.00"));
    // Remove, then the ramp ignores the pointer.
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, at(QStringLiteral("removeColor"), QPointF(5, 8)));
    EXPECT_FALSE(look().colors().customRampOn());
    EXPECT_EQ(look().colors().customColor().text(), QStringLiteral("5B8DEF"));
    EXPECT_EQ(find(QStringLiteral("position"))->property("text").toString(), QStringLiteral("One color"));
    // x = 6 is position 0. Once the ramp is off, even this drag leaves the start stop where it
    // was.
    drag(QStringLiteral("rampHit"), {QPointF(6, 20), QPointF(200, 20)});
    EXPECT_DOUBLE_EQ(look().colors().customRampStart(), 0.25);
    // Add again: the end stop is selected.
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, at(QStringLiteral("addColor"), QPointF(5, 8)));
    EXPECT_TRUE(look().colors().customRampOn());
    EXPECT_EQ(model->stop(), Stop::End);
    // The grain follows its slider.
    drag(QStringLiteral("noise"), {QPointF(29, 6)});
    EXPECT_NEAR(look().colors().customNoise(), 0.5, 0.02);
}

} // namespace color_picker_view_test
