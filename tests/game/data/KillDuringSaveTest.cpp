// The archive survives a kill at any moment of a save: a helper process saves in a loop through the
// game's save path and reports every save that completed; it is killed (SIGKILL) at random moments,
// and after each kill the archive loads and holds the last reported save or the one after it.

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/ArchiveFixture.h"

extern char** environ;

namespace {

using zrtest::ArchiveTestBase;

/// One run of the helper: started on a pipe, killed, reaped, its reports read.
class SaveLoop {
public:
    SaveLoop(const std::string& dir, const std::string& device)
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
        std::string program = ZR_ARCHIVE_SAVE_LOOP;
        char* argv[] = {program.data(), const_cast<char*>(dir.c_str()), const_cast<char*>(device.c_str()), nullptr};
        if (::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        out_ = fds[0];
    }
    ~SaveLoop()
    {
        kill();
        if (out_ >= 0)
            ::close(out_);
    }

    bool started() const { return pid_ > 0 && out_ >= 0; }

    /// Waits up to `ms` for the first report; false when none came.
    bool waitForFirstSave(int ms)
    {
        pollfd p{out_, POLLIN, 0};
        return ::poll(&p, 1, ms) == 1;
    }

    /// Kills the helper, reaps it and reads what it wrote; the exit signal (0 when it had ended).
    int kill()
    {
        if (pid_ <= 0)
            return 0;
        ::kill(pid_, SIGKILL);
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {}
        pid_ = -1;
        char buf[4096];
        for (ssize_t n; (n = ::read(out_, buf, sizeof buf)) != 0;) {
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                break;
            text_.append(buf, static_cast<std::size_t>(n));
        }
        return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }

    /// The gold of the last save reported whole, or -1 when none was.
    long long lastReported() const
    {
        const std::size_t end = text_.rfind('\n');
        if (end == std::string::npos)
            return -1;
        const std::size_t previous = end == 0 ? std::string::npos : text_.rfind('\n', end - 1);
        const std::size_t start = previous == std::string::npos ? 0 : previous + 1;
        return std::stoll(text_.substr(start, end - start));
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string text_;
};

class KillDuringSave : public ArchiveTestBase {};

TEST_F(KillDuringSave, EveryKillLeavesTheLastCompletedSaveOrANewerOne)
{
    archive->restoreArchive();
    archive->addGold(1000);
    ASSERT_TRUE(archive->saveArchive());
    long long onDisk = archive->getGold();

    std::mt19937 random(20261224);
    const std::string dir = std::filesystem::path(pathOf("archive.dat")).parent_path().string();
    for (int round = 0; round < 40; ++round) {
        SaveLoop loop(dir, "test-device");
        ASSERT_TRUE(loop.started());
        // Most kills land among the saves; a few land while it starts up or makes its first save.
        if (round % 4 != 0) {
            ASSERT_TRUE(loop.waitForFirstSave(5000)) << "round " << round;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 15000));
        ASSERT_EQ(loop.kill(), SIGKILL) << "round " << round;

        const long long reported = loop.lastReported();
        const long long floor = reported >= 0 ? reported : onDisk;
        CArchiveUtil loaded;
        ASSERT_TRUE(loaded.loadArchiveFromBytes(readFile("archive.dat"))) << "round " << round;
        // The save after the last reported one may have completed before the report was written.
        EXPECT_GE(loaded.getGold(), floor) << "round " << round;
        EXPECT_LE(loaded.getGold(), floor + 1) << "round " << round;
        onDisk = loaded.getGold();
    }
}

} // namespace
