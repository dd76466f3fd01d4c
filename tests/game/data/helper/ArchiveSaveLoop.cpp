// A process that the kill-during-save test kills: it loads the archive of the writable folder DIR the
// way the game starts (device id DEVICE), then adds one gold and saves through the game's save path,
// again and again, writing the gold of every save that completed as one line on stdout.
//
//   archive_save_loop DIR DEVICE

#include <cstdio>
#include <string>

#include <unistd.h>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "game/data/CArchiveUtil.h"
#include "game/platform/CPlatformUtil.h"
#include "tests/support/FakeHostServices.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: archive_save_loop DIR DEVICE\n");
        return 2;
    }
    zen::setLogSink([](const std::string&) {});
    zrtest::FakeHostServices host(argv[2]);
    CPlatformUtil::sharedInstance()->setHostServices(&host);
    if (!zen::FileUtils::instance().setWritablePath(argv[1]))
        return 1;
    CArchiveUtil* archive = CArchiveUtil::sharedArchive();
    archive->loadArchive();
    for (;;) {
        archive->addGold(1);
        if (!archive->saveArchive())
            return 1;
        // One write per line, so that the reader never sees half a number of a finished save.
        const std::string line = std::to_string(archive->getGold()) + "\n";
        if (::write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            return 1;
    }
}
