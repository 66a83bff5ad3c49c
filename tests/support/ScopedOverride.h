#pragma once

#include <utility>

namespace mivo::test {

/// Replaces a global for as long as it lives and puts the earlier value back when it ends: a
/// hook (`Msg::PopText`), a singleton pointer (`UIRoot::inst`) or any other static a test sets.
/// A test that replaces one through this cannot leak it into the tests that run after it in the
/// same process, whatever way it ends.
///
///     const ScopedOverride popText(Msg::PopText, [&](tk::Vec2, const std::string& text, float, int) {
///         shown = text;
///     });
///
/// Made with the global alone, it only saves and restores, so that code under test may change
/// the global meanwhile.
template <class T> class ScopedOverride {
public:
    /// Saves the global; the destructor puts this value back.
    explicit ScopedOverride(T& global) : global_(global), saved_(global) {}
    /// Saves the global and replaces it by `value`.
    template <class U>
    ScopedOverride(T& global, U&& value)
        : global_(global), saved_(std::exchange(global, std::forward<U>(value))) {}
    ~ScopedOverride() { global_ = std::move(saved_); }

    ScopedOverride(const ScopedOverride&) = delete;
    ScopedOverride& operator=(const ScopedOverride&) = delete;
    ScopedOverride(ScopedOverride&&) = delete;
    ScopedOverride& operator=(ScopedOverride&&) = delete;

    /// The value the global had before.
    const T& Saved() const { return saved_; }

private:
    T& global_;
    T saved_;
};

template <class T, class U> ScopedOverride(T&, U&&) -> ScopedOverride<T>;

} // namespace mivo::test
