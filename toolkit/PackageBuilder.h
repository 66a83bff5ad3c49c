#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tk {

class Component;
class Package;

/// Whether building reports problems and starts auto-playing transitions (creation), or only
/// reports problems (the check when a package is added).
enum class BuildPurpose : std::uint8_t { Create, Check };

/// Makes a component of a package from its declaration; problems are logged by package,
/// component, child and field, once each, and whatever is valid is built. Null when the
/// component does not exist or refers to itself.
std::unique_ptr<Component> BuildComponent(Package& package, std::string_view name, BuildPurpose purpose);

/// Logs a package problem unless the same message was logged before.
void ReportPackageProblem(const std::string& message, bool warning = false);
/// Lets every problem be logged again (when the packages are cleared).
void ForgetReportedPackageProblems();

} // namespace tk
