/*
 * Builds an in-memory index of an asset folder and tests name patterns with number slots against
 * it. The constructor fills the file set first and then derives the frame map from the sheets in
 * that set; has() answers from both. missingExpansions() ties the rest together: slotsFor()
 * supplies the numbers for each slot, partly from the tree's JSON tables, fill() puts them in from
 * left to right, and has() tests each finished name. The index is not refreshed after
 * construction, while the JSON tables are read again on each slotsFor() call.
 */
#include "AssetTree.h"

#include "engine/io/Plist.h"
#include "engine/io/PlistValue.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace assetcheck {

namespace fs = std::filesystem;

AssetTree::AssetTree(const std::string& root) : m_root(root)
{
    // With an error code the walk does not throw when the root can't be opened: the loop ends at
    // once and the tree is empty, so lookups fail rather than the constructor.
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file())
            continue;
        // The generic form uses '/' on every platform, which has() depends on when it compares
        // names and looks for separators.
        const std::string rel = fs::relative(it->path(), root).generic_string();
        m_files.insert(rel);
        m_baseNames.insert(it->path().filename().string());
    }
    for (const std::string& f : m_files) {
        if (fs::path(f).extension() != ".plist")
            continue;
        zen::PlistValue doc;
        // Other plists, such as plain data files, stay in the file set but add no frames.
        if (!zen::readPlistFile(root + "/" + f, doc) || !doc.isDict() || doc.getString("format") != "zen-sheet")
            continue;
        const zen::PlistValue* frames = doc.get("frames");
        if (!frames || !frames->isDict())
            continue;
        // Sheets are visited in sorted path order, so when two define the same frame name the
        // later path is the one kept.
        for (std::size_t i = 0; i < frames->size(); ++i)
            m_frames[frames->keyAt(i)] = f;
    }
}

bool AssetTree::has(const std::string& name) const
{
    if (m_files.count(name) || m_frames.count(name))
        return true;
    // Names such as "global.json" that the game joins to a folder: some file must end with "/name".
    if (name.find('/') == std::string::npos)
        return false;
    // The size test keeps the index of the preceding character in range, and requiring '/' there
    // makes the match start at a whole folder name: "pet/a.png" matches "game/pet/a.png" but not
    // "game/carpet/a.png".
    for (const std::string& f : m_files)
        if (f.size() > name.size() && f.compare(f.size() - name.size(), name.size(), name) == 0 &&
            f[f.size() - name.size() - 1] == '/')
            return true;
    return false;
}

bool AssetTree::isPiece(const std::string& name)
{
    return !name.empty() && (name[0] == '_' || name[0] == '%' || name[0] == '.');
}

int AssetTree::slotCount(const std::string& pattern)
{
    int n = 0;
    for (std::size_t i = 0; i + 1 < pattern.size(); ++i) {
        if (pattern[i] != '%')
            continue;
        // Skipping the second '%' keeps it from opening a slot of its own: "%%d" counts 0, while
        // "pet%d_%d.png" counts 2.
        if (pattern[i + 1] == '%') {
            ++i;
            continue;
        }
        // Digits between '%' and 'd' are a width. The scan must stay in step with fill(), since
        // missingExpansions() relies on both finding the same slots.
        std::size_t j = i + 1;
        while (j < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[j])))
            ++j;
        if (j < pattern.size() && pattern[j] == 'd')
            ++n;
    }
    return n;
}

std::string AssetTree::fill(const std::string& pattern, int value)
{
    for (std::size_t i = 0; i + 1 < pattern.size(); ++i) {
        if (pattern[i] != '%')
            continue;
        if (pattern[i + 1] == '%') {
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        while (j < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[j])))
            ++j;
        if (j >= pattern.size() || pattern[j] != 'd')
            continue;
        // For "%02d" and 7 the digits "02" give width 2, so the result is "07"; a plain "%d" gives
        // width 0 and no padding. A number longer than the width is kept whole.
        const int width = j > i + 1 ? std::stoi(pattern.substr(i + 1, j - i - 1)) : 0;
        std::string number = std::to_string(value);
        if (int(number.size()) < width)
            number = std::string(std::size_t(width) - number.size(), '0') + number;
        // Only this slot is replaced. The inserted number holds no '%', so calling fill() again on
        // the result reaches the next slot.
        return pattern.substr(0, i) + number + pattern.substr(j + 1);
    }
    return pattern;
}

std::vector<int> AssetTree::dataIds(const std::string& table, const char* key, std::vector<int> fallback) const
{
    std::ifstream in(m_root + "/game/data/" + table);
    if (!in)
        return fallback;
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, malformed text gives a discarded value, which is not an array
    // and so leads to the fallback.
    const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (!doc.is_array())
        return fallback;
    // The set drops duplicate ids and sorts them.
    std::set<int> ids;
    for (const auto& row : doc)
        if (row.is_object() && row.contains(key) && row[key].is_number_integer())
            ids.insert(row[key].get<int>());
    // An empty list would expand to no names, and missingExpansions() would then report nothing,
    // so the fallback also covers a table without a usable id.
    return ids.empty() ? fallback : std::vector<int>(ids.begin(), ids.end());
}

std::vector<Slot> AssetTree::slotsFor(const std::string& pattern) const
{
    auto range = [](int a, int b) {
        Slot s;
        for (int i = a; i <= b; ++i)
            s.values.push_back(i);
        return s;
    };
    auto list = [](std::vector<int> v) {
        Slot s;
        s.values = std::move(v);
        return s;
    };
    // The values stay empty here; missingExpansions() tests the flag before it looks at them.
    Slot anim;
    anim.animation = true;

    // Numbers that follow the data tables: monster ids, pet pictures, boss ranks, bullet levels.
    std::vector<int> monsters = dataIds(
        "monster.json", "id",
        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 101, 102, 103, 104, 105, 106});
    std::vector<int> ranks = dataIds("boss_rank.json", "level", {0, 1, 2, 3});
    std::vector<int> styles{1, 2, 3, 4, 5, 6, 7, 8, 9};
    {
        std::ifstream in(m_root + "/game/data/pet.json");
        std::stringstream text;
        text << in.rdbuf();
        const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
        std::set<int> found;
        if (doc.is_array())
            for (const auto& row : doc)
                if (row.is_object() && row.contains("styles")) {
                    // "style,weight;style,weight": the first number of every pair is a picture number.
                    std::string s = row["styles"].is_string() ? row["styles"].get<std::string>()
                                                              : std::to_string(row["styles"].get<int>());
                    // atoi stops at the comma, so "3,50;7,50" yields 3 and 7.
                    std::stringstream pairs(s);
                    std::string pair;
                    while (std::getline(pairs, pair, ';'))
                        if (!pair.empty())
                            found.insert(std::atoi(pair.c_str()));
                }
        // A missing, malformed or empty table leaves the default 1 to 9 in place.
        if (!found.empty())
            styles.assign(found.begin(), found.end());
    }
    // This is a floor: the table can raise the highest level but not lower it.
    int bulletLevels = 8;
    {
        std::ifstream in(m_root + "/game/data/advance.json");
        std::stringstream text;
        text << in.rdbuf();
        const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
        if (doc.is_array())
            for (const auto& row : doc)
                if (row.is_object() && row.value("advanceType", 0) == 1 && row.contains("maxLv") &&
                    row["maxLv"].is_number_integer())
                    bulletLevels = std::max(bulletLevels, row["maxLv"].get<int>());
    }

    static const char* const animations[] = {
        "actor_%d.png",        "die_for_revive_%d.png", "revive_%d.png",      "missile_%d.png",
        "double_score_%d.png", "sprint_%d.png",         "monster_hit_%d.png", "explode_%d.png",
        "actor_die_%d.png",    "boss_explode_%d.png",   "pet_explo_%d.png",   "lottery_result_bkg_%d.png"};
    for (const char* a : animations)
        if (pattern == a)
            return {anim};

    // Slots are listed in the order they stand in the pattern, because expansion fills the
    // leftmost one first. Bullets, for example, take 1 to 3 and then the level.
    const std::map<std::string, std::vector<Slot>> table = {
        {"entrance/actor%d.webp", {range(1, 3)}},
        {"game/actor/actor%d.plist", {range(1, 3)}},
        {"game/actor/actor%d_effect.plist", {range(1, 3)}},
        {"game/bullet/bullet%d_%d.webp", {range(1, 3), range(1, bulletLevels)}},
        {"game/pet/pet%d.plist", {list(styles)}},
        {"pet%d_%d.png", {list(styles), anim}},
        {"game/pet/pet_bullet%d.png", {range(1, 9)}},
        {"game/pet/pet_bullet%d.plist", {range(1, 9)}},
        {"pet_bullet%d_%d.png", {range(1, 9), anim}},
        {"article%d.png", {range(1, 8)}},
        {"boss%d.png", {range(1, 4)}},
        {"boss_warning_tip_%d.png", {range(1, 4)}},
        {"boss_rank_%d.png", {list(ranks)}},
        {"use_prop_%d.png", {range(1, 6)}},
        {"game/background/background%d_%d.webp", {range(1, 2), range(1, 2)}},
        {"game/effect/boss/boss_explode_%d.plist", {range(1, 4)}},
        {"monster%d_%d.png", {list(monsters), anim}},
        // Menus and results screens that show heroes and pets.
        {"ui/closing/actor_icon%d.webp", {range(1, 3)}},
        {"back_actor%d.png", {range(1, 3)}},
        {"btn_seleActor_0%d.png", {range(1, 3)}},
        {"ui/pet/PetIconItem/pet_%d_%d.png", {list(styles), range(0, 1)}},
        {"ui/pet/petIcon/pet_big_%d_%d.webp", {list(styles), range(0, 1)}},
        {"pet_attr_%d.png", {range(0, 4)}},
        {"ui/pet/propertyIcon/pet_attr_%d.png", {range(0, 4)}},
        {"ui/pet/bulletTypeIcon/pet_bulletType_%d.png", {range(0, 8)}},
        // The lottery's ten prizes.
        {"prize_%d.png", {range(1, 10)}},
        // The purchase screens' six packs of gold and of diamonds.
        {"icon_coin_%02d.png", {range(1, 6)}},
        {"icon_diamond_%02d.png", {range(1, 6)}},
        // The ready screen's cell icons: every cell but the bullet (0) and the empty frame (11).
        {"ui/gameShop/icon_%d.png", {range(2, 11)}},
    };
    auto it = table.find(pattern);
    return it == table.end() ? std::vector<Slot>{} : it->second;
}

std::vector<std::string> AssetTree::missingExpansions(const std::string& pattern) const
{
    std::vector<std::string> missing;
    const std::vector<Slot> slots = slotsFor(pattern);
    const int count = slotCount(pattern);
    // A slot count that differs from the pattern's is handled as unknown too, since expanding it
    // would leave slots unfilled or repeat names.
    if (slots.empty() || int(slots.size()) != count) {
        // Unknown to the table: at least one small-number expansion must exist.
        std::vector<std::string> names{pattern};
        // Each pass multiplies the names by four, so two slots give 16 candidates. Without slots
        // the pattern itself is the only candidate.
        for (int s = 0; s < count; ++s) {
            std::vector<std::string> next;
            for (const std::string& n : names)
                for (int v = 0; v <= 3; ++v)
                    next.push_back(fill(n, v));
            names = next;
        }
        for (const std::string& n : names)
            if (has(n))
                return {};
        return {pattern + " (no expansion with numbers 0 to 3 exists; add the pattern to the table)"};
    }
    std::vector<std::string> names{pattern};
    // Each slot multiplies the list: "pet%d_%d.png" with nine styles gives 9 names, then 18 once
    // frames 1 and 2 are filled in.
    for (const Slot& s : slots) {
        std::vector<std::string> next;
        for (const std::string& n : names) {
            if (s.animation) {
                next.push_back(fill(n, 1));
                next.push_back(fill(n, 2));
            } else {
                for (int v : s.values)
                    next.push_back(fill(n, v));
            }
        }
        names = next;
    }
    for (const std::string& n : names)
        if (!has(n))
            missing.push_back(n);
    return missing;
}

} // namespace assetcheck
