#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tk {

class Package;

/// Whether a declared component contains itself: whether what its declaration builds
/// (instances of components and list cells, in its children and inline containers at any
/// depth, through other components and packages) leads back to it. Returns the path back,
/// components and the child paths between them ("Pkg/A -> g/l -> Pkg/B -> a -> Pkg/A"), or
/// nullopt when it does not. Reads declarations only; nothing is built or reported.
std::optional<std::string> SelfContainmentPath(Package& package, std::string_view component);

} // namespace tk
