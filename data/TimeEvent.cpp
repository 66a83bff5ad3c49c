#include "data/TimeEvent.h"

namespace mivo {

TimeEventBase::TimeEventBase() = default;

TimeEventBase::~TimeEventBase() {
    // Unlink the chain iteratively so a long chain cannot exhaust the stack.
    std::unique_ptr<TimeEvent> rest = std::move(Next);
    while (rest)
        rest = std::move(rest->Next);
}

} // namespace mivo
