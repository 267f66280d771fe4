/*
 * Checks JsonFlatObject::parse against QJsonDocument over a table of texts. A text the reader
 * takes must hold the same keys, with the same kinds and values, that Qt reads from it. A text it
 * declines must give no object: a nested object or list, a repeated or escaped key, a broken
 * surrogate, a raw control character, bad or overlong UTF-8, a number outside double's normal
 * range, or broken syntax.
 */
#include "music/simulated/JsonFlatObject.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace json_flat_object_test {

// Each text the reader takes gives what Qt's parser gives; each it declines is left to
// Qt's parser, which then reads it (or names its fault).
TEST(JsonFlatObject, ReadsPlainObjectsAsQtsParserDoesAndDeclinesTheRest)
{
    const struct {
        const char* name;
        QByteArray text;
        // True where parse must give an object; Qt's parser must then read the same text without
        // error as well.
        bool taken;
    } cases[] = {
        {"a track", R"({"id": "0000000000000001", "name": "One", "duration": 60, "enabled": false})", true},
        {"nothing", " {\n} ", true},
        {"JSON's whitespace", "\r\n{\t\"a\"\n:\r1 ,\"b\" : true\t}\n", true},
        {"the short escapes", R"({"name": "a\"b\\c\/d\be\ff\ng\rh\ti"})", true},
        {"escapes between plain runs", R"({"name": "\u0041b\u00e9c\u20ACd\n"})", true},
        {"a surrogate pair", R"({"name": "\ud83c\udfb5 and \uD83C\uDFB6"})", true},
        {"UTF-8 as it is", "{\"name\": \"Caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb5\", \"k\xc3\xa9y\": 1}", true},
        {"numbers", R"({"a": 0, "b": -0, "c": 1.5, "d": 1e3, "e": 2.5E-3, "f": -1.25e+2, "g": 5.000,
                        "h": 123456789012345678, "i": 12345678901234567890, "j": 0.1, "k": 1.7976931348623157e308})",
         true},
        {"true, false and null", R"({"t": true, "f": false, "n": null})", true},
        {"unknown keys", R"({"id": "0000000000000001", "mood": "calm", "bpm": 120})", true},
        {"a nested object", R"({"name": "One", "extra": {"a": 1}})", false},
        {"a nested list", R"({"name": "One", "extra": [1]})", false},
        {"a key given twice", R"({"name": "One", "name": "Two"})", false},
        {"a key spelled with an escape", R"({"n\u0061me": "One"})", false},
        {"a lone high surrogate", R"({"name": "\ud83c x"})", false},
        {"a lone low surrogate", R"({"name": "\udfb5"})", false},
        {"a control character", "{\"name\": \"a\tb\"}", false},
        {"bytes that are no UTF-8", "{\"name\": \"\xff\"}", false},
        {"an overlong UTF-8 form", "{\"name\": \"\xc0\xaf\"}", false},
        {"a UTF-8 surrogate", "{\"name\": \"\xed\xa0\x80\"}", false},
        {"an unknown escape", R"({"name": "\x41"})", false},
        {"a short \\u", R"({"name": "\u00e"})", false},
        {"a number too large", R"({"duration": 1e400})", false},
        {"a number too small", R"({"duration": 1e-400})", false},
        {"a number below the normal range", R"({"duration": 1e-310})", false},
        {"a leading zero", R"({"duration": 01})", false},
        {"a point without digits", R"({"duration": 1.})", false},
        {"an exponent without digits", R"({"duration": 1e})", false},
        {"a misspelt word", R"({"enabled": tru})", false},
        {"a trailing comma", R"({"name": "One",})", false},
        {"no value", R"({"name": })", false},
        {"no end", R"({"name": "One")", false},
        {"an unclosed text", R"({"name": "One})", false},
        {"text after the object", R"({"name": "One"} x)", false},
        {"no object", R"("name")", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<JsonFlatObject> flat = JsonFlatObject::parse(c.text);
        ASSERT_EQ(flat.has_value(), c.taken);
        // Declined texts are not compared with Qt, which reads several of them anyway, such as the
        // repeated key or the nested values.
        if (!flat)
            continue;
        QJsonParseError error;
        const QJsonObject expected = QJsonDocument::fromJson(c.text, &error).object();
        ASSERT_EQ(error.error, QJsonParseError::NoError);
        // Equal sizes, together with the loop over Qt's keys, mean the reader adds no key of its
        // own.
        EXPECT_EQ(flat->size(), expected.size());
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            SCOPED_TRACE(it.key().toStdString());
            const QByteArray key = it.key().toUtf8();
            // The key is handed over as its UTF-8 bytes wrapped in QLatin1String, so for "kéy" the
            // lookup gets the four bytes k, C3, A9, y.
            const JsonFlatValue& value = flat->value(QLatin1String(key));
            EXPECT_EQ(value.isString(), it->isString());
            EXPECT_EQ(value.isDouble(), it->isDouble());
            EXPECT_EQ(value.isBool(), it->isBool());
            EXPECT_EQ(value.isNull(), it->isNull());
            // All three conversions are compared for every value, whatever its kind. A conversion
            // of the wrong kind, such as toString of a number, must give what Qt gives.
            EXPECT_EQ(value.toString(), it->toString());
            // EXPECT_EQ compares the doubles exactly, so 123456789012345678 and
            // 1.7976931348623157e308 must round to the very double Qt makes. Since -0 == 0, the
            // sign of zero is not checked.
            EXPECT_EQ(value.toDouble(), it->toDouble());
            EXPECT_EQ(value.toBool(), it->toBool());
        }
    }
    EXPECT_TRUE(JsonFlatObject::parse(R"({"a": 1})")->value(QLatin1String("b")).isUndefined());
}

} // namespace json_flat_object_test
