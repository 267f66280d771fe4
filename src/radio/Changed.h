#pragma once

// Sets a field and tells whether its value changed, so that a part's setter
// notifies only real changes: `if (assignChanged(m_on, on)) Q_EMIT onChanged();`
template <typename T>
bool assignChanged(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}
