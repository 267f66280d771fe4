#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QVariant>

#include <optional>

// The user defaults' values and how a domain file spells them. A value is one of seven
// types, each held as one QVariant type: flag (bool), integer (qint64), double, text
// (QString), data (QByteArray), array (QVariantList of values) and dictionary
// (QVariantMap of values). Pure: no files, no threads.
//
// On disk a domain is one JSON object, key -> encoded value:
//   flag        true / false
//   integer     a plain JSON number (Qt reads and writes 64-bit integers exactly)
//   double      {"real": 1.5}, or {"real": "nan" | "inf" | "-inf" | "-0"} where JSON has no number
//   text        "a string"
//   data        {"data": "<base64>"}
//   array       [ ...encoded values... ]
//   dictionary  {"dictionary": { key: encoded value, ... }}
// The tags keep doubles apart from integers (JSON writes 3.0 as 3) and data apart from text.
// A value that decodes as none of these is kept as it was found and written back untouched.
namespace DefaultsCodec {

using Values = QHash<QString, QVariant>;

// The value as one of the seven types, with other integer and list types folded into
// them; nothing for a value that has no place among them (at any depth).
std::optional<QVariant> normalized(const QVariant& value);

// Stricter than QVariant's ==, which calls 3 and 3.0 equal: a change of type is a change,
// -0.0 differs from 0.0, and NaN equals NaN (so storing it again is no change).
bool sameValue(const QVariant& a, const QVariant& b);

// A normalized value as JSON, and back; decode gives nothing for JSON that spells no value.
QJsonValue encode(const QVariant& value);
std::optional<QVariant> decode(const QJsonValue& json);

// A domain file's contents. broken: the bytes are not a JSON object (an empty or blank
// file is an empty domain). unknown: the entries that decode as no value.
struct DomainFile {
    bool broken = false;
    Values values;
    QJsonObject unknown;
};
DomainFile parseDomain(const QByteArray& bytes);
QByteArray serializeDomain(const Values& values, const QJsonObject& unknown);

// A typed read: the value when it is of type T, else nothing.
template <typename T>
std::optional<T> valueAs(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<T>())
        return value.value<T>();
    return std::nullopt;
}

// A double read also takes an integer.
template <>
inline std::optional<double> valueAs<double>(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<qint64>())
        return double(value.value<qint64>());
    if (value.metaType() == QMetaType::fromType<double>())
        return value.value<double>();
    return std::nullopt;
}

} // namespace DefaultsCodec
