/*
 * Turns a folder of JSON files into a flat list of asset entries and checks that list for
 * conflicts. Each file is parsed and its loops are unrolled, by copying a loop's body once per
 * value and replacing references to the loop variable in the copy; the resulting entries are then
 * stored with the name of their file. Validation reads only the stored entries, so it has to run
 * after loading. Problems are collected as messages in the caller's list instead of ending the
 * work at the first one.
 */
#include "Manifest.h"

#include "FileSystem.h"
#include "SheetBuilder.h"

#include <map>
#include <set>

namespace assetgen {

using nlohmann::json;

namespace {

// One step of a loop: the variable's name and current value, plus its zero-based position and the
// number of steps, which "pick" and "lerp" use in place of the value.
struct Binding {
    std::string var;
    json value;
    std::size_t index = 0;
    std::size_t count = 1;
};

std::string scalarText(const json& v)
{
    if (v.is_string())
        return v.get<std::string>();
    if (v.is_number_integer())
        return std::to_string(v.get<long long>());
    // Using the JSON text keeps 0.5 as "0.5", where std::to_string would give "0.500000".
    if (v.is_number())
        return v.dump();
    if (v.is_boolean())
        return v.get<bool>() ? "1" : "0";
    // Null, arrays and objects have no text form here and become empty text.
    return {};
}

// Fills in {var} and {var.field}: with i = 3, "gem_{i}.png" becomes "gem_3.png". Placeholders that
// name another variable are copied unchanged, so the pass for that loop can still find them.
std::string substituteText(const std::string& s, const Binding& b)
{
    std::string out;
    std::size_t i = 0;
    while (i < s.size()) {
        if (s[i] == '{') {
            const auto close = s.find('}', i);
            if (close != std::string::npos) {
                const std::string name = s.substr(i + 1, close - i - 1);
                const auto dot = name.find('.');
                const std::string var = name.substr(0, dot);
                if (var == b.var) {
                    if (dot == std::string::npos)
                        out += scalarText(b.value);
                    else if (b.value.is_object())
                        out += scalarText(b.value.value(name.substr(dot + 1), json()));
                    // The placeholder is consumed even when its field is missing or the value is
                    // not an object; it then leaves no text.
                    i = close + 1;
                    continue;
                }
            }
        }
        out += s[i++];
    }
    return out;
}

bool allNumbers(const json& arr)
{
    // An empty list is refused, so an "add" or "mul" without operands stays an object instead of
    // turning into 0 or 1.
    if (!arr.is_array() || arr.empty())
        return false;
    for (const json& v : arr)
        if (!v.is_number())
            return false;
    return true;
}

// Replaces the binding inside a value; `owned` is true while no nested loop lies between the value and the
// loop being expanded, so that picks without "by" belong to the innermost loop.
json substitute(const json& v, const Binding& b, bool owned)
{
    // The result is still a string, so "{i}" yields "3"; a number that must remain a number needs
    // the {"var": "i"} form.
    if (v.is_string())
        return substituteText(v.get<std::string>(), b);
    if (v.is_array()) {
        json out = json::array();
        for (const json& e : v)
            out.push_back(substitute(e, b, owned));
        return out;
    }
    if (!v.is_object())
        return v;
    // An explicit "by" ties a pick or lerp to the named loop at any depth; without it, nesting
    // decides.
    const bool bound = v.contains("by") ? v["by"] == b.var : owned;
    if (v.contains("var") && v.size() <= 2 && v["var"] == b.var) {
        if (v.contains("field"))
            return b.value.is_object() ? b.value.value(v["field"].get<std::string>(), json()) : json();
        // Returns the value with its JSON type intact, so a loop over objects or arrays can insert
        // whole structures.
        return b.value;
    }
    // Selection goes by position, not value, and wraps around: with three choices, the fifth step
    // (index 4) takes choice 1. The chosen item may itself contain references, so it is
    // substituted too.
    if (v.contains("pick") && bound && v["pick"].is_array() && !v["pick"].empty())
        return substitute(v["pick"][b.index % v["pick"].size()], b, owned);
    if (v.contains("lerp") && bound && v["lerp"].is_array() && v["lerp"].size() == 2) {
        const json a = substitute(v["lerp"][0], b, owned), c = substitute(v["lerp"][1], b, owned);
        if (a.is_number() && c.is_number()) {
            // Runs from 0 at the first step to 1 at the last: for [10, 20] over five steps, index
            // 2 gives 0.5 and so 15. A loop with a single step uses the first end, which also
            // avoids dividing by zero.
            const double k = b.count > 1 ? double(b.index) / double(b.count - 1) : 0.0;
            return a.get<double>() + (c.get<double>() - a.get<double>()) * k;
        }
    }
    const bool nestedLoop = v.contains("for");
    json out = json::object();
    // Children of an object that is itself a loop still receive this variable, but their picks
    // without "by" are left for that inner loop.
    for (auto it = v.begin(); it != v.end(); ++it)
        out[it.key()] = substitute(it.value(), b, owned && !nestedLoop);
    // Folding comes after the children are replaced, so {"add": [{"var": "i"}, 10]} with i = 2
    // becomes 12. If an operand still waits for an inner loop, the object is kept and folded in
    // that loop's pass.
    for (const char* op : {"add", "mul"})
        if (out.size() == 1 && out.contains(op) && allNumbers(out[op])) {
            double acc = std::string(op) == "add" ? 0 : 1;
            bool integral = true;
            for (const json& n : out[op]) {
                integral = integral && n.is_number_integer();
                acc = std::string(op) == "add" ? acc + n.get<double>() : acc * n.get<double>();
            }
            // Whole operands give a whole result, so that text built from it reads "12" and not
            // "12.0".
            return integral ? json(static_cast<long long>(acc)) : json(acc);
        }
    return out;
}

std::vector<json> loopValues(const json& f)
{
    std::vector<json> values;
    // An explicit list wins over a range. The range includes both ends, so 1 to 3 gives three
    // steps, and a start above its end gives none, in which case the loop adds nothing.
    if (f.contains("values") && f["values"].is_array())
        for (const json& v : f["values"])
            values.push_back(v);
    else if (f.contains("from") && f.contains("to")) {
        const long long a = f["from"].get<long long>(), z = f["to"].get<long long>();
        for (long long i = a; i <= z; ++i)
            values.push_back(i);
    }
    return values;
}

} // namespace

json Manifest::expand(const json& value)
{
    if (value.is_array()) {
        json out = json::array();
        for (const json& e : value) {
            // A loop is recognised only as an element of an array, because its copies need a list
            // to go into.
            if (e.is_object() && e.contains("for") && e["for"].is_object()) {
                const json& f = e["for"];
                const std::string var = f.value("var", std::string("i"));
                const std::vector<json> values = loopValues(f);
                json body = e;
                // The header has to go before substitution; otherwise the body would look like a
                // nested loop and its own picks would not be resolved.
                body.erase("for");
                for (std::size_t i = 0; i < values.size(); ++i) {
                    const Binding b{var, values[i], i, values.size()};
                    // Substituting first lets the header of an inner loop depend on the outer
                    // variable, since the inner loop is unrolled by the recursive call.
                    const json copy = expand(substitute(body, b, true));
                    // A copy that expanded into an array (a loop over loops) contributes all its items.
                    out.push_back(copy);
                }
            } else {
                out.push_back(expand(e));
            }
        }
        return out;
    }
    if (value.is_object()) {
        json out = json::object();
        for (auto it = value.begin(); it != value.end(); ++it)
            out[it.key()] = expand(it.value());
        return out;
    }
    return value;
}

bool Manifest::loadText(const std::string& text, const std::string& fileName, std::vector<std::string>& errors)
{
    // With exceptions switched off, a syntax error gives a discarded value, which the next test
    // reports like any other wrong document.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("assets") || !doc["assets"].is_array()) {
        errors.push_back(fileName + ": not a manifest (an object with an \"assets\" array)");
        return false;
    }
    const json assets = expand(doc["assets"]);
    for (const json& a : assets) {
        // Checked after expansion, so each faulty copy is reported by itself and the remaining
        // entries are kept. The function still returns true then; the error list is what shows the
        // problem.
        if (!a.is_object() || !a.contains("path") || !a["path"].is_string() || !a.contains("kind")) {
            errors.push_back(fileName + ": an entry without \"path\" or \"kind\": " + a.dump().substr(0, 120));
            continue;
        }
        m_entries.push_back({a, fileName});
    }
    return true;
}

bool Manifest::load(const std::string& folder, std::vector<std::string>& errors)
{
    const std::size_t before = errors.size();
    const std::vector<std::string> files = FileSystem::listFiles(folder);
    int found = 0;
    for (const std::string& f : files) {
        if (FileSystem::extension(f) != ".json")
            continue;
        // Counted before reading, so an unreadable manifest is not also reported as an empty
        // folder.
        ++found;
        std::string text;
        if (!FileSystem::readText(FileSystem::join(folder, f), text)) {
            errors.push_back(f + ": cannot be read");
            continue;
        }
        loadText(text, f, errors);
    }
    if (found == 0)
        errors.push_back(folder + ": no manifest files");
    // Success means that no message was added during this call; messages already in the list do
    // not count.
    return errors.size() == before;
}

bool Manifest::validate(const std::string& sourceAssets, std::vector<std::string>& errors) const
{
    const std::size_t before = errors.size();
    static const std::set<std::string> kinds = {"picture", "sheet", "font", "particle", "skeleton", "sound", "music"};
    std::map<std::string, std::string> outputs; // output path → manifest file
    std::set<std::string> frames;
    // Registers an output path. emplace keeps the first owner, so a second claim can name both
    // manifest files in its message.
    auto claim = [&](const std::string& out, const std::string& file) {
        auto [it, fresh] = outputs.emplace(out, file);
        if (!fresh)
            errors.push_back(file + ": " + out + " is also produced by " + it->second);
    };
    for (const Entry& e : m_entries) {
        const std::string path = e.recipe["path"].get<std::string>();
        const std::string kind = e.recipe["kind"].is_string() ? e.recipe["kind"].get<std::string>() : "";
        if (!kinds.count(kind)) {
            errors.push_back(e.file + ": " + path + " has the unknown kind \"" + kind + "\"");
            continue;
        }
        // Rejects ".." anywhere in the path, even inside a file name, as well as absolute paths.
        if (path.empty() || path[0] == '/' || path.find("..") != std::string::npos)
            errors.push_back(e.file + ": \"" + path + "\" is not a relative path inside the asset tree");
        claim(path, e.file);
        if (kind == "picture" &&
            !(e.recipe.contains("size") && e.recipe["size"].is_array() && e.recipe["size"].size() == 2))
            errors.push_back(e.file + ": picture " + path + " has no size");
        if (kind == "sheet") {
            const std::string texture = e.recipe.value("texture", FileSystem::stem(path) + ".png");
            // A sheet has a second output, its texture, which is placed in the sheet's own folder
            // and must be just as unique.
            claim(FileSystem::join(FileSystem::parent(path), texture), e.file);
            for (const json& g : e.recipe.value("frames", json::array()))
                for (const std::string& name : SheetBuilder::frameNames(g))
                    frames.insert(name);
        }
        const std::string ext = FileSystem::extension(path);
        if ((kind == "sound" || kind == "music") && ext != ".ogg")
            errors.push_back(e.file + ": sound " + path + " must be an .ogg file");
        if ((kind == "picture" || kind == "font") && ext != ".png" && ext != ".webp")
            errors.push_back(e.file + ": picture " + path + " must be .png or .webp");
    }
    // Particles need a second pass because the entry that produces their texture may come later in
    // the list. The texture is looked up relative to the particle's folder, first among the
    // outputs and then among the source assets.
    for (const Entry& e : m_entries) {
        if (e.recipe.value("kind", std::string()) != "particle")
            continue;
        const std::string path = e.recipe["path"].get<std::string>();
        const std::string texture = FileSystem::join(FileSystem::parent(path),
                                                     e.recipe.value("texture", std::string()));
        if (!outputs.count(texture) && !FileSystem::exists(FileSystem::join(sourceAssets, texture)))
            errors.push_back(e.file + ": particle " + path + " uses the texture " + texture +
                             ", which nothing provides");
    }
    return errors.size() == before;
}

} // namespace assetgen
