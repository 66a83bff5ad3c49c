/*
 * Registers the shared utility package with the toolkit when the manager starts.
 */
#include "ui/UIPkgMgr.h"

#include "toolkit/Packages.h"

namespace mivo {

void UIPkgMgr::InitMgr() {
    tk::Packages::Add(UtilsPkg);
}

} // namespace mivo
