#include "effects/BeizerMgr.h"

namespace mivo {

bool BeizerMgr::OnUpdate(int /*tick*/) {
    return true;
}

} // namespace mivo
