#pragma once

#include <memory>

namespace tk {

/// The deleter of a C handle: calls `Free` on it (never on null).
template <auto Free> struct FreeWith {
    /// Frees the handle.
    template <class T> void operator()(T* handle) const { Free(handle); }
};

/// Sole owner of a C handle that `Free` releases: `HandlePtr<cairo_t, cairo_destroy>`.
template <class T, auto Free> using HandlePtr = std::unique_ptr<T, FreeWith<Free>>;

} // namespace tk
