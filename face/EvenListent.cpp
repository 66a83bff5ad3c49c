#include "face/EvenListent.h"

namespace mivo {

bool EvenListent::OnUpdate(int tick) {
    return GameCoreBase::OnUpdate(tick);
}

} // namespace mivo
