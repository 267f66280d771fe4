#include "look/SystemSymbols.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QMimeDatabase>
#include <QRect>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace system_symbols_test {

QString S(const char* text)
{
    return QString::fromUtf8(text);
}

// The symbols the player's and full screen's views name, and whether each has a solid area (a
// filled shape, not only lines and small dots).
const struct {
    const char* name;
    bool solid;
} playerSymbols[] = {
    {"xmark", false},
    {"minus", false},
    {"plus", false},
    {"arrow.up.left.and.arrow.down.right", false},
    {"chevron.down", false},
    {"die.face.5", false},
    {"airplay.audio", true},
    {"shuffle", false},
    {"speaker.slash.fill", true},
    {"speaker.wave.1.fill", true},
    {"speaker.wave.2.fill", true},
    {"speaker.wave.3.fill", true},
    {"play.fill", true},
    {"stop.fill", true},
    {"forward.fill", true},
    {"backward.fill", true},
    {"power", false},
    {"hand.draw", false},
    {"music.note", true},
    {"eyedropper", true},
    {"chevron.up", false},
    {"chevron.left", false},
    {"chevron.right", false},
    {"checkmark", false},
    {"square.grid.2x2", false},
    {"arrow.down.right.and.arrow.up.left", false},
    {"list.bullet", false},
    {"square.stack", false},
    {"music.note.list", true},
    {"line.3.horizontal", false},
};

// The pixels with any ink.
QRect inkBounds(const QImage& image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

// The ink's area in pixels, partly covered pixels counting in part.
double inkArea(const QImage& image)
{
    double area = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            area += qAlpha(image.pixel(x, y)) / 255.0;
    }
    return area;
}

int darkestAlpha(const QImage& image)
{
    int darkest = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            darkest = std::max(darkest, qAlpha(image.pixel(x, y)));
    }
    return darkest;
}

// The side of the largest square of fully opaque pixels.
int largestSolidSquare(const QImage& image)
{
    std::vector<int> above(image.width() + 1, 0), row(image.width() + 1, 0);
    int largest = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            row[x + 1] = qAlpha(image.pixel(x, y)) == 255 ? 1 + std::min({above[x], above[x + 1], row[x]}) : 0;
            largest = std::max(largest, row[x + 1]);
        }
        std::swap(above, row);
    }
    return largest;
}

QImage symbolAt(const char* name, int side, const QColor& colour = Qt::black,
                SymbolWeight weight = SymbolWeight::Regular)
{
    return systemSymbolImage(S(name), QSize(side, side), colour, 1.0, weight);
}

TEST(SystemSymbols, PlayerSymbolsFitTheirSquareNearItsCentre)
{
    for (const auto& symbol : playerSymbols) {
        SCOPED_TRACE(symbol.name);
        ASSERT_TRUE(hasSystemSymbol(S(symbol.name)));
        for (const int side : {14, 48}) {
            const QImage image = symbolAt(symbol.name, side);
            ASSERT_EQ(image.size(), QSize(side, side));
            const QRect ink = inkBounds(image);
            ASSERT_FALSE(ink.isEmpty());
            if (side == 48) {
                // Not cut at the square's edge, and no smaller than half of it.
                EXPECT_TRUE(image.rect().adjusted(1, 1, -1, -1).contains(ink)) << ink.x() << "," << ink.y();
                EXPECT_GE(std::max(ink.width(), ink.height()), side / 2);
                // The level speakers keep their speaker in place, so they may sit off centre a little.
                const QPointF offset = QRectF(ink).center() - QRectF(image.rect()).center();
                EXPECT_LE(std::abs(offset.x()), side / 5.0);
                EXPECT_LE(std::abs(offset.y()), side / 8.0);
            }
        }
    }
}

TEST(SystemSymbols, PairedSymbolsPointOppositeWays)
{
    // Each of a pair is the other mirrored, so its ink lies mirrored in the square.
    const struct {
        const char* one;
        const char* other;
        bool acrossX;
    } pairs[] = {
        {"chevron.left", "chevron.right", true},
        {"chevron.up", "chevron.down", false},
    };
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair.one);
        const QImage one = symbolAt(pair.one, 48);
        const QImage other = symbolAt(pair.other, 48).mirrored(pair.acrossX, !pair.acrossX);
        EXPECT_EQ(inkBounds(one), inkBounds(other));
        EXPECT_NEAR(inkArea(one), inkArea(other), 1);
        EXPECT_NE(inkBounds(one), inkBounds(symbolAt(pair.other, 48)));
    }
    // Leaving full screen draws the arrows' heads at the centre, entering it at the corners.
    const QImage leave = symbolAt("arrow.down.right.and.arrow.up.left", 48);
    const QImage enter = symbolAt("arrow.up.left.and.arrow.down.right", 48);
    const QRect middle(16, 16, 16, 16);
    EXPECT_GT(inkArea(leave.copy(middle)), inkArea(enter.copy(middle)) + 10);
}

TEST(SystemSymbols, SolidSymbolsAreFilledAndLineSymbolsAreNot)
{
    // Wider than two Regular strokes (1.6 on the 24 grid, 3.2 px at 48) side
    // by side: where lines cross or meet, they leave less.
    constexpr int solidSide = 7;
    for (const auto& symbol : playerSymbols) {
        SCOPED_TRACE(symbol.name);
        const QImage image = symbolAt(symbol.name, 48);
        if (symbol.solid)
            EXPECT_GE(largestSolidSquare(image), solidSide);
        else
            EXPECT_LT(largestSolidSquare(image), solidSide);
    }
    const QImage play = symbolAt("play.fill", 48);
    const QRect ink = inkBounds(play);
    EXPECT_GE(inkArea(play), 0.3 * ink.width() * ink.height());
}

TEST(SystemSymbols, HeavierWeightsDrawThickerLines)
{
    const SymbolWeight weights[] = {SymbolWeight::UltraLight, SymbolWeight::Light, SymbolWeight::Regular,
                                    SymbolWeight::Medium,     SymbolWeight::Semibold, SymbolWeight::Bold,
                                    SymbolWeight::Heavy,      SymbolWeight::Black};
    for (const auto& symbol : playerSymbols) {
        SCOPED_TRACE(symbol.name);
        double lighter = 0;
        for (const SymbolWeight weight : weights) {
            const double area = inkArea(symbolAt(symbol.name, 48, Qt::black, weight));
            EXPECT_GT(area, lighter) << "weight " << int(weight);
            lighter = area;
        }
    }
    // The default weight is Regular, for the image and the icon alike.
    EXPECT_EQ(systemSymbolImage(S("plus"), QSize(24, 24), Qt::black),
              symbolAt("plus", 24, Qt::black, SymbolWeight::Regular));
    EXPECT_EQ(systemSymbol(S("plus"), Qt::black).pixmap(QSize(24, 24)).toImage(),
              symbolAt("plus", 24, Qt::black, SymbolWeight::Regular));
    EXPECT_NE(systemSymbol(S("plus"), Qt::black, SymbolWeight::Bold).pixmap(QSize(24, 24)).toImage(),
              symbolAt("plus", 24, Qt::black, SymbolWeight::Regular));
}

TEST(SystemSymbols, InkIsLaidOnce)
{
    // A Regular line is 1.6 px thick at 24 px: across the minus bar, the
    // partly covered pixels add up to that, not more.
    const QImage minus = symbolAt("minus", 24);
    double across = 0;
    for (int y = 0; y < minus.height(); ++y)
        across += qAlpha(minus.pixel(12, y)) / 255.0;
    EXPECT_NEAR(across, 1.6, 0.1);

    // A translucent colour tints each symbol evenly: crossing strokes, fills and
    // their outlines are no darker than the colour.
    const QColor translucent(200, 30, 30, 128);
    for (const QString& name : systemSymbolNames()) {
        SCOPED_TRACE(name.toStdString());
        const QImage image = systemSymbolImage(name, QSize(48, 48), translucent);
        EXPECT_EQ(darkestAlpha(image), translucent.alpha());
    }
}

// Every symbol name the program's sources use, with where: the literals a QML
// file gives a Symbol's name or a symbol property; the literals a C++ line hands
// to a function named for symbols, or that such a function returns; and anywhere
// a dotted name ("speaker.slash"), unless it names a domain or a file.
QMap<QString, QString> symbolNamesInSources()
{
    const QDir src(QDir(testDataPath(QString())).absoluteFilePath(QStringLiteral("../../src")));
    static const QRegularExpression literal(QStringLiteral(R"re("((?:[^"\\]|\\.)*)")re"));
    static const QRegularExpression shape(QStringLiteral(R"(^[a-z][a-z0-9]*(\.[a-z0-9]+)*$)"));
    static const QRegularExpression dotted(QStringLiteral(R"(^[a-z][a-z0-9]*(\.[a-z0-9]+)+$)"));
    // `symbol: …`, `name: …` in a Symbol, `fooSymbol: …`, up to a ";" or the line's end.
    static const QRegularExpression qmlProperty(QStringLiteral(R"(\b(?:symbol|\w*Symbol|name)\s*:\s*([^;]*))"));
    static const QRegularExpression symbolCall(QStringLiteral(R"(\b\w*[sS]ymbol\w*\s*\()"));
    static const QRegularExpression symbolDefinition(QStringLiteral(R"(^\S.*\b\w*[sS]ymbol\w*\(.*\)( const)?$)"));
    const QMimeDatabase mime;
    auto isDomainOrFile = [&mime](const QString& name) {
        static const QStringList domains{QStringLiteral("com"), QStringLiteral("org"), QStringLiteral("local"),
                                         QStringLiteral("mivaro")};
        // Lock files have no MIME type of their own.
        return domains.contains(name.section(u'.', 0, 0)) || name.endsWith(QLatin1String(".lock"))
               || !mime.mimeTypesForFileName(name).isEmpty();
    };

    QMap<QString, QString> names;
    QDirIterator files(src.path(), {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.qml")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        if (path.endsWith(QLatin1String("look/SystemSymbols.cpp")))
            continue;  // the table itself
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const bool qml = path.endsWith(QLatin1String(".qml"));
        bool inSymbolFunction = false;
        bool inReturn = false;
        int number = 0;
        for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
            ++number;
            QStringList candidates;
            for (const QRegularExpressionMatch& m : literal.globalMatch(line)) {
                if (dotted.match(m.captured(1)).hasMatch() && !isDomainOrFile(m.captured(1)))
                    candidates << m.captured(1);
            }
            QString context;
            if (qml) {
                if (const QRegularExpressionMatch m = qmlProperty.match(line); m.hasMatch())
                    context = m.captured(1);
            } else {
                if (const QRegularExpressionMatch m = symbolCall.match(line); m.hasMatch())
                    context = line.mid(m.capturedEnd());
                if (symbolDefinition.match(line).hasMatch())
                    inSymbolFunction = true;
                else if (line.startsWith(u'}'))
                    inSymbolFunction = false;
                if (inSymbolFunction && line.trimmed().startsWith(QLatin1String("return")))
                    inReturn = true;
                if (inReturn)
                    context += line;
                if (line.contains(u';'))
                    inReturn = false;
            }
            for (const QRegularExpressionMatch& m : literal.globalMatch(context)) {
                if (shape.match(m.captured(1)).hasMatch())
                    candidates << m.captured(1);
            }
            for (const QString& name : candidates)
                names.insert(name, src.relativeFilePath(path) + u':' + QString::number(number));
        }
    }
    return names;
}

TEST(SystemSymbols, EveryNameTheSourcesUseHasADrawing)
{
    const QMap<QString, QString> names = symbolNamesInSources();
    // The reading finds what it should: names from QML, from a presenter's
    // function body and from a menu's call.
    for (const char* known : {"button.programmable", "speaker.slash", "speaker.wave.2", "alarm", "radio"})
        EXPECT_TRUE(names.contains(S(known))) << known;
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        EXPECT_TRUE(hasSystemSymbol(it.key())) << it.key().toStdString() << " (" << it.value().toStdString() << ")";
        EXPECT_FALSE(symbolAt(it.key().toUtf8().constData(), 24).isNull()) << it.key().toStdString();
    }
}

TEST(SystemSymbols, SymbolSideIsTheTextSizeAndAFifth)
{
    EXPECT_DOUBLE_EQ(systemSymbolSide(10), 12.0);
    EXPECT_DOUBLE_EQ(systemSymbolSide(13), 15.6);
}

} // namespace system_symbols_test
