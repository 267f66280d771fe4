/*
 * Stores the dials as compact JSON and reads them back. dialsFromJSON parses the whole array
 * through dialFromJSON, and one bad entry rejects every dial. loadDials takes the stored data when
 * it parses to at least one dial. Otherwise it builds a single "Main" dial from the older station
 * list and last station. Unreadable stored bytes are first kept aside through Defaults and
 * reported on standard error.
 */
#include "Dial.h"

#include "RadioDefaults.h"

#include "platform/files/Defaults.h"
#include "platform/process/StandardError.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QUuid>

namespace {

const QString kID = QStringLiteral("id");
const QString kName = QStringLiteral("name");
const QString kStations = QStringLiteral("stations");
const QString kLast = QStringLiteral("last");

std::optional<Dial> dialFromJSON(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue id = object.value(kID);
    const QJsonValue name = object.value(kName);
    const QJsonValue stations = object.value(kStations);
    if (!id.isString() || !name.isString() || !stations.isArray())
        return std::nullopt;

    // The dial starts with no stations and no last station; "last" is filled in only further down.
    Dial dial{id.toString(), name.toString(), {}, std::nullopt};
    const QJsonArray ids = stations.toArray();
    dial.stations.reserve(ids.size());
    for (const QJsonValue& station : ids) {
        // A single non-string id rejects this dial, and through dialsFromJSON every dial with it.
        if (!station.isString())
            return std::nullopt;
        dial.stations.append(station.toString());
    }

    const QJsonValue last = object.value(kLast);
    // An absent "last" and a JSON null both read as none; any other type, such as {"last": 3},
    // rejects the dial.
    if (last.isString())
        dial.last = last.toString();
    else if (!last.isUndefined() && !last.isNull())
        return std::nullopt;
    return dial;
}

} // namespace

QString newDialID()
{
    // The hex digits of the random UUID are upper-cased and the braces are left off, giving 36
    // characters with hyphens.
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QByteArray dialsJSON(const QList<Dial>& dials)
{
    QJsonArray array;
    for (const Dial& dial : dials) {
        QJsonObject object{
            {kID, dial.id},
            {kName, dial.name},
            {kStations, QJsonArray::fromStringList(dial.stations)},
        };
        // "last" is written only when set, so its absence reads back as none in dialFromJSON.
        if (dial.last)
            object.insert(kLast, *dial.last);
        array.append(object);
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

std::optional<QList<Dial>> dialsFromJSON(const QByteArray& data)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QList<Dial> dials;
    for (const QJsonValue& value : document.array()) {
        std::optional<Dial> dial = dialFromJSON(value);
        if (!dial)
            return std::nullopt;
        dials.append(std::move(*dial));
    }
    return dials;
}

namespace {

// The dials fall back to "Main" as a whole, which overwrites them at the next save:
// what could not be read is kept for the user first.
void keepUnreadableDialsAside(const Defaults& defaults, const QByteArray& bytes)
{
    const QString aside = defaults.keepValueAside(Defaults::applicationDomain, RadioDefaults::dials, bytes);
    const QString line = aside.isEmpty()
        ? QStringLiteral("Mivaro: the stored dials could not be read and could not be kept; the dials start again from \"Main\"")
        : QStringLiteral("Mivaro: the stored dials could not be read; they were kept as %1 and the dials start again from \"Main\"")
              .arg(QDir::toNativeSeparators(aside));
    StandardError::report(line);
}

} // namespace

QList<Dial> loadDials()
{
    Defaults& defaults = Defaults::standard();
    const QVariant stored = defaults.valueIn(Defaults::applicationDomain, RadioDefaults::dials);
    // An empty array parses but gives no dials, so it falls through to "Main" without being kept
    // aside. Only bytes that fail to parse, or a stored string where data was expected, are kept
    // aside. A missing value keeps nothing aside.
    if (const std::optional<QByteArray> data = defaults.dataValue(RadioDefaults::dials)) {
        std::optional<QList<Dial>> dials = dialsFromJSON(*data);
        if (dials && !dials->isEmpty())
            return *dials;
        if (!dials)
            keepUnreadableDialsAside(defaults, *data);
    } else if (stored.metaType() == QMetaType::fromType<QString>()) {
        keepUnreadableDialsAside(defaults, stored.toString().toUtf8());
    }
    // Before dials there was one station list and one last station.
    return {Dial{newDialID(), QStringLiteral("Main"),
                 RadioDefaults::texts(RadioDefaults::stations).value_or(QStringList()),
                 Defaults::standard().stringValue(RadioDefaults::lastStation)}};
}
