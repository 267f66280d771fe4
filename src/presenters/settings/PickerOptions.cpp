/*
 * Builds and searches the pickers' entries as QVariantMaps that QML reads through the label, value
 * and divider keys.
 */
#include "PickerOptions.h"

namespace PickerOptions {

namespace {

const QString labelKey = QStringLiteral("label");
const QString valueKey = QStringLiteral("value");
const QString dividerKey = QStringLiteral("divider");

} // namespace

QVariantMap option(const QString& label, const QVariant& value)
{
    return {{labelKey, label}, {valueKey, value}, {dividerKey, false}};
}

QVariantMap divider()
{
    return {{labelKey, QString()}, {valueKey, QVariant()}, {dividerKey, true}};
}

int indexOf(const QVariantList& options, const QVariant& value)
{
    for (qsizetype i = 0; i < options.size(); ++i) {
        // Dividers are skipped even though their empty value would equal a searched empty
        // QVariant.
        const QVariantMap entry = options[i].toMap();
        if (!entry.value(dividerKey).toBool() && entry.value(valueKey) == value)
            return int(i);
    }
    return -1;
}

std::optional<QVariant> valueAt(const QVariantList& options, int index)
{
    // QList::value yields an empty map for an index out of range, for example -1 or size, so one
    // check covers both cases.
    const QVariantMap entry = options.value(index).toMap();
    if (entry.isEmpty() || entry.value(dividerKey).toBool())
        return std::nullopt;
    return entry.value(valueKey);
}

} // namespace PickerOptions
