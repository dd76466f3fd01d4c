/*
 * Looks at six tables of an already loaded archive and gathers the file names of those without
 * rows, so one log line can name them all. It only reports: the caller decides what a false result
 * means.
 */
#include "game/data/CRunTableCheck.h"

#include "engine/base/Log.h"
#include "game/data/CArchiveUtil.h"

std::vector<std::string> CRunTableCheck::emptyRunTables(const CArchiveUtil& archive)
{
    std::vector<std::string> empty;
    // Captures the result list by reference, so the order of the calls below is the order of the
    // names returned.
    const auto note = [&empty](bool isEmpty, const char* file) {
        if (isEmpty)
            empty.emplace_back(file);
    };
    note(archive.getBossAttackList().empty(), "game/data/boss_attack.json");
    note(archive.getMonsterWaveList().empty(), "game/data/monster_wave.json");
    note(archive.getStageList().empty(), "game/data/stage.json");
    note(archive.getMonsterMap().empty(), "game/data/monster.json");
    note(archive.getBossList().empty(), "game/data/boss.json");
    note(archive.getArticleList().empty(), "game/data/article.json");
    return empty;
}

bool CRunTableCheck::report(const CArchiveUtil& archive)
{
    const std::vector<std::string> empty = emptyRunTables(archive);
    if (empty.empty())
        return true;
    std::string names;
    for (const std::string& file : empty)
        names += (names.empty() ? "" : ", ") + file;
    zen::log("Missing or empty run tables: %s; runs will lack what they hold.", names.c_str());
    return false;
}
