// Feedback's addresses and version texts: values arriving as written, the
// versions' forms, and the mail's last line.

#include "ui/app/Feedback.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

namespace feedback_test {

// UTF-8 conversion keeps non-ASCII text such as "é" intact in the expected values.
QString S(const char* text)
{
    return QString::fromUtf8(text);
}

std::string str(const QString& text)
{
    return text.toStdString();
}

TEST(FeedbackTest, ValuesArriveAsWrittenInTheirOrder)
{
    // The text holds &, =, +, #, a newline and a non-ASCII letter, each of which would cut or
    // change a query item left unencoded.
    const QString tricky = S("a & b = c + d #e\nsecond line é");
    const auto url = Feedback::makeURL(S("https://example.com/form"), {{S("first"), tricky}, {S("s&cond"), S("1")}});
    ASSERT_TRUE(url);
    const QUrlQuery query(*url);
    // The items are read fully decoded, so each value and each key must come back exactly as it
    // was given, and in the order given.
    const auto items = query.queryItems(QUrl::FullyDecoded);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(str(items[0].first), "first");
    EXPECT_EQ(str(items[0].second), str(tricky));
    EXPECT_EQ(str(items[1].first), "s&cond");
    // A "#" in a value must be encoded, or it would start a fragment.
    EXPECT_TRUE(url->fragment().isEmpty());
    // A "+" left as it is would read as a space on the server.
    EXPECT_FALSE(url->query(QUrl::FullyEncoded).contains(QLatin1Char('+')));
}

TEST(FeedbackTest, ABaseThatIsNoUrlGivesNone)
{
    // An empty text, text without a scheme, and an unclosed IPv6 bracket all give no URL. The two
    // real addresses give one even with no items.
    for (const char* base : {"", "no scheme here", "http://[broken"})
        EXPECT_FALSE(Feedback::makeURL(S(base), {{S("a"), S("b")}})) << base;
    EXPECT_TRUE(Feedback::makeURL(Feedback::mailAddress, {}));
    EXPECT_TRUE(Feedback::makeURL(Feedback::formAddress, {}));
}

TEST(FeedbackTest, VersionTexts)
{
    EXPECT_EQ(str(Feedback::versionString(S("1.4"), S("57"))), "1.4 beta (build 57)");
    EXPECT_EQ(str(Feedback::versionString({}, {})), "? beta (build ?)");

    // Worked cases: "6.1.0-18-amd64" drops the part after "-" and a trailing ".0" to give "6.1".
    // "14.5.0" gives "14.5", while "15.1.1" and "5.15.3" stay whole. A single number, empty text
    // or a word gives "?".
    const struct {
        const char* release;
        const char* version;
    } kernels[] = {
        {"6.1.0-18-amd64", "6.1"}, {"5.15.3", "5.15.3"}, {"6.5", "6.5"}, {"15.1.1", "15.1.1"},
        {"14.5.0", "14.5"},        {"6", "?"},           {"", "?"},     {"linux", "?"},
    };
    for (const auto& k : kernels)
        EXPECT_EQ(str(Feedback::kernelVersionString(S(k.release))), k.version) << k.release;
}

TEST(FeedbackTest, TheMailCarriesSubjectQuestionsAndEndsWithTheVersions)
{
    const auto url = Feedback::feedbackMailURL();
    ASSERT_TRUE(url);
    EXPECT_EQ(str(url->scheme()), "mailto");
    const QUrlQuery query(*url);
    EXPECT_EQ(str(query.queryItemValue(S("subject"), QUrl::FullyDecoded)), "Mivaro feedback");
    const QString body = query.queryItemValue(S("body"), QUrl::FullyDecoded);
    EXPECT_TRUE(body.startsWith(S("What happened, or what would you like Mivaro to do?\n\n\n\nIf it's a bug:")));
    // The body's last line is the versions after a "---" separator, built from the same functions
    // the code under test uses.
    EXPECT_TRUE(body.endsWith(S("\n---\nMivaro ") + Feedback::versionString() + S(", ") +
                              Feedback::systemVersionString()))
        << str(body);
}

} // namespace feedback_test
