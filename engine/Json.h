#pragma once

#include <nlohmann/json.hpp>

// Plain records convert to and from JSON with their members in declaration order (ordered_json
// keeps insertion order). A record declares its members once:
//
//   struct SubInfo { std::string _Name; float _X = 0; };
//   MIVO_JSON_RECORD(SubInfo, _Name, _X)
//
// Reading is lenient: a missing member keeps its default, a member of the wrong type is an error
// that the caller catches (nlohmann::json::exception).
namespace eng {
using Json = nlohmann::ordered_json;
} // namespace eng

#define MIVO_JSON_RECORD(Type, ...) NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Type, __VA_ARGS__)
