// Reads coerce as Apple event descriptors do for the values that replies carry;
// what cannot be coerced reads as nothing.

#include "music/Descriptor.h"

#include <QString>

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <ostream>

namespace descriptor_test {

// Each optional is the expected result of one reader; nullopt means that reader yields nothing for
// the value.
struct CoercionCase {
    const char* name;
    Descriptor value;
    std::optional<QString> text;
    std::optional<qint32> int32;
    std::optional<double> real;
    std::optional<bool> flag;
    std::optional<quint32> code;
    std::optional<QByteArray> data;
};

// Prints only the row name, so a failure names the row instead of dumping the whole struct.
void PrintTo(const CoercionCase& c, std::ostream* out)
{
    *out << c.name;
}

class DescriptorCoercion : public ::testing::TestWithParam<CoercionCase> {};

TEST_P(DescriptorCoercion, ReadsAsTheTableSays)
{
    // Every reader is tried on every value, so each row pins down all six coercions at once.
    const CoercionCase& c = GetParam();
    EXPECT_EQ(c.value.stringValue(), c.text);
    EXPECT_EQ(c.value.int32Value(), c.int32);
    EXPECT_EQ(c.value.doubleValue(), c.real);
    EXPECT_EQ(c.value.booleanValue(), c.flag);
    EXPECT_EQ(c.value.enumCodeValue(), c.code);
    EXPECT_EQ(c.value.dataValue(), c.data);
    // Only a list has items.
    if (c.value.type() != Descriptor::Type::List) {
        // No scalar counts as a one-item list.
        EXPECT_EQ(c.value.numberOfItems(), 0);
        EXPECT_EQ(c.value.item(1), std::nullopt);
    }
}

QString S(const char* text)
{
    return QString::fromUtf8(text);
}

constexpr auto none = std::nullopt;
const quint32 kRev = Descriptor::fourCharCode("kRev");

// Rows to note: text reads as a number only when it parses (" 42 " gives 42, "2.5" no integer),
// and as a flag for "TRUE". Integers read as flags only for 0 and 1. A real reads as an integer
// only when whole and in range (3.0 yes, 1e10 no). Booleans read as 0 or 1 but not as reals.
// Enumerations, data and lists read only as themselves or not at all. The name generator makes
// each row its own test.
INSTANTIATE_TEST_SUITE_P(
    Table, DescriptorCoercion,
    ::testing::Values(
        //           name              value                                  text            int32        real       flag   code  data
        CoercionCase{"Nothing",        Descriptor(),                          none,           none,        none,      none,  none, none},
        CoercionCase{"Text",           Descriptor::text(S("Blue")),           S("Blue"),      none,        none,      none,  none, none},
        CoercionCase{"EmptyText",      Descriptor::text(S("")),               S(""),          none,        none,      none,  none, none},
        CoercionCase{"NumberText",     Descriptor::text(S(" 42 ")),           S(" 42 "),      42,          42.0,      none,  none, none},
        CoercionCase{"RealText",       Descriptor::text(S("2.5")),            S("2.5"),       none,        2.5,       none,  none, none},
        CoercionCase{"FlagText",       Descriptor::text(S("TRUE")),           S("TRUE"),      none,        none,      true,  none, none},
        CoercionCase{"CodeText",       Descriptor::text(S("kRev")),           S("kRev"),      none,        none,      none,  none, none},
        CoercionCase{"Integer",        Descriptor::integer(7),                S("7"),         7,           7.0,       none,  none, none},
        CoercionCase{"IntegerOne",     Descriptor::integer(1),                S("1"),         1,           1.0,       true,  none, none},
        CoercionCase{"IntegerZero",    Descriptor::integer(0),                S("0"),         0,           0.0,       false, none, none},
        CoercionCase{"SmallestInteger", Descriptor::integer(std::numeric_limits<qint32>::min()), S("-2147483648"),
                     std::numeric_limits<qint32>::min(), -2147483648.0, none, none, none},
        CoercionCase{"Real",           Descriptor::real(2.5),                 S("2.5"),       none,        2.5,       none,  none, none},
        CoercionCase{"WholeReal",      Descriptor::real(3.0),                 S("3"),         3,           3.0,       none,  none, none},
        CoercionCase{"HugeReal",       Descriptor::real(1e10),                S("1e+10"),     none,        1e10,      none,  none, none},
        CoercionCase{"True",           Descriptor::boolean(true),             S("true"),      1,           none,      true,  none, none},
        CoercionCase{"False",          Descriptor::boolean(false),            S("false"),     0,           none,      false, none, none},
        CoercionCase{"Enumeration",    Descriptor::enumeration(kRev),         none,           none,        none,      none,  kRev, none},
        CoercionCase{"Data",           Descriptor::data("\x89PNG"),           none,           none,        none,      none,  none, QByteArray("\x89PNG")},
        CoercionCase{"List",           Descriptor::list({Descriptor::integer(1)}), none,      none,        none,      none,  none, none}),
    [](const ::testing::TestParamInfo<CoercionCase>& info) { return std::string(info.param.name); });

// Items are numbered from 1, so for three items 0 and 4 give nothing. A nested empty list still
// counts as one item.
TEST(Descriptor, ListItemsCountFromOne)
{
    const Descriptor list = Descriptor::list({Descriptor::text(S("a")), Descriptor::list({}), Descriptor::real(1.5)});
    EXPECT_EQ(list.numberOfItems(), 3);
    EXPECT_EQ(list.item(0), std::nullopt);
    EXPECT_EQ(list.item(1), Descriptor::text(S("a")));
    EXPECT_EQ(list.item(2)->type(), Descriptor::Type::List);
    EXPECT_EQ(list.item(3), Descriptor::real(1.5));
    EXPECT_EQ(list.item(4), std::nullopt);
    EXPECT_EQ(Descriptor::list({}).numberOfItems(), 0);
}

} // namespace descriptor_test
