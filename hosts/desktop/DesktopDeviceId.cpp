#include "hosts/desktop/DesktopDeviceId.h"

#include <cstdint>
#include <cstdio>
#include <random>

#include "engine/base/Log.h"
#include "engine/io/FileLimits.h"
#include "engine/io/FileUtils.h"

namespace {

std::string trim(std::string s)
{
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ' || s.back() == '\t'))
        s.pop_back();
    return s;
}

// 64-bit FNV-1a: a machine id is not handed out as it is, only a digest of it.
std::string digest(const std::string& text)
{
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    return out;
}

} // namespace

std::string DesktopDeviceId::fromMachine(const std::string& machineIdPath)
{
    if (machineIdPath.empty())
        return "";
    std::string text;
    if (zen::FileUtils::instance().readFile(machineIdPath, text, zen::FileLimits::kTinyFile) !=
        zen::FileUtils::ReadResult::Ok)
        return "";
    const std::string machine = trim(text.substr(0, text.find('\n')));
    return machine.empty() ? "" : "desktop-" + digest("zenith-run:" + machine);
}

std::string DesktopDeviceId::makeRandom()
{
    std::random_device random;
    char made[48];
    std::snprintf(made, sizeof made, "desktop-%08x%08x%08x%08x", random(), random(), random(), random());
    return made;
}

std::string DesktopDeviceId::obtain(const std::string& dataDir, const std::string& machineIdPath)
{
    zen::FileUtils& files = zen::FileUtils::instance();
    std::string path;
    if (!dataDir.empty())
        path = dataDir.back() == '/' ? dataDir + kFileName : dataDir + "/" + kFileName;

    bool keep = !path.empty();
    if (keep) {
        files.removeStaleTemporaries(path);
        std::string text;
        const zen::FileUtils::ReadResult read = files.readFile(path, text, zen::FileLimits::kTinyFile);
        if (read == zen::FileUtils::ReadResult::Ok) {
            const std::string kept = trim(text.substr(0, text.find('\n')));
            if (!kept.empty())
                return kept;
        } else if (read != zen::FileUtils::ReadResult::Missing) {
            // Something unusable holds the name: leave it for the player to look at.
            keep = false;
        }
    }

    // Nothing kept yet: keep the id this machine has always given, so that its archives still load.
    std::string id = fromMachine(machineIdPath);
    if (id.empty())
        id = makeRandom();
    if (!keep || !files.writeFileAtomically(path, id + "\n"))
        zen::log("The device id cannot be kept; saves of this run will not load next time.");
    return id;
}
