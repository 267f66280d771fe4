// A soft shadow drawn by the renderer from its made picture shows the pixels a
// painter drawing that picture over the item's rectangle shows, and a shadow made
// again (another colour, another size) is what the next frame shows; made ahead with
// its blur on a worker, it is that same picture, or none if it changed meanwhile.

#include "ui/views/QmlModules.h"
#include "ui/views/SoftShadowItem.h"

#include <QCoreApplication>
#include <QFile>
#include <QPainter>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

namespace soft_shadow_item_test {

constexpr QRgb backdrop = 0xff204060;

// The largest difference of one channel between two pictures of one size.
int largestDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

class SoftShadowItemTest : public ::testing::Test {
protected:
    // A window of `size` over the backdrop colour holding one shadow described by `shadow`.
    SoftShadowItem* show(const QSize size, const QByteArray& shadow)
    {
        // A file of its own each time: the engine keeps what it loaded by address.
        QFile file(folder.filePath(QStringLiteral("Shadowed%1.qml").arg(++shown)));
        if (!file.open(QIODevice::WriteOnly))
            return nullptr;
        file.write("import QtQuick\nimport Mivaro\nRectangle { color: \"#204060\"\n SoftShadow { " + shadow + " }\n}\n");
        file.close();
        QmlModules::addImportPath(*view.engine());
        view.setSource(QUrl::fromLocalFile(file.fileName()));
        if (view.status() != QQuickView::Ready) {
            ADD_FAILURE() << view.errors().value(0).toString().toStdString();
            return nullptr;
        }
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(size);
        view.show();
        if (!QTest::qWaitForWindowExposed(&view))
            return nullptr;
        return view.rootObject()->findChild<SoftShadowItem*>();
    }

    QImage drawn() { return view.grabWindow().convertToFormat(QImage::Format_ARGB32_Premultiplied); }

    // The shadow's made picture drawn by a painter over its rectangle.
    QImage painted(const SoftShadowItem& shadow)
    {
        const double ratio = view.effectiveDevicePixelRatio();
        QImage expected(view.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        expected.setDevicePixelRatio(ratio);
        expected.fill(backdrop);
        QPainter painter(&expected);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(shadow.position(), shadow.size()), shadow.shadow());
        painter.end();
        return expected;
    }

    QTemporaryDir folder;
    QQuickView view;
    int shown = 0;
};

TEST_F(SoftShadowItemTest, DrawsItsMadePictureOverItsRectangle)
{
    struct Case {
        const char* name;
        QByteArray shadow;
        // Whole points draw the picture one to one; a fractional rectangle is drawn
        // in one step rather than two, which may move a channel by a step or two.
        int tolerance;
    };
    const Case cases[] = {
        {"rounded shape on whole points", "x: 20; y: 10; width: 120; height: 80; blur: 8; radius: 12; color: \"#66000000\"", 0},
        {"circle at fractional points", "x: 30.4; y: 12.6; width: 90.5; height: 90.5; blur: 10; radius: 35.25; color: \"#80000000\"", 3},
        {"line of text", "x: 8; y: 40; width: 170; height: 44; blur: 4; text: \"Jazz\"; font.pixelSize: 24; color: \"#cc000000\"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoftShadowItem* shadow = show(QSize(200, 120), c.shadow);
        ASSERT_NE(shadow, nullptr);
        const QImage frame = drawn();
        ASSERT_FALSE(shadow->shadow().isNull());
        const QImage expected = painted(*shadow);
        ASSERT_EQ(frame.size(), expected.size());
        EXPECT_LE(largestDifference(frame, expected), c.tolerance);
        // There is a shadow to see.
        QImage bare(expected.size(), QImage::Format_ARGB32_Premultiplied);
        bare.fill(backdrop);
        EXPECT_GT(largestDifference(expected, bare), 20);
    }
}

TEST_F(SoftShadowItemTest, AShadowMadeAgainIsWhatTheNextFrameShows)
{
    SoftShadowItem* shadow = show(QSize(160, 120), "x: 10; y: 10; width: 100; height: 80; blur: 6; radius: 8; color: \"#99000000\"");
    ASSERT_NE(shadow, nullptr);
    drawn();
    const qint64 first = shadow->shadow().cacheKey();

    shadow->setColor(QColor(255, 0, 0, 200));
    shadow->setWidth(130);
    const QImage frame = drawn();
    EXPECT_NE(shadow->shadow().cacheKey(), first);
    EXPECT_EQ(largestDifference(frame, painted(*shadow)), 0);
    EXPECT_GT(qRed(frame.pixel(QPoint(75, 50) * view.effectiveDevicePixelRatio())), 150) << "red now";
    EXPECT_GT(qRed(frame.pixel(QPoint(115, 50) * view.effectiveDevicePixelRatio())), 120) << "and wider";

    shadow->setText(QString());
    shadow->setWidth(0);
    EXPECT_EQ(largestDifference(drawn(), painted(*shadow)), 0) << "an empty shadow draws nothing";
}

} // namespace soft_shadow_item_test

namespace soft_shadow_item_test {

// Made ahead with its blur on a worker: the picture make() draws, or nothing that a
// change meanwhile made stale; then() runs once in every case, the item gone or not.
TEST(SoftShadowMadeAheadTest, TheBlurOnAWorkerGivesMakesPictureUnlessTheShadowChangedMeanwhile)
{
    enum class Then { Made, Dropped, KeptTheOneMadeMeanwhile, ItemGone };
    const struct {
        const char* name;
        double blur;
        const char* text;
        std::function<void(std::unique_ptr<SoftShadowItem>&)> meanwhile;
        Then outcome;
    } cases[] = {
        {"a rounded shape", 10, "", nullptr, Then::Made},
        {"a line of text", 6, "Jazz FM", nullptr, Then::Made},
        {"no blur, made at once", 0, "", nullptr, Then::Made},
        {"its colour changed meanwhile", 10, "", [](auto& item) { item->setColor(Qt::red); }, Then::Dropped},
        {"its size changed meanwhile", 10, "Jazz FM", [](auto& item) { item->setWidth(90); }, Then::Dropped},
        {"made by a frame meanwhile", 10, "", [](auto& item) { item->makeAhead(); }, Then::KeptTheOneMadeMeanwhile},
        {"gone meanwhile", 10, "", [](auto& item) { item.reset(); }, Then::ItemGone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto item = std::make_unique<SoftShadowItem>();
        item->setSize(QSizeF(160, 72));
        item->setColor(QColor(0, 0, 0, 160));
        item->setRadius(12);
        item->setBlur(c.blur);
        item->setText(QString::fromUtf8(c.text));
        QFont font;
        font.setPixelSize(30);
        item->setFont(font);
        const QImage expected = SoftShadowItem::make(item->size(), 1.0, item->color(), item->blur(), item->radius(),
                                                     item->text(), item->font());
        ASSERT_FALSE(expected.isNull());

        int thens = 0;
        item->makeAhead([&thens] { ++thens; });
        qint64 madeMeanwhile = 0;
        if (c.meanwhile) {
            c.meanwhile(item);
            if (item)
                madeMeanwhile = item->shadow().cacheKey();
        }
        // A generous limit: the worker's blur is waited for, not timed.
        ASSERT_TRUE(QTest::qWaitFor([&thens] { return thens > 0; }, 60000));
        QCoreApplication::processEvents();
        EXPECT_EQ(thens, 1);
        switch (c.outcome) {
        case Then::Made:
            EXPECT_EQ(item->shadow(), expected);
            break;
        case Then::Dropped:
            EXPECT_TRUE(item->shadow().isNull()) << "made again from what it draws now, at its next frame";
            break;
        case Then::KeptTheOneMadeMeanwhile:
            EXPECT_EQ(item->shadow().cacheKey(), madeMeanwhile);
            EXPECT_EQ(item->shadow(), expected);
            break;
        case Then::ItemGone:
            EXPECT_EQ(item, nullptr);
            break;
        }
    }
}

} // namespace soft_shadow_item_test
