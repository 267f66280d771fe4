// A line of text drawn once into a picture: laid out as a Text of the same font is
// (so swapping one for the other moves nothing), as plain text, and drawn whole.

#include "ui/views/QmlModules.h"
#include "ui/views/TextPictureItem.h"

#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtMath>

#include <gtest/gtest.h>

#include <memory>

namespace text_picture_test {

TEST(TextPictureTest, SitsAsATextOfTheSameFontAndDrawsAllOfIt)
{
    struct Case {
        const char* text;
        double size;
        double tracking;  // negative, as the corner widgets' large figures
    };
    const Case cases[] = {
        {"12:45 PM", 96, -3.2}, {"1,234", 60, -1.8}, {"06:45", 60, 0}, {"<b>Blue</b> &amp; Green", 40, -1}, {"", 96, -3.2},
    };
    QQmlEngine engine;
    QmlModules::addImportPath(engine);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QQmlComponent component(&engine);
        component.setData(QStringLiteral(R"(
import QtQuick
import Mivaro
Item {
    required property string line
    required property real size
    required property real tracking
    readonly property font face: Fonts.tracked(size, SystemFont.Semibold, false, tracking)
    Text { objectName: "text"; text: parent.line; textFormat: Text.PlainText; font: parent.face }
    TextPicture { objectName: "picture"; text: parent.line; font: parent.face; color: "white" }
}
)")
                              .toUtf8(),
                          QUrl());
        std::unique_ptr<QObject> root(component.createWithInitialProperties(
            {{QStringLiteral("line"), QString::fromUtf8(c.text)}, {QStringLiteral("size"), c.size},
             {QStringLiteral("tracking"), c.tracking}}));
        ASSERT_TRUE(root) << qPrintable(component.errorString());
        const auto* text = root->findChild<QQuickItem*>(QStringLiteral("text"));
        auto* picture = root->findChild<TextPictureItem*>(QStringLiteral("picture"));
        ASSERT_TRUE(text && picture);
        EXPECT_NEAR(picture->implicitWidth(), text->implicitWidth(), 0.5);
        EXPECT_NEAR(picture->implicitHeight(), text->implicitHeight(), 0.5);
        EXPECT_NEAR(picture->baselineOffset(), text->baselineOffset(), 0.5);

        // Drawn into its own size, the last glyph is not cut at the edge.
        QImage image(qCeil(picture->width()) + 40, qCeil(picture->height()), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            picture->paint(&painter);
        }
        int last = -1;
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height() && last < x; ++y)
                if (qAlpha(image.pixel(x, y)) > 0)
                    last = x;
        if (QString::fromUtf8(c.text).isEmpty())
            EXPECT_EQ(last, -1) << "nothing to draw";
        else
            EXPECT_TRUE(last > picture->width() / 2 && last < picture->width()) << last << " of " << picture->width();
    }
}

} // namespace text_picture_test
