/*
 * Tests a codec that turns settings values into tagged JSON and back, and the helpers around it. A
 * table of values checks the exact compact spelling of each and that decoding, both from the text
 * and straight from the JSON value, gives back the same type and value. A second table feeds JSON
 * a hand-edited or foreign file might hold and expects either a value or "absent". Plain tests
 * then cover normalized, which folds other Qt types into the stored kinds or refuses them,
 * sameValue's type- and sign-aware comparison, parseDomain and serializeDomain for whole files,
 * and valueAs's typed reads.
 */
#include "platform/files/DefaultsCodec.h"
#include "support/ValueDescription.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <limits>

namespace defaults_codec_test {

using namespace DefaultsCodec;

// One JSON value as compact text (a document must be an array or object, so it is
// written inside an array whose brackets are then cut off).
std::string jsonText(const QJsonValue& json)
{
    // QJsonDocument only writes an array or an object, so the value goes into a one-element array
    // and mid(1, size - 2) cuts the brackets off: 1.5 becomes "[1.5]", then "1.5".
    const QByteArray text = QJsonDocument(QJsonArray{json}).toJson(QJsonDocument::Compact);
    return text.mid(1, text.size() - 2).toStdString();
}

// The value that a JSON text decodes to, described; "absent" when it spells none.
std::string decoded(const QByteArray& json)
{
    QJsonParseError error;
    // Bare scalars such as "null" or "1.5" are no JSON document by themselves, so the text is
    // wrapped in brackets first. A parse failure returns its own string, so the test fails visibly
    // instead of matching "absent".
    const QJsonDocument document = QJsonDocument::fromJson("[" + json + "]", &error);
    if (error.error != QJsonParseError::NoError)
        return "test error: unparsable JSON";
    // The array holds exactly the one value from the text, so first() is that value.
    const std::optional<QVariant> value = decode(document.array().first());
    return value ? describe(*value) : "absent";
}

// Needed for the double rows. NaN never equals itself, so the round trip compares with describe
// and sameValue, not with ==.
const double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();

// One row: the value to encode, the exact compact JSON it must produce, and a name that labels the
// generated test.
struct EncodingCase {
    const char* name;
    QVariant value;
    const char* json;
};

// Values a double can't hold exactly, such as 2^53 + 1 = 9007199254740993, must be written from
// the 64-bit integer. Minus zero, NaN and the infinities get a word inside the real tag, since a
// JSON number has no spelling that keeps them.
const EncodingCase encodings[] = {
    {"flag_true", true, "true"},
    {"flag_false", false, "false"},
    {"integer_zero", qint64(0), "0"},
    {"integer_negative", qint64(-1), "-1"},
    {"integer_past_a_double", qint64((1LL << 53) + 1), "9007199254740993"},
    {"integer_max", std::numeric_limits<qint64>::max(), "9223372036854775807"},
    {"integer_min", std::numeric_limits<qint64>::min(), "-9223372036854775808"},
    // An integral double is tagged, or it would read back as an integer.
    {"double_integral", 3.0, R"({"real":3})"},
    {"double_fraction", 1.5, R"({"real":1.5})"},
    {"double_tenth", 0.1, R"({"real":0.1})"},
    {"double_plus_zero", 0.0, R"({"real":0})"},
    {"double_minus_zero", -0.0, R"({"real":"-0"})"},
    {"double_nan", nan, R"({"real":"nan"})"},
    {"double_inf", inf, R"({"real":"inf"})"},
    {"double_minus_inf", -inf, R"({"real":"-inf"})"},
    {"double_denormal", 5e-324, R"({"real":5e-324})"},
    // Past the integers: written in its shortest form, which must not read back as one.
    {"double_two_to_63", 9223372036854775808.0, R"({"real":9223372036854776000})"},
    {"text_empty", QString(), R"("")"},
    {"text_like_a_tag", QString(R"({"real": 1})"), R"("{\"real\": 1}")"},
    {"text_unicode", QString::fromUtf8("na\u00efve \u2713"), "\"na\u00efve \u2713\""},
    {"data_empty", QByteArray(), R"({"data":""})"},
    {"data_binary", QByteArray("\x00\xff\x10 a", 5), R"({"data":"AP8QIGE="})"},
    {"array_empty", QVariantList{}, "[]"},
    {"array_mixed", QVariantList{qint64(1), 1.0, "1", QByteArray("1"), true},
     R"([1,{"real":1},"1",{"data":"MQ=="},true])"},
    {"array_nested", QVariantList{QVariantList{QVariantList{}}, QVariantMap{{"a", qint64(2)}}},
     R"([[[]],{"dictionary":{"a":2}}])"},
    {"dictionary_empty", QVariantMap{}, R"({"dictionary":{}})"},
    // A key that looks like a tag is safe inside the dictionary's own tag.
    {"dictionary_nested", QVariantMap{{"real", QVariantMap{{"data", QVariantList{-0.0}}}}},
     R"({"dictionary":{"real":{"dictionary":{"data":[{"real":"-0"}]}}}})"},
};

// Lets gtest print a failing row by its name instead of dumping the struct's bytes.
void PrintTo(const EncodingCase& c, std::ostream* out) { *out << c.name; }

// Each row of encodings becomes one instance of the test below.
class DefaultsCodecEncoding : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(DefaultsCodecEncoding, IsSpelledSoAndReadsBackAsTheSameTypeAndValue)
{
    const EncodingCase& c = GetParam();
    // The result is compared as compact text, so key order, number format and escaping all count.
    const QJsonValue json = encode(c.value);
    EXPECT_EQ(jsonText(json), c.json);

    // Through the text, as a file would carry it.
    EXPECT_EQ(decoded(c.json), describe(c.value));
    // Decoding the JSON value directly skips the text. sameValue then checks the type and the
    // exact value, telling 0.0 from -0.0 and letting NaN match NaN, where the describe comparison
    // only compares printed forms.
    const std::optional<QVariant> back = decode(json);
    ASSERT_TRUE(back);
    EXPECT_TRUE(sameValue(*back, c.value)) << describe(*back);
}

// The generator names each instance after the row, so names must stay unique and made of letters,
// digits and underscores as gtest requires.
INSTANTIATE_TEST_SUITE_P(Table, DefaultsCodecEncoding, ::testing::ValuesIn(encodings),
                         [](const auto& info) { return std::string(info.param.name); });

// What a hand-edited or foreign file may hold: values other than our own spelling,
// and JSON that spells no value at all (absent, though the store keeps it as found).
struct DecodingCase {
    // Each row holds what a foreign file may contain.
    const char* name;
    const char* json;
    // The expected describe() text of the decoded value, or "absent" when decode returns nothing.
    const char* value;
};

// Untagged numbers with a fraction or an exponent read as doubles, and 1e300 prints at full
// precision. The real tag also takes an integral number. The integer tag takes a number or a
// string of digits, but only within 64 bits: 2^63 is absent. Any member that decodes to nothing,
// however deep in an array or dictionary, makes the whole value absent. So do an object with no
// tag, with an unknown tag, or with two tags.
const DecodingCase decodings[] = {
    {"untagged_fraction_is_a_double", "1.5", "double(1.5)"},
    {"untagged_exponent_is_a_double", "1e300", "double(1.0000000000000001e+300)"},
    {"real_tag_on_an_integral_number", R"({"real": 3})", "double(3)"},
    {"real_tag_with_an_unknown_word", R"({"real": "infinity"})", "absent"},
    {"real_tag_on_a_flag", R"({"real": true})", "absent"},
    {"integer_tag_on_a_number", R"({"integer": 5})", "integer(5)"},
    {"integer_tag_on_digits", R"({"integer": "-9223372036854775808"})", "integer(-9223372036854775808)"},
    {"integer_tag_on_a_fraction", R"({"integer": 1.5})", "absent"},
    {"integer_tag_on_words", R"({"integer": "five"})", "absent"},
    {"integer_tag_past_64_bits", R"({"integer": "9223372036854775808"})", "absent"},
    {"data_tag_not_base64", R"({"data": "not base64!"})", "absent"},
    {"data_tag_on_a_number", R"({"data": 5})", "absent"},
    {"dictionary_tag_on_an_array", R"({"dictionary": [1]})", "absent"},
    {"dictionary_holding_no_value", R"({"dictionary": {"a": 1, "b": null}})", "absent"},
    {"array_holding_no_value", "[1, null]", "absent"},
    {"array_holding_an_unknown_tag_deep_down", R"([[{"unheardOf": 1}]])", "absent"},
    {"null", "null", "absent"},
    {"untagged_object", "{}", "absent"},
    {"unknown_tag", R"({"unheardOf": 1})", "absent"},
    {"two_tags", R"({"real": 1, "data": "MQ=="})", "absent"},
};

// Prints a decoding row by name, as for the encoding rows.
void PrintTo(const DecodingCase& c, std::ostream* out) { *out << c.name; }

class DefaultsCodecDecoding : public ::testing::TestWithParam<DecodingCase> {};

// Comparing describe() text makes a wrong type show in the failure message, not just a wrong
// value.
TEST_P(DefaultsCodecDecoding, ReadsAsThisOrAsAbsent) { EXPECT_EQ(decoded(GetParam().json), GetParam().value); }

// Names each decoding instance after its row.
INSTANTIATE_TEST_SUITE_P(Table, DefaultsCodecDecoding, ::testing::ValuesIn(decodings),
                         [](const auto& info) { return std::string(info.param.name); });

// normalized maps narrower integer types and uint to the 64-bit integer, and float to double.
// qulonglong is accepted only up to the qint64 maximum, so one more is absent. QStringList becomes
// an array of text and QVariantHash becomes a dictionary. A single unsupported member, such as a
// date or an invalid QVariant, makes the whole value absent, at any depth.
TEST(DefaultsCodec, OtherTypesFoldIntoTheSevenOrHaveNoPlace)
{
    const struct {
        QVariant given;
        // The expected describe() text after normalizing, or "absent".
        const char* stored;
    } cases[] = {
        {int(-7), "integer(-7)"},
        {uint(7), "integer(7)"},
        {short(-3), "integer(-3)"},
        {QVariant::fromValue<signed char>(-2), "integer(-2)"},
        {QVariant::fromValue<unsigned char>(200), "integer(200)"},
        {QVariant::fromValue<qulonglong>(std::numeric_limits<qint64>::max()), "integer(9223372036854775807)"},
        {QVariant::fromValue<qulonglong>(qulonglong(std::numeric_limits<qint64>::max()) + 1), "absent"},
        {1.5f, "double(1.5)"},
        {QStringList{"a", "b"}, "array[text(a),text(b),]"},
        {QVariantHash{{"a", int(1)}}, "dictionary{a:integer(1),}"},
        {QVariantList{int(1), QVariantList{short(2)}}, "array[integer(1),array[integer(2),],]"},
        {QDate(2024, 1, 1), "absent"},
        {QVariantList{int(1), QDate(2024, 1, 1)}, "absent"},
        {QVariantMap{{"a", QVariantMap{{"b", QVariant()}}}}, "absent"},
    };
    for (const auto& c : cases) {
        // The metatype name tells which given type a failing row came from.
        SCOPED_TRACE(c.given.metaType().name());
        const std::optional<QVariant> n = normalized(c.given);
        EXPECT_EQ(n ? describe(*n) : "absent", c.stored);
    }
}

// sameValue compares type before number, so integer 3 and double 3 differ. It tells the zeros
// apart by sign and counts NaN as equal to NaN. Lists differ by length or by any member's type.
// Dictionaries differ by any key or any value.
TEST(DefaultsCodec, SameValueTellsTypesSignedZerosAndNestedValuesApart)
{
    const struct {
        QVariant a, b;
        bool same;
    } cases[] = {
        {qint64(3), 3.0, false},
        {qint64(3), qint64(3), true},
        {0.0, -0.0, false},
        {-0.0, -0.0, true},
        {nan, nan, true},
        {nan, 0.0, false},
        {QString("1"), QByteArray("1"), false},
        {QVariantList{qint64(1)}, QVariantList{1.0}, false},
        {QVariantList{qint64(1)}, QVariantList{qint64(1), qint64(1)}, false},
        {QVariantList{QVariantMap{{"a", nan}}}, QVariantList{QVariantMap{{"a", nan}}}, true},
        {QVariantMap{{"a", 0.0}}, QVariantMap{{"a", -0.0}}, false},
        {QVariantMap{{"a", qint64(1)}}, QVariantMap{{"b", qint64(1)}}, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(describe(cases[i].a) + " vs " + describe(cases[i].b));
        // Each pair is checked both ways, so the result must not depend on argument order.
        EXPECT_EQ(sameValue(cases[i].a, cases[i].b), cases[i].same);
        EXPECT_EQ(sameValue(cases[i].b, cases[i].a), cases[i].same);
    }
}

// Empty or whitespace-only bytes give an empty domain that is not broken. Anything that is not a
// JSON object is broken and yields no values: bad syntax, an array, a string, truncated text or
// invalid bytes. Entries that exist but decode to nothing, including a null, go to unknown under
// their key and are left out of values.
TEST(DefaultsCodec, ADomainFileIsAnObjectAnythingElseIsBroken)
{
    const struct {
        QByteArray bytes;
        bool broken;
        const char* values;
        QStringList unknown;
    } cases[] = {
        {"", false, "dictionary{}", {}},
        {" \n\t", false, "dictionary{}", {}},
        {"{}", false, "dictionary{}", {}},
        {R"({"n": 5, "odd": {"unheardOf": 1}, "nothing": null})", false, "dictionary{n:integer(5),}",
         {"nothing", "odd"}},
        {"not json {", true, "dictionary{}", {}},
        {"[1, 2]", true, "dictionary{}", {}},
        {"\"text\"", true, "dictionary{}", {}},
        {"{\"a\": tru", true, "dictionary{}", {}},
        {"\xff\xfe{}", true, "dictionary{}", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        const DomainFile file = parseDomain(c.bytes);
        EXPECT_EQ(file.broken, c.broken);
        QVariantMap values;
        // Copied into a QVariantMap, which orders by key, so describe prints the entries in the
        // order the expected text uses.
        for (auto it = file.values.begin(); it != file.values.end(); ++it)
            values.insert(it.key(), it.value());
        EXPECT_EQ(describe(values), c.values);
        QStringList unknown = file.unknown.keys();
        // Sorted so the comparison doesn't depend on the order keys come back in.
        unknown.sort();
        EXPECT_EQ(unknown, c.unknown);
    }
}

TEST(DefaultsCodec, ADomainReadsBackWithWhatItCouldNotDecodeUntouched)
{
    // "both" is also among the unknown entries below, to see which of the two the written file
    // keeps.
    const Values values{{"n", qint64(5)}, {"x", 5.0}, {"both", QByteArray("ours")}};
    const QJsonObject unknown{{"odd", QJsonObject{{"unheardOf", 1}}}, {"both", QJsonValue()}};

    // The decoded values and the undecodable JSON go into one file, which is then parsed back.
    const QByteArray bytes = serializeDomain(values, unknown);
    const DomainFile file = parseDomain(bytes);
    EXPECT_FALSE(file.broken);
    ASSERT_EQ(file.values.size(), values.size());
    for (auto it = values.begin(); it != values.end(); ++it)
        EXPECT_EQ(describe(file.values.value(it.key())), describe(it.value())) << it.key().toStdString();
    // The unknown "both" entry is dropped, and "odd" comes back exactly as it was given.
    EXPECT_EQ(file.unknown, (QJsonObject{{"odd", QJsonObject{{"unheardOf", 1}}}}))
        << "a value set since wins over what was found under its key";
}

TEST(DefaultsCodec, ATypedReadTakesItsOwnTypeAndADoubleAlsoAnInteger)
{
    // A typed read answers only for its own stored kind. The one exception is the double read,
    // which also converts an integer.
    EXPECT_EQ(valueAs<qint64>(QVariant(qint64(3))), 3);
    EXPECT_EQ(valueAs<qint64>(QVariant(3.0)), std::nullopt);
    // An int is not among the normalized kinds, so the integer read refuses it.
    EXPECT_EQ(valueAs<qint64>(QVariant(int(3))), std::nullopt) << "only normalized values are stored";
    // 2^53 + 1 has no exact double. The read gives the nearest one, which matches the same
    // conversion done here.
    EXPECT_EQ(valueAs<double>(QVariant(qint64((1LL << 53) + 1))), double((1LL << 53) + 1));
    EXPECT_EQ(valueAs<double>(QVariant(2.5)), 2.5);
    EXPECT_EQ(valueAs<double>(QVariant(true)), std::nullopt);
    // Text and data are never converted into each other, even when their bytes match.
    EXPECT_EQ(valueAs<QString>(QVariant(QByteArray("1"))), std::nullopt);
    EXPECT_EQ(valueAs<QByteArray>(QVariant(QString("1"))), std::nullopt);
    EXPECT_EQ(valueAs<bool>(QVariant()), std::nullopt);
}

} // namespace defaults_codec_test
