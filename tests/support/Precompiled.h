// The headers nearly every test includes, precompiled once for all test executables.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/io/Json.h"
#include "engine/scene/Node.h"
#include "game/data/CArchiveUtil.h"
