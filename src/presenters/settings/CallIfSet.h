#pragma once

#include <functional>

// Runs an action a view may have left unset (the pages' presenters hold their
// actions as std::function).
inline void callIfSet(const std::function<void()>& action)
{
    if (action)
        action();
}

inline void callIfSet(const std::function<void(bool)>& action, bool on)
{
    if (action)
        action(on);
}
