/*
 * Supplies the result views that need more than a plain return: float results are cut to integers
 * with saturation or printed as text, and a view that a result type does not support throws
 * NotImplementedError.
 */
#include "core/MsgResults.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace mivo {

namespace {

[[noreturn]] void Unsupported(const char* record, const char* view) {
    throw NotImplementedError(std::string(record) + " has no " + view + " view");
}

// Truncation toward zero that saturates instead of overflowing: a NaN reads 0 and values
// beyond the target range read its nearest end.
template <class Int> Int Truncate(float v) {
    if (std::isnan(v))
        return 0;
    const double t = std::trunc(static_cast<double>(v));
    if (t <= static_cast<double>(std::numeric_limits<Int>::min()))
        return std::numeric_limits<Int>::min();
    // As a double, the 64-bit maximum rounds up to 2^63, so >= also catches exactly 2^63, which
    // the cast could not hold. Read as 32 bits, 3e9 gives 2147483647 and -2.7 gives -2.
    if (t >= static_cast<double>(std::numeric_limits<Int>::max()))
        return std::numeric_limits<Int>::max();
    return static_cast<Int>(t);
}

} // namespace

float MsgRstBool::F_() const {
    Unsupported("MsgRstBool", "F_");
}

std::int64_t MsgRstFloat::L_() const {
    return Truncate<std::int64_t>(Result_);
}
std::int32_t MsgRstFloat::I_() const {
    return Truncate<std::int32_t>(Result_);
}

std::string MsgRstFloat::S_() const {
    char text[32];
    // Seven digits hide the float's binary tail: 0.1f gives "0.1", and 16777216 gives
    // "1.677722e+07".
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(Result_));
    return text;
}

float MsgRstStr::F_() const {
    Unsupported("MsgRstStr", "F_");
}

std::int64_t MsgRstListTaskData::L_() const {
    Unsupported("MsgRstListTaskData", "L_");
}
std::int32_t MsgRstListTaskData::I_() const {
    Unsupported("MsgRstListTaskData", "I_");
}
bool MsgRstListTaskData::B_() const {
    Unsupported("MsgRstListTaskData", "B_");
}
std::string MsgRstListTaskData::S_() const {
    Unsupported("MsgRstListTaskData", "S_");
}
float MsgRstListTaskData::F_() const {
    Unsupported("MsgRstListTaskData", "F_");
}

} // namespace mivo
