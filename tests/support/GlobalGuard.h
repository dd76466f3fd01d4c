#pragma once
// Puts every process-wide object of the engine and the game back to its state at start.

#include <gtest/gtest.h>

#include <optional>

namespace zrtest {

/// RAII reset of every global instance: constructed at the start of a test (SetUp) and destroyed
/// at its end (TearDown), it leaves the process as a fresh start would, so that tests pass alone
/// and in any order. Both ends call resetAll().
///
/// Hold it in a fixture as `std::optional<zrtest::GlobalGuard> guard;` with `guard.emplace()` first
/// in SetUp and `guard.reset()` last in TearDown, or derive from zrtest::GuardedTest.
class GlobalGuard {
public:
    GlobalGuard();
    ~GlobalGuard();
    GlobalGuard(const GlobalGuard&) = delete;
    GlobalGuard& operator=(const GlobalGuard&) = delete;

    /// Resets, in one fixed order: a pending charge, the director (scene stack, scheduler, action
    /// manager, touch and keypad dispatch, renderer, geometry), the run's object manager, the
    /// autorelease pool, the scene manager, the power schedule, the notification centre, the music
    /// of the platform bridge and its host services, the audio engine, the animation, sprite
    /// frame, skeleton, particle and texture caches, the text rasteriser's fonts, the archive
    /// (player data, every table, the global tuning, the envelope key), the random generator,
    /// the display metrics, the file lookup (asset root, search folders, writable folder), the
    /// clock source and the log sink. The translation table is the one global left as it is: it
    /// has no way to forget a key, and every test loads the same shipped file into it, so a test
    /// that needs to see a key missing builds a CStringSet of its own.
    static void resetAll();
};

/// A test with a GlobalGuard around it; derived fixtures call these SetUp and TearDown first and last.
class GuardedTest : public ::testing::Test {
protected:
    void SetUp() override { guard_.emplace(); }
    void TearDown() override { guard_.reset(); }

private:
    std::optional<GlobalGuard> guard_;
};

} // namespace zrtest
