#pragma once

#include "app/CommandLine.h"

#include <string>

namespace mivo {

/// The manual page mivo(1) in roff, its options and exit statuses taken from `help`.
std::string ManualPage(const CommandLineHelp& help);

} // namespace mivo
