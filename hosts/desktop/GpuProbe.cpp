/*
 * Tests a few device names under one folder and stops at the first match, without opening a
 * device.
 */
#include "hosts/desktop/GpuProbe.h"

#include <filesystem>
#include <system_error>

namespace zen {

bool GpuProbe::hasGpuDevice(const std::string& deviceRoot)
{
    namespace fs = std::filesystem;
    // With an error_code, a missing or unreadable folder counts as holding nothing instead of
    // throwing.
    std::error_code ec;
    const fs::path root(deviceRoot);
    for (const char* single : {"nvidia0", "dxg"})
        if (fs::exists(root / single, ec))
            return true;
    for (fs::directory_iterator it(root / "dri", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0)
            return true;
    }
    return false;
}

} // namespace zen
