#pragma once

#include <atomic>

// The process-wide instance of a swappable service: the one installed, else the
// service's built-in one. One slot per service type. Reads are safe from any
// thread (workers read the clock and scheduler); installing is for the main
// thread, before the workers that read the slot start or after they stop.
//
// A service with a built-in instance defines it once, next to it, and declares
// that specialisation in its header, so that every reader sees it:
//
//     template <>
//     Clock& SharedInstance<Clock>::fallback();
//
// A service without one (nothing to do until the windowing layer installs it)
// reads installed() only.
template <typename T>
class SharedInstance {
public:
    SharedInstance() = delete;

    // The installed instance, else the built-in one (made on first use only).
    static T& current()
    {
        if (T* instance = installed())
            return *instance;
        return fallback();
    }

    // The installed instance; null when none is.
    static T* installed() { return s_installed.load(std::memory_order_acquire); }

    // Null puts the built-in instance back.
    static void install(T* instance) { s_installed.store(instance, std::memory_order_release); }

    // Takes instance out, but only when it is the installed one: for instances that
    // leave when they go, whatever was installed over them meanwhile.
    static void uninstall(const T& instance)
    {
        T* expected = const_cast<T*>(&instance);
        s_installed.compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel);
    }

    // Installs an instance for its lifetime, then puts back what was installed
    // before. Scopes nest; the inner one goes first.
    class Scope {
    public:
        explicit Scope(T& instance)
            : m_previous(s_installed.exchange(&instance, std::memory_order_acq_rel))
        {
        }
        ~Scope() { install(m_previous); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        T* const m_previous;
    };

private:
    static T& fallback();

    static inline std::atomic<T*> s_installed{nullptr};
};
