/*
 * Checks jsonListSlices, which finds the list under one key of the top-level object and gives the
 * byte ranges of that list and of each object in it. Where it gives nothing, the whole text needs
 * a full parse. That happens when the key is missing, only nested, or repeated; when any key is
 * spelled with an escape; when an element is not an object; on broken syntax; on a byte order
 * mark; and on empty text.
 */
#include "music/simulated/JsonListSlices.h"

#include <QByteArray>
#include <QByteArrayList>

#include <gtest/gtest.h>

#include <optional>

namespace json_list_slices_test {

TEST(JsonListSlices, FindsEachObjectOfTheTopLevelListAndNothingElse)
{
    const struct {
        const char* name;
        QByteArray text;
        std::optional<QByteArrayList> elements;  // none: the text must be parsed whole
    } cases[] = {
        {"two objects", R"({"tracks": [{"a": 1}, {"b": [2, {"c": 3}]}]})",
         QByteArrayList{R"({"a": 1})", R"({"b": [2, {"c": 3}]})"}},
        {"an empty list", R"({"tracks": [ ]})", QByteArrayList{}},
        {"JSON's whitespace around everything", " \n{\t\"tracks\"\r: [\n{} ,\n{ }\n]\n}\n ",
         QByteArrayList{"{}", "{ }"}},
        {"the list amid other keys",
         R"({"volume": 60, "tracks": [{}], "playlists": [{"tracks": ["x"]}], "on": true, "none": null})",
         QByteArrayList{"{}"}},
        {"brackets and quotes within texts", R"({"s": "]}", "tracks": [{"n": "a}]\"{[", "m": "\\"}]})",
         QByteArrayList{R"({"n": "a}]\"{[", "m": "\\"})"}},
        {"no such key", R"({"playlists": [{}]})", std::nullopt},
        {"the key only deeper down", R"({"library": {"tracks": [{}]}})", std::nullopt},
        {"the key twice", R"({"tracks": [{}], "tracks": [{}]})", std::nullopt},
        {"the key spelled with an escape", R"({"tr\u0061cks": [{}]})", std::nullopt},
        {"another key spelled with an escape", R"({"tracks": [{}], "\u0061": 1})", std::nullopt},
        {"not a list", R"({"tracks": {}})", std::nullopt},
        {"an element that is no object", R"({"tracks": [{}, 3]})", std::nullopt},
        {"a list as an element", R"({"tracks": [[]]})", std::nullopt},
        {"a comma too many", R"({"tracks": [{},]})", std::nullopt},
        {"a missing comma", R"({"tracks": [{} {}]})", std::nullopt},
        {"an object that does not close", R"({"tracks": [{"a": 1])", std::nullopt},
        {"a text that does not close", R"({"tracks": [{"a": "1}]})", std::nullopt},
        {"a text ending in its escape", "{\"tracks\": [{\"a\": \"\\", std::nullopt},
        {"more after the top object", R"({"tracks": [{}]} {})", std::nullopt},
        {"no top object", R"([{"tracks": [{}]}])", std::nullopt},
        {"a byte order mark", "\xEF\xBB\xBF{\"tracks\": [{}]}", std::nullopt},
        {"nothing", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The key counts only at the top level: under "library" it is not found, and the "tracks"
        // key inside a playlist object is passed over.
        const std::optional<JsonListSlices> slices = jsonListSlices(c.text, "tracks");
        ASSERT_EQ(slices.has_value(), c.elements.has_value());
        if (!slices)
            continue;
        QByteArrayList found;
        // Each element is a view into c.text, copied out here. It keeps the text's own spacing, so
        // "{ }" stays as written and a string holding brackets or quotes stays whole.
        for (const QByteArrayView element : slices->elements)
            found.append(element.toByteArray());
        EXPECT_EQ(found, *c.elements);
        // begin and end are offsets into c.text, with end one past the last byte, so the slice
        // covers the list with both its brackets: for "an empty list" it is "[ ]".
        const QByteArray list = c.text.sliced(slices->begin, slices->end - slices->begin);
        EXPECT_TRUE(list.startsWith('[') && list.endsWith(']')) << list.toStdString();
    }
}

} // namespace json_list_slices_test
