#include "ui/GoodMgr.h"

namespace mivo {

bool GoodMgr::OnUpdate(int /*tick*/) {
    return true;
}

} // namespace mivo
