#pragma once

#include <QMetaMethod>
#include <QMetaProperty>
#include <QObject>

// What the look's stored settings share: a field set with its own signal only on
// a real change, and one signal for a change of any of them.
namespace StoredSetting {

template <typename Owner, typename T>
bool assign(Owner* owner, T& field, const T& value, void (Owner::*changed)())
{
    if (field == value)
        return false;
    field = value;
    Q_EMIT(owner->*changed)();
    return true;
}

// Connects the change signal of every writable property the object's own class
// declares to `anyChange`.
inline void forwardEveryChange(QObject* object, const QMetaMethod& anyChange)
{
    const QMetaObject* meta = object->metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (property.isWritable() && property.hasNotifySignal())
            QObject::connect(object, property.notifySignal(), object, anyChange);
    }
}

}  // namespace StoredSetting
