#pragma once
// ZEN_ASSERT: checks a condition that only a programming mistake can break.
//
//     if (!ZEN_ASSERT(child->getParent() == nullptr, "A node can have only one parent."))
//         return;
//
// Debug builds (NDEBUG not defined) write the sentence with file and line to stderr and the log,
// then abort. Release builds log the same line and the macro yields false, so the statement
// refuses the request and the program goes on. The condition is evaluated exactly once.

namespace zen::detail {

/// Writes "Assertion failed: <sentence> (<file>:<line>)" to stderr and the log, then aborts.
[[noreturn]] void assertAbort(const char* sentence, const char* file, int line);
/// Logs "<sentence> (<file>:<line>)"; always returns false.
bool assertRefuse(const char* sentence, const char* file, int line);

} // namespace zen::detail

/// The debug form, whatever the build: aborts when `cond` is false, otherwise true.
#define ZEN_ASSERT_DEBUG(cond, sentence)                                                                               \
    (static_cast<bool>(cond) || (::zen::detail::assertAbort((sentence), __FILE__, __LINE__), false))

/// The release form, whatever the build: logs and yields false when `cond` is false, otherwise true.
#define ZEN_ASSERT_RELEASE(cond, sentence)                                                                             \
    (static_cast<bool>(cond) || ::zen::detail::assertRefuse((sentence), __FILE__, __LINE__))

/// The form of this build: true when `cond` holds; otherwise aborts (debug) or logs and yields
/// false (release). `sentence` is one short English sentence saying what was misused.
#ifdef NDEBUG
#define ZEN_ASSERT(cond, sentence) ZEN_ASSERT_RELEASE(cond, sentence)
#else
#define ZEN_ASSERT(cond, sentence) ZEN_ASSERT_DEBUG(cond, sentence)
#endif
