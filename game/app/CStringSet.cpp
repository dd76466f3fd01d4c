#include "game/app/CStringSet.h"

#include "engine/io/FileUtils.h"
#include "engine/io/Json.h"

CStringSet* CStringSet::sharedInstance()
{
    static CStringSet instance;
    return &instance;
}

void CStringSet::loadTranslateFile()
{
    std::string bytes;
    if (!zen::FileUtils::instance().getContents("translate.json", bytes))
        return;
    loadTranslateText(bytes);
}

bool CStringSet::loadTranslateText(const std::string& text)
{
    zen::Json root;
    if (!zen::parseJson(text, root))
        return false;
    if (!root.is_array() && !root.is_object())
        return true;
    // Children of an array and members of an object are walked the same way.
    for (const zen::Json& element : root) {
        if (!element.is_object())
            continue;
        auto key = element.find("key");
        auto value = element.find("string");
        if (key == element.end() || value == element.end() || !key->is_string() || !value->is_string())
            continue;
        // emplace keeps the first text of a key that occurs twice.
        m_mapStrings.emplace(key->get<std::string>(), value->get<std::string>());
    }
    return true;
}

const char* CStringSet::getLocalValue(const char* key) const
{
    if (!key)
        return key;
    auto it = m_mapStrings.find(key);
    // Map nodes never move, so the text's pointer lives as long as the table.
    return it == m_mapStrings.end() ? key : it->second.c_str();
}
