/*
 * Converts user-default values between QVariant and the tagged JSON spelling of a domain file. A
 * value to be stored first passes through normalized, which folds it into the seven types; encode
 * handles only those types, and decode reads them back. parseDomain splits a file's bytes into
 * decoded values and raw entries it could not decode, and serializeDomain writes both back, so
 * unreadable entries survive a rewrite. sameValue decides whether storing a value is a change at
 * all.
 */
#include "platform/files/DefaultsCodec.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>
#include <limits>

namespace DefaultsCodec {

namespace {

// Tag names for the one-key objects that mark a value's type. encode never writes the integer tag,
// since integers go out as plain numbers; decode still accepts it.
const QString kReal = QStringLiteral("real");
const QString kInteger = QStringLiteral("integer");
const QString kData = QStringLiteral("data");
const QString kDictionary = QStringLiteral("dictionary");

} // namespace

std::optional<QVariant> normalized(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return QVariant(value.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        // Every signed type and every unsigned type narrower than 64 bits fits in qint64, so all
        // of them become one integer type.
        return QVariant(qint64(value.toLongLong()));
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong n = value.toULongLong();
        // Only 64-bit unsigned values above the qint64 maximum (2^63 and up) have no place, and
        // they make the whole value unplaceable.
        if (n > qulonglong(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return QVariant(qint64(n));
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return QVariant(value.toDouble());
    case QMetaType::QString:
        return QVariant(value.toString());
    case QMetaType::QByteArray:
        return QVariant(value.toByteArray());
    // A QStringList becomes an array of texts, so it reads back as an array.
    case QMetaType::QStringList: {
        QVariantList list;
        for (const QString& s : value.toStringList())
            list.append(QVariant(s));
        return QVariant(list);
    }
    case QMetaType::QVariantList: {
        QVariantList list;
        for (const QVariant& element : value.toList()) {
            auto n = normalized(element);
            // One unplaceable element rejects the whole array rather than dropping just that
            // element.
            if (!n)
                return std::nullopt;
            list.append(*n);
        }
        return QVariant(list);
    }
    case QMetaType::QVariantMap:
    // A QVariantHash becomes a QVariantMap, whose keys are sorted; sameValue depends on that
    // order.
    case QMetaType::QVariantHash: {
        QVariantMap map;
        const QVariantMap source = value.toMap();
        for (auto it = source.begin(); it != source.end(); ++it) {
            auto n = normalized(it.value());
            if (!n)
                return std::nullopt;
            map.insert(it.key(), *n);
        }
        return QVariant(map);
    }
    // Anything else, including an invalid QVariant, has no place among the seven types.
    default:
        return std::nullopt;
    }
}

bool sameValue(const QVariant& a, const QVariant& b)
{
    // Differing types are never the same value, so an integer 3 and a double 3.0 differ.
    if (a.metaType() != b.metaType())
        return false;
    switch (a.metaType().id()) {
    case QMetaType::Double: {
        const double x = a.toDouble(), y = b.toDouble();
        // NaN never equals itself under ==, so two NaNs are checked explicitly; a NaN and a number
        // differ.
        if (std::isnan(x) || std::isnan(y))
            return std::isnan(x) && std::isnan(y);
        // 0.0 == -0.0 holds, so the sign bit is what tells them apart.
        return x == y && std::signbit(x) == std::signbit(y);
    }
    case QMetaType::QVariantList: {
        const QVariantList x = a.toList(), y = b.toList();
        if (x.size() != y.size())
            return false;
        for (qsizetype i = 0; i < x.size(); ++i)
            if (!sameValue(x[i], y[i]))
                return false;
        return true;
    }
    case QMetaType::QVariantMap: {
        const QVariantMap x = a.toMap(), y = b.toMap();
        if (x.size() != y.size())
            return false;
        // Both maps are sorted by key, so walking them side by side pairs equal keys whenever the
        // key sets match.
        for (auto i = x.begin(), j = y.begin(); i != x.end(); ++i, ++j)
            if (i.key() != j.key() || !sameValue(i.value(), j.value()))
                return false;
        return true;
    }
    default:
        return a == b;
    }
}

namespace {

QJsonValue encodeReal(double d)
{
    // JSON has no number for NaN or the infinities, so these go out as words; decodeReal reads the
    // same words back.
    if (std::isnan(d))
        return QStringLiteral("nan");
    if (std::isinf(d))
        return d > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    if (d == 0 && std::signbit(d))
        return QStringLiteral("-0");  // JSON writers drop the sign of zero
    // A finite double goes out as a plain number; encode wraps it in the real tag, so 3.0 written
    // as 3 still reads back as a double.
    return d;
}

} // namespace

QJsonValue encode(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool();
    // Only qint64 is handled here because normalized has already turned every integer type into
    // it.
    case QMetaType::LongLong:
        return qint64(value.toLongLong());
    case QMetaType::Double:
        return QJsonObject{{kReal, encodeReal(value.toDouble())}};
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QByteArray:
        return QJsonObject{{kData, QString::fromLatin1(value.toByteArray().toBase64())}};
    case QMetaType::QVariantList: {
        QJsonArray array;
        for (const QVariant& element : value.toList())
            array.append(encode(element));
        return array;
    }
    case QMetaType::QVariantMap: {
        QJsonObject object;
        const QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            object.insert(it.key(), encode(it.value()));
        // Wrapping keeps a dictionary whose only key is "real" or "data" from being read back as a
        // double or as data.
        return QJsonObject{{kDictionary, object}};
    }
    default:
        return QJsonValue(QJsonValue::Null);  // unreachable: values are normalized on the way in
    }
}

namespace {

std::optional<double> decodeReal(const QJsonValue& j)
{
    // A plain number under the real tag is read as a double, for example {"real": 3} gives 3.0.
    if (j.isDouble())
        return j.toDouble();
    // toString gives an empty text for a non-string, which matches no word and so gives nothing.
    const QString s = j.toString();
    if (s == QLatin1String("nan"))
        return std::numeric_limits<double>::quiet_NaN();
    if (s == QLatin1String("inf"))
        return std::numeric_limits<double>::infinity();
    if (s == QLatin1String("-inf"))
        return -std::numeric_limits<double>::infinity();
    if (s == QLatin1String("-0"))
        return -0.0;
    return std::nullopt;
}

} // namespace

std::optional<QVariant> decode(const QJsonValue& j)
{
    switch (j.type()) {
    case QJsonValue::Bool:
        return QVariant(j.toBool());
    case QJsonValue::Double: {
        // Qt's parser keeps integral numbers as exact 64-bit integers.
        const QVariant n = j.toVariant();
        // 42 is read as the integer 42, and 1.5 as a double.
        if (n.metaType().id() == QMetaType::LongLong)
            return QVariant(qint64(n.toLongLong()));
        return QVariant(j.toDouble());  // a hand-written 1.5: nothing else it could mean
    }
    case QJsonValue::String:
        return QVariant(j.toString());
    case QJsonValue::Array: {
        QVariantList list;
        for (const QJsonValue& element : j.toArray()) {
            auto v = decode(element);
            if (!v)
                return std::nullopt;
            list.append(*v);
        }
        return QVariant(list);
    }
    case QJsonValue::Object: {
        const QJsonObject object = j.toObject();
        // A tagged value has exactly one key; an empty object or one with several keys is left for
        // parseDomain to keep raw.
        if (object.size() != 1)
            return std::nullopt;
        const QString tag = object.begin().key();
        const QJsonValue inner = object.begin().value();
        if (tag == kReal) {
            if (auto d = decodeReal(inner))
                return QVariant(*d);
        } else if (tag == kInteger) {
            // The integer tag accepts a JSON integer or its decimal text, for example {"integer":
            // "42"}.
            if (auto v = decode(inner); v && v->metaType().id() == QMetaType::LongLong)
                return v;
            bool ok = false;
            const qint64 n = inner.toString().toLongLong(&ok);
            if (ok)
                return QVariant(n);
        } else if (tag == kData && inner.isString()) {
            auto result = QByteArray::fromBase64Encoding(inner.toString().toLatin1(),
                                                         QByteArray::AbortOnBase64DecodingErrors);
            if (result)
                return QVariant(*result);
        } else if (tag == kDictionary && inner.isObject()) {
            QVariantMap map;
            const QJsonObject entries = inner.toObject();
            for (auto it = entries.begin(); it != entries.end(); ++it) {
                auto v = decode(it.value());
                if (!v)
                    return std::nullopt;
                map.insert(it.key(), *v);
            }
            return QVariant(map);
        }
        // Reached for an unknown tag, a tag holding the wrong kind of JSON, or an unreadable inner
        // value.
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

DomainFile parseDomain(const QByteArray& bytes)
{
    DomainFile parsed;
    // A file of only whitespace is an empty domain, not a broken one.
    if (bytes.trimmed().isEmpty())
        return parsed;  // nothing a user could lose: an empty domain
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // Malformed JSON, or a top-level array or scalar, marks the file broken and leaves it with no
    // values.
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        parsed.broken = true;
        return parsed;
    }
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // An entry that spells no value is kept as raw JSON so that it is written back unchanged.
        if (auto v = decode(it.value()))
            parsed.values.insert(it.key(), *v);
        else
            parsed.unknown.insert(it.key(), it.value());
    }
    return parsed;
}

QByteArray serializeDomain(const Values& values, const QJsonObject& unknown)
{
    // Raw entries go in first, so a key that also has a decoded value is written in that value's
    // spelling.
    QJsonObject object = unknown;
    for (auto it = values.begin(); it != values.end(); ++it)
        object.insert(it.key(), encode(it.value()));
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

} // namespace DefaultsCodec
