#include "ui/UIRoot.h"

namespace mivo {

bool UIRoot::OnUpdate(int /*tick*/) {
    return true;
}

} // namespace mivo
