#pragma once
// The archive tests: a fresh archive object, a temporary writable folder, a fake host with a known
// device id, a manual clock and the captured log, with every global reset around each test.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Json.h"
#include "game/data/ArchiveCrypto.h"
#include "game/data/CArchiveUtil.h"
#include "game/platform/CPlatformUtil.h"
#include "tests/support/FakeHostServices.h"
#include "tests/support/GlobalGuard.h"
#include "tests/support/TempDir.h"

namespace zrtest {

/// Seconds the manual clock of the tests starts at.
constexpr long long kTestNow = 1'700'000'000;
/// The line a load that falls back to the default archive logs.
inline const std::string kNoArchive = "No match archive, load default archive instead !";

class ArchiveTestBase : public GuardedTest {
protected:
    void SetUp() override
    {
        GuardedTest::SetUp();
        zen::setClockSource(&clock);
        ASSERT_FALSE(tmp_.path().empty());
        dir_ = tmp_.path();
        ASSERT_TRUE(zen::FileUtils::instance().setWritablePath(dir_));
        CPlatformUtil::sharedInstance()->setHostServices(&host);
        zen::setLogSink([this](const std::string& line) { logs.push_back(line); });
        archive = std::make_unique<CArchiveUtil>();
    }

    void TearDown() override
    {
        archive.reset();
        GuardedTest::TearDown();
    }

    /// Full path of a file in the writable folder.
    std::string pathOf(const std::string& name) const { return (std::filesystem::path(dir_) / name).string(); }

    std::string readFile(const std::string& name) const
    {
        std::ifstream in(pathOf(name), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    void writeFile(const std::string& name, const std::string& bytes) const
    {
        std::ofstream out(pathOf(name), std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    bool fileExists(const std::string& name) const { return std::filesystem::exists(pathOf(name)); }

    /// The plaintext of the saved "archive.dat" ("" when it does not open).
    std::string savedArchiveText() const
    {
        std::string text;
        ArchiveCrypto::openArchive(readFile("archive.dat"), text);
        return text;
    }

    /// Names of the files in the writable folder.
    std::vector<std::string> filesInWritableFolder() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    bool logged(const std::string& line) const { return std::count(logs.begin(), logs.end(), line) > 0; }

    static zen::Json json(const std::string& text) { return zen::Json::parse(text); }

    /// Fills `target` from a "data" object written as JSON text.
    static void loadData(CArchiveUtil& target, const std::string& text)
    {
        const zen::Json data = json(text);
        target.loadArchiveFromJson(&data);
    }

    static std::string fixture(const std::string& name)
    {
        std::ifstream in(std::string(ZR_TEST_FIXTURES) + "/data_archive/" + name, std::ios::binary);
        EXPECT_TRUE(in.good()) << "missing fixture " << name;
        std::stringstream ss;
        ss << in.rdbuf();
        std::string s = ss.str();
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
            s.pop_back();
        return s;
    }

    zen::ManualClock clock{kTestNow * 1'000'000};
    FakeHostServices host{"test-device"};
    std::vector<std::string> logs;
    std::unique_ptr<CArchiveUtil> archive;

private:
    TempDir tmp_;
    std::string dir_;
};

} // namespace zrtest
