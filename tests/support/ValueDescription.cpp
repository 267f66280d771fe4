/*
 * Spells a QVariant out as a string that names its exact type, recursing into lists and maps, so
 * values that compare equal loosely still print differently.
 */
#include "ValueDescription.h"

#include <QString>

#include <cmath>

std::string describe(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::UnknownType:
        return "absent";
    case QMetaType::Bool:
        return v.toBool() ? "flag(true)" : "flag(false)";
    case QMetaType::LongLong:
        return "integer(" + std::to_string(v.toLongLong()) + ")";
    case QMetaType::Double: {
        const double d = v.toDouble();
        // NaN is written by hand; 17 significant digits keep distinct doubles apart, e.g. 0.1
        // prints as 0.10000000000000001.
        return "double(" + (std::isnan(d) ? std::string("nan") : QString::number(d, 'g', 17).toStdString()) + ")";
    }
    case QMetaType::QString:
        return "text(" + v.toString().toStdString() + ")";
    case QMetaType::QByteArray:
        return "data(" + v.toByteArray().toHex().toStdString() + ")";
    case QMetaType::QVariantList: {
        std::string s = "array[";
        for (const QVariant& e : v.toList())
            s += describe(e) + ",";
        return s + "]";
    }
    case QMetaType::QVariantMap: {
        std::string s = "dictionary{";
        const QVariantMap m = v.toMap();
        // A QVariantMap iterates in key order, so the text does not depend on the order keys were
        // inserted.
        for (auto it = m.begin(); it != m.end(); ++it)
            s += it.key().toStdString() + ":" + describe(it.value()) + ",";
        return s + "}";
    }
    default:
        return std::string("unexpected type ") + v.metaType().name();
    }
}
