#pragma once

#include "core/IPool.h"
#include "core/MsgID.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace mivo {

/// Raised by a result view that the result type does not support.
class NotImplementedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

/// A message on the bus: an identifier plus the payload of the concrete record type.
/// Records are pooled; the bus returns a message to its pool when its dispatch ends.
struct IMsg : IPool {
    MsgID ID_{};
};

/// A handler's answer, readable through five views of the same value. Results are pooled and
/// recycled by the bus at its next update, so a sender reads one at once and never keeps it.
struct IMsgRst : IPool {
    virtual std::int64_t L_() const = 0;
    virtual std::int32_t I_() const = 0;
    virtual bool B_() const = 0;
    virtual std::string S_() const = 0;
    virtual float F_() const = 0;
};

} // namespace mivo
