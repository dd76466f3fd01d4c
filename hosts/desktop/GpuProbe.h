#pragma once
// Whether this machine has a graphics device of its own, told from its device files alone (before
// any GL library is loaded).

#include <string>

namespace zen {

/// Looks for the device files a GPU driver opens.
class GpuProbe {
public:
    /// True when `deviceRoot` (normally /dev) holds a DRM device (dri/renderD*, dri/card*), an
    /// NVIDIA device (nvidia0) or WSL's GPU (dxg). Without one, GL can only draw in software.
    static bool hasGpuDevice(const std::string& deviceRoot = "/dev");
};

} // namespace zen
