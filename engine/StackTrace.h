#pragma once

#include <string>

namespace eng {

/// The calls that led here, innermost first, one "  at function (module+0xoffset)" line each,
/// leaving out the `skip` innermost frames besides this function's own. Names come from the
/// program's dynamic symbol table (functions it does not export show as module and offset,
/// which addr2line resolves); at most `depth` frames are listed.
std::string CurrentStackTrace(int skip = 0, int depth = 32);

} // namespace eng
