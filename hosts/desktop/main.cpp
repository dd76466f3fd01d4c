// Desktop entry point: parse the command line, start the host, run the application.
#include "engine/base/Log.h"
#include "hosts/desktop/GameDelegate.h"
#include "hosts/desktop/DesktopHost.h"
#include "hosts/desktop/HostArguments.h"
#include "hosts/desktop/HostFlags.h"

#include <cstdio>
#include <memory>

namespace {

// The application the host runs: the game's delegate. It receives the
// argument map (--scene NAME and any other flag the host does not read).
std::unique_ptr<zen::AppDelegate> makeApplication(const zen::HostArguments& args)
{
    return std::make_unique<GameDelegate>(args);
}

} // namespace

int main(int argc, char** argv)
{
    zen::HostArguments args;
    if (!args.parse(argc, argv)) {
        std::fprintf(stderr, "zenith-run: %s\n%s", args.error().c_str(), zen::HostFlags::usage().c_str());
        return 2;
    }
    if (args.helpRequested()) {
        std::fputs(zen::HostFlags::usage().c_str(), stdout);
        return 0;
    }
    zen::DesktopHost host(args);
    if (!host.start())
        return 1;
    std::unique_ptr<zen::AppDelegate> app = makeApplication(args);
    return host.run(*app);
}
