#pragma once

#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// The entries of the settings pages' pop-up pickers: {label, value, divider}.
namespace PickerOptions {

QVariantMap option(const QString& label, const QVariant& value);
// A line between entries that cannot be chosen.
QVariantMap divider();
// The first entry that is no divider and holds this value; -1 for none.
int indexOf(const QVariantList& options, const QVariant& value);
// The value of the entry at this index; none for a divider or an index out of range.
std::optional<QVariant> valueAt(const QVariantList& options, int index);

} // namespace PickerOptions
