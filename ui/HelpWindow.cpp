/*
 * Sets the help window's title and leaves everything else to UIBase.
 */
#include "ui/HelpWindow.h"

namespace mivo {

void HelpWindow::ChangeLge() {
    SetTitle("帮助");
}

} // namespace mivo
