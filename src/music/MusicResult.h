#pragma once

#include "MusicError.h"

#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

// The outcome of a Music operation: a value of T or a MusicError. Failures are
// values, never exceptions, so they cross the Music queue like any result.
template <typename T>
class MusicResult {
public:
    using ValueType = T;

    MusicResult(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
    MusicResult(MusicError error) : m_state(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }

    // Only when ok().
    const T& value() const& { return std::get<0>(m_state); }
    T& value() & { return std::get<0>(m_state); }
    // By value, so that a temporary result can be read in a range-for.
    T value() && { return std::get<0>(std::move(m_state)); }
    const T* operator->() const { return &value(); }
    const T& operator*() const { return value(); }

    // Only when !ok().
    const MusicError& error() const { return std::get<1>(m_state); }

    T valueOr(T fallback) const { return ok() ? value() : std::move(fallback); }

    bool operator==(const MusicResult&) const = default;

private:
    std::variant<T, MusicError> m_state;
};

// The outcome of an operation that gives nothing back but may fail.
template <>
class MusicResult<void> {
public:
    using ValueType = void;

    MusicResult() = default;  // success
    MusicResult(MusicError error) : m_error(std::move(error)) {}

    bool ok() const { return !m_error.has_value(); }
    explicit operator bool() const { return ok(); }
    const MusicError& error() const { return *m_error; }

    bool operator==(const MusicResult&) const = default;

private:
    std::optional<MusicError> m_error;
};

template <typename R>
inline constexpr bool isMusicResult = false;
template <typename T>
inline constexpr bool isMusicResult<MusicResult<T>> = true;
