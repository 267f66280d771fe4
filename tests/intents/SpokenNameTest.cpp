#include "intents/SpokenName.h"

#include <gtest/gtest.h>

namespace spoken_name_test {

QString S(const char* text)
{
    return QString::fromUtf8(text);
}

QStringList L(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* text : texts)
        list.append(S(text));
    return list;
}

TEST(SpokenName, VariantsSpellNumbersThenInitials)
{
    const struct {
        const char* name;
        QStringList variants;
    } cases[] = {
        {"KXR Jazz 99", L({"KXR Jazz ninety-nine", "KXR Jazz ninety nine", "K X R Jazz 99", "K.X.R. Jazz 99"})},
        // Nothing changes: nothing is added.
        {"Morning Mix", {}},
        {"Lo-Fi Beats", {}},
        {"", {}},
        // Runs of spaces vanish, so the joined words differ from the name.
        {"Morning  Mix", L({"Morning Mix", "Morning Mix"})},
        {" Morning Mix ", L({"Morning Mix", "Morning Mix"})},
        // Every hyphen goes in the second form, the name's own too.
        {"Lo-Fi 24", L({"Lo-Fi twenty-four", "Lo Fi twenty four"})},
        // 2 and 7 capitals, and words with a digit or a hyphen, are not initials.
        {"TV Hits", {}},
        {"ABCDEFG", {}},
        {"KX-R", {}},
        {"KX9R", {}},
        // An ordinary word in capitals is.
        {"JAZZ", L({"J A Z Z", "J.A.Z.Z."})},
        {"ABCDEF", L({"A B C D E F", "A.B.C.D.E.F."})},
        // Numbers read as strtod reads them in the C locale, whole words only.
        {"Hits 2000s", {}},
        {"Radio 24/7", {}},
        {"Club 0x10", L({"Club sixteen", "Club sixteen"})},
        {"Loop 1e3", L({"Loop one thousand", "Loop one thousand"})},
        {"Mix 2.5", L({"Mix two point five", "Mix two point five"})},
        {"Mix -3", L({"Mix minus three", "Mix minus three"})},
        {"Mix 1,5", {}},
        // White space before a number refuses it (the words split at U+0020 only).
        {"Mix \t5", {}},
        // Words without a digit are never read as numbers.
        {"Inf NaN", {}},
        // Initials keep the numbers as written; upper-case letters of any script count.
        {"ÉTÉ 99", L({"ÉTÉ ninety-nine", "ÉTÉ ninety nine", "É T É 99", "É.T.É. 99"})},
        // E and a combining accent are one character.
        {"E\u0301TE\u0301", L({"E\u0301 T E\u0301", "E\u0301.T.E\u0301."})},
        {"ÄBc", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(spokenVariants(S(c.name)), c.variants);
        // The second ask gives the same (the variants are kept per name).
        EXPECT_EQ(spokenVariants(S(c.name)), c.variants);
    }
}

TEST(SpokenName, ANumberIsSpelledOnlyWhenItsWordsSayExactlyWhatTheNameSays)
{
    const QString nines32(32, u'9');
    const QString nines100k(100000, u'9');
    const struct {
        QString name;
        QString spelled;  // the first variant; empty: the name gets none
    } cases[] = {
        {S("Night 99"), S("Night ninety-nine")},
        {S("Night 101.1"), S("Night one hundred one point one")},
        {S("Night 9007199254740992"),
         S("Night nine quadrillion seven trillion one hundred ninety-nine billion two hundred fifty-four million "
           "seven hundred forty thousand nine hundred ninety-two")},
        {S("Night -9007199254740992"),
         S("Night minus nine quadrillion seven trillion one hundred ninety-nine billion two hundred fifty-four "
           "million seven hundred forty thousand nine hundred ninety-two")},
        {S("Night 9007199254740993"), {}},
        {S("Night 00009007199254740992"),
         S("Night nine quadrillion seven trillion one hundred ninety-nine billion two hundred fifty-four million "
           "seven hundred forty thousand nine hundred ninety-two")},
        {S("Night 1e308"), {}},
        {S("Night 1e15"), S("Night one quadrillion")},
        {S("Night 1e16"), {}},
        // Fifteen significant digits hold; sixteen may not.
        {S("Night 1.23456789012345"), S("Night one point two three four five six seven eight nine zero one two three four five")},
        {S("Night 1.234567890123456"), {}},
        {S("Night ") + nines32, {}},
        {S("Night ") + nines100k, {}},
        {S("Night inf"), {}},
        {S("Night nan"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.left(40).toStdString());
        const QStringList variants = spokenVariants(c.name);
        if (c.spelled.isEmpty())
            EXPECT_TRUE(variants.isEmpty()) << variants.value(0).left(80).toStdString();
        else
            EXPECT_EQ(variants.value(0), c.spelled);
    }
}

TEST(SpokenName, MatchKeyDropsOnlySpacesDotsAndHyphensAndLowerCasesFully)
{
    const struct {
        const char* text;
        const char* key;
    } cases[] = {
        {"K.X.R", "kxr"},
        {"K X R", "kxr"},
        {"Lo-Fi  Beats", "lofibeats"},
        {" .-. ", ""},
        {"Café_Ñ!", "café_ñ!"},
        // Other white space stays; the full mapping lower-cases İ to two characters.
        {"a\tb", "a\tb"},
        {"İSTANBUL", "i\u0307stanbul"},
        {"\u03a3\u039f\u03a6\u039f\u03a3", "\u03c3\u03bf\u03c6\u03bf\u03c2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(matchKey(S(c.text)), S(c.key)) << c.text;
}

TEST(SpokenName, ANameMatchesByItselfOrAVariant)
{
    const QString name = S("KXR Jazz 99");
    for (const char* query : {"K.X.R", "K X R", "kxr", "ninety nine", "ninety-nine", "jazz 99", "Jazz ninety"})
        EXPECT_TRUE(nameMatchesKey(name, matchKey(S(query)))) << query;
    for (const char* query : {"", " . - ", "KXRJazz99!", "ninety eight", "Jazz 98"})
        EXPECT_FALSE(nameMatchesKey(name, matchKey(S(query)))) << query;
}

} // namespace spoken_name_test
