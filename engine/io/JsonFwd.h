#pragma once
// The name of the game's JSON tree without its definition, for headers that only pass a tree
// by pointer or reference; the files that read or build one include "engine/io/Json.h".

#include <nlohmann/json_fwd.hpp>

namespace zen {

/// The JSON tree used by the game's data tables and save files.
using Json = nlohmann::json;

} // namespace zen
