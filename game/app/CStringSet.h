#pragma once
// The translation table: localised texts looked up by key.

#include <map>
#include <string>

/// Process-wide table of localised texts, loaded once from "translate.json".
class CStringSet {
public:
    /// The table (a static object that lives for the whole process).
    static CStringSet* sharedInstance();

    /// An empty table; the game uses the shared one, tests may build their own.
    CStringSet() = default;
    CStringSet(const CStringSet&) = delete;
    CStringSet& operator=(const CStringSet&) = delete;

    /// Loads "translate.json" from the assets; an unreadable or malformed file changes nothing.
    void loadTranslateFile();
    /// Adds the entries of a translation file's text (a JSON array or object of {"key","string"}
    /// objects); entries already present are kept. False when the text is not JSON.
    bool loadTranslateText(const std::string& text);

    /// The text stored for `key`, or `key` itself (the same pointer) when there is none.
    /// A returned text stays valid for the life of the table.
    const char* getLocalValue(const char* key) const;
    /// True when `key` has a text.
    bool hasKey(const std::string& key) const { return m_mapStrings.count(key) != 0; }
    /// Number of keys loaded.
    std::size_t size() const { return m_mapStrings.size(); }

private:
    std::map<std::string, std::string> m_mapStrings; ///< key → localised text (UTF-8)
};
