#pragma once

#include "toolkit/HandlePtr.h"

#include <glib-object.h>

namespace tk {

/// Owns one reference to a GObject: a pango layout, context or font map, a librsvg handle.
template <class T> using GObjectPtr = HandlePtr<T, g_object_unref>;
/// Owns an error reported by a glib-based library.
using GErrorPtr = HandlePtr<GError, g_error_free>;
/// Owns a string allocated by glib.
using GCharPtr = HandlePtr<gchar, g_free>;

} // namespace tk
