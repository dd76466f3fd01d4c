#include "engine/base/Assert.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"

namespace zen::detail {

namespace {

// __FILE__ is the absolute path the build system passed; the file name is enough to find the line.
const char* fileName(const char* file)
{
    const char* slash = std::strrchr(file, '/');
    return slash ? slash + 1 : file;
}

} // namespace

void assertAbort(const char* sentence, const char* file, int line)
{
    // stderr first and flushed: a log sink may be gone or buffered when the process dies.
    std::fprintf(stderr, "Assertion failed: %s (%s:%d)\n", sentence, fileName(file), line);
    std::fflush(stderr);
    if (hasLogSink())
        log("Assertion failed: %s (%s:%d)", sentence, fileName(file), line);
    std::abort();
}

bool assertRefuse(const char* sentence, const char* file, int line)
{
    log("%s (%s:%d)", sentence, fileName(file), line);
    return false;
}

} // namespace zen::detail
