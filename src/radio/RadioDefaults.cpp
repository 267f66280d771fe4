/*
 * Converts between the defaults store's variant arrays and dictionaries and plain text lists and
 * maps. Reads are all-or-nothing: a missing key, or any element that is not a QString, gives
 * nullopt, never a partial result. Writes replace the whole stored value.
 */
#include "RadioDefaults.h"

#include "platform/files/Defaults.h"

#include <QVariantMap>

namespace RadioDefaults {

std::optional<QStringList> texts(const QString& key)
{
    const std::optional<QVariantList> array = Defaults::standard().arrayValue(key);
    if (!array)
        return std::nullopt;
    QStringList list;
    list.reserve(array->size());
    for (const QVariant& element : *array) {
        // The type is checked exactly, so a value convertible to text still fails the read. For
        // example, ["a", 3] reads as nullopt, not ["a", "3"].
        if (element.metaType().id() != QMetaType::QString)
            return std::nullopt;
        list.append(element.toString());
    }
    return list;
}

std::optional<QHash<QString, QString>> textMap(const QString& key)
{
    const std::optional<QVariantMap> dictionary = Defaults::standard().dictionaryValue(key);
    if (!dictionary)
        return std::nullopt;
    QHash<QString, QString> map;
    map.reserve(dictionary->size());
    for (auto it = dictionary->constBegin(); it != dictionary->constEnd(); ++it) {
        // As with arrays, one non-text value makes the whole dictionary read as absent.
        if (it.value().metaType().id() != QMetaType::QString)
            return std::nullopt;
        map.insert(it.key(), it.value().toString());
    }
    return map;
}

void setTexts(const QString& key, const QStringList& values)
{
    QVariantList array;
    array.reserve(values.size());
    for (const QString& value : values)
        array.append(value);
    Defaults::standard().setArray(key, array);
}

void setTextMap(const QString& key, const QHash<QString, QString>& values)
{
    // QVariantMap keeps its keys sorted, so the hash's unspecified order does not change what is
    // stored.
    QVariantMap dictionary;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        dictionary.insert(it.key(), it.value());
    Defaults::standard().setDictionary(key, dictionary);
}

} // namespace RadioDefaults
