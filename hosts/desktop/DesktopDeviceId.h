#pragma once
// The desktop's device id. The archive is bound to it, so it lives in the data folder: a data
// folder copied to another machine takes its id along and its progress keeps loading.

#include <string>

/// Works out and keeps the device id of the desktop host.
class DesktopDeviceId {
public:
    /// Name of the file in the data folder that holds the id (one line).
    static constexpr const char* kFileName = "device_id";

    /// The id kept in `dataDir` (the writable folder, "" for none). When none is kept yet, the id
    /// this machine gave before ids were kept (fromMachine, else a random one) is written there once.
    static std::string obtain(const std::string& dataDir, const std::string& machineIdPath);
    /// "desktop-" and a digest of the machine id read from `machineIdPath`; "" when there is none.
    static std::string fromMachine(const std::string& machineIdPath);
    /// A fresh random id of the same shape ("desktop-" and 32 hex digits).
    static std::string makeRandom();
};
