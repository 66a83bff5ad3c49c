#include "rank/PhbMrg.h"

namespace mivo {

bool PhbMrg::OnUpdate(int /*tick*/) {
    return true;
}

} // namespace mivo
