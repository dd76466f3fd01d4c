/*
 * Converts between XML property lists and PlistValue trees. Reading loads the text into a pugixml
 * document, unwraps an optional plist root and walks the elements recursively, copying their
 * contents into a separate tree. The first failure stores a message and unwinds the whole walk
 * with false; the public functions log that message, and the caller's value is assigned only after
 * complete success. Writing is the reverse walk, appending to one string with the indentation
 * taken from the depth.
 */
#include "engine/io/Plist.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include <charconv>
#include <cstring>

#include <pugixml.hpp>

namespace zen {

namespace {

// Deeper trees than this are refused rather than risking the stack on hostile input.
constexpr int kMaxDepth = 256;

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// An empty string counts as blank.
bool isBlank(const char* s)
{
    for (; *s; ++s)
        if (!isSpace(*s))
            return false;
    return true;
}

std::string trimmed(const std::string& s)
{
    size_t b = 0, e = s.size();
    // The second loop stops at b, so text made only of spaces ends with b == e and gives an empty
    // string.
    while (b < e && isSpace(s[b]))
        ++b;
    while (e > b && isSpace(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

// Recursive reader from XML elements to values. A method that returns false has set error, and its
// callers return at once without replacing it, so the message names the innermost problem. A value
// passed as out may be partly filled by then, which is why parse reads into a local one.
class Reader {
public:
    std::string error;

    // Text of a leaf element; CDATA sections count as text.
    bool textOf(pugi::xml_node node, std::string& text)
    {
        text.clear();
        for (pugi::xml_node child : node.children()) {
            if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
                // Text may arrive in several nodes, so the pieces are joined: a<![CDATA[b]]>c
                // gives "abc".
                text += child.value();
            } else if (child.type() == pugi::node_element) {
                error = std::string("<") + node.name() + "> holds an element";
                return false;
            }
        }
        return true;
    }

    // Containers may hold whitespace between elements, nothing else.
    bool checkNoText(pugi::xml_node node)
    {
        for (pugi::xml_node child : node.children()) {
            bool text = child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata;
            if (text && !isBlank(child.value())) {
                error = std::string("<") + node.name() + "> holds stray text";
                return false;
            }
        }
        return true;
    }

    // Picks the conversion by element name; arrays and dictionaries call back here for their
    // children with depth + 1. The names are case-sensitive.
    bool value(pugi::xml_node node, PlistValue& out, int depth)
    {
        // The root has depth 0, so depth 256 is still accepted and 257 is refused.
        if (depth > kMaxDepth) {
            error = "nesting is too deep";
            return false;
        }
        const char* name = node.name();
        if (std::strcmp(name, "dict") == 0)
            return dict(node, out, depth);
        if (std::strcmp(name, "array") == 0) {
            if (!checkNoText(node))
                return false;
            out = PlistValue::makeArray();
            for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
                // Any text node left here is blank, because checkNoText has already refused the
                // others.
                if (child.type() != pugi::node_element)
                    continue;
                PlistValue item;
                if (!value(child, item, depth + 1))
                    return false;
                out.push(std::move(item));
            }
            return true;
        }
        // Dates and data are kept as plain text without checking or decoding. Their element name
        // is not stored, so writing them again produces <string>.
        if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0 || std::strcmp(name, "data") == 0) {
            std::string text;
            if (!textOf(node, text))
                return false;
            out = PlistValue::makeString(std::move(text));
            return true;
        }
        if (std::strcmp(name, "integer") == 0)
            return integer(node, out);
        if (std::strcmp(name, "real") == 0)
            return real(node, out);
        if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
            std::string text;
            if (!textOf(node, text))
                return false;
            // Whitespace inside the element is tolerated, so <true> </true> still reads as true.
            if (!trimmed(text).empty()) {
                error = std::string("<") + name + "> is not empty";
                return false;
            }
            // The name is known to be "true" or "false" here, so its first letter decides.
            out = PlistValue::makeBool(name[0] == 't');
            return true;
        }
        if (std::strcmp(name, "key") == 0)
            error = "<key> stands outside a dictionary";
        else
            error = std::string("unknown element <") + name + ">";
        return false;
    }

    // Reads alternating key and value elements. Each turn of the loop consumes one pair, and the
    // value goes back through value(), so dictionaries may hold any supported element.
    bool dict(pugi::xml_node node, PlistValue& out, int depth)
    {
        if (!checkNoText(node))
            return false;
        out = PlistValue::makeDict();
        pugi::xml_node child = node.first_child();
        auto nextElement = [](pugi::xml_node n) {
            // A null pugixml node tests false, so running past the last sibling returns a null
            // node that ends the loop or reveals a missing value.
            while (n && n.type() != pugi::node_element)
                n = n.next_sibling();
            return n;
        };
        for (child = nextElement(child); child; child = nextElement(child.next_sibling())) {
            if (std::strcmp(child.name(), "key") != 0) {
                error = std::string("<") + child.name() + "> stands where a <key> belongs";
                return false;
            }
            std::string key;
            // The key is not trimmed, so spaces inside <key> belong to the name.
            if (!textOf(child, key))
                return false;
            pugi::xml_node valueNode = nextElement(child.next_sibling());
            if (!valueNode) {
                error = "key \"" + key + "\" has no value";
                return false;
            }
            PlistValue item;
            if (!value(valueNode, item, depth + 1))
                return false;
            // A repeated key is not an error: set replaces the earlier value, so the last one wins
            // but keeps the first one's position.
            out.set(key, std::move(item));
            // Stepping onto the value makes the loop's next_sibling land on the following key.
            // With key a, integer 1, key b, the next turn starts at b; without this the integer
            // would be taken for a key.
            child = valueNode;
        }
        return true;
    }

    bool integer(pugi::xml_node node, PlistValue& out)
    {
        std::string text;
        if (!textOf(node, text))
            return false;
        std::string t = trimmed(text);
        const char* b = t.c_str();
        const char* e = b + t.size();
        // from_chars does not accept a leading plus sign, so it is skipped here and "+5" reads as
        // 5.
        if (b != e && *b == '+')
            ++b;
        int64_t i = 0;
        auto [ptr, ec] = std::from_chars(b, e, i);
        // The whole text must be one number. Empty text, "12abc" (ptr stops before e) and
        // 9223372036854775808 (out of range by one) are refused, not cut short or clamped.
        if (b == e || ec != std::errc() || ptr != e) {
            error = "\"" + t + "\" is not an integer";
            return false;
        }
        out = PlistValue::makeInteger(i);
        return true;
    }

    bool real(pugi::xml_node node, PlistValue& out)
    {
        std::string text;
        if (!textOf(node, text))
            return false;
        std::string t = trimmed(text);
        const char* b = t.c_str();
        const char* e = b + t.size();
        if (b != e && *b == '+')
            ++b;
        // from_chars ignores the locale, unlike strtod.
        double d = 0.0;
        auto [ptr, ec] = std::from_chars(b, e, d);
        // Same rule as for integers: "1.5e3" reads as 1500, "1.5x" fails on the leftover
        // character, and a value beyond the double range such as "1e999" is refused.
        if (b == e || ec != std::errc() || ptr != e) {
            error = "\"" + t + "\" is not a real number";
            return false;
        }
        out = PlistValue::makeReal(d);
        return true;
    }
};

// Shared by the text and file readers. It logs nothing itself but fills error, so that each caller
// can add its own description of the source.
bool parse(const std::string& xml, PlistValue& out, std::string& error)
{
    pugi::xml_document doc;
    // Keep a string made only of spaces, yet drop the indentation between elements.
    unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
    pugi::xml_parse_result result = doc.load_buffer(xml.data(), xml.size(), options);
    if (!result) {
        error = std::string(result.description()) + " at byte " + std::to_string(result.offset);
        return false;
    }
    pugi::xml_node root = doc.document_element();
    if (!root) {
        error = "there is no root element";
        return false;
    }
    Reader reader;
    // Any other root name goes straight to the reader as a bare value, and is refused there if
    // unknown.
    if (std::strcmp(root.name(), "plist") == 0) {
        if (!reader.checkNoText(root)) {
            error = reader.error;
            return false;
        }
        pugi::xml_node first;
        int count = 0;
        for (pugi::xml_node child : root.children()) {
            if (child.type() == pugi::node_element) {
                // Only the first element is remembered, but all are counted so that the message
                // can tell none from several.
                if (!first)
                    first = child;
                ++count;
            }
        }
        if (count != 1) {
            error = count == 0 ? "<plist> holds no value" : "<plist> holds more than one value";
            return false;
        }
        root = first;
    }
    // The tree holds copies of the text and no pugixml nodes, so it outlives doc.
    PlistValue parsed;
    if (!reader.value(root, parsed, 0)) {
        error = reader.error;
        return false;
    }
    out = std::move(parsed);
    return true;
}

// Appends s to xml, escaped for element content; used for strings and keys. "a<b" followed by a
// carriage return becomes "a&lt;b&#13;".
void escapeText(const std::string& s, std::string& xml)
{
    for (char c : s) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass the u < 0x20
        // test; as unsigned they are copied unchanged.
        unsigned char u = static_cast<unsigned char>(c);
        switch (c) {
        case '&':
            xml += "&amp;";
            break;
        case '<':
            xml += "&lt;";
            break;
        case '>':
            xml += "&gt;";
            break;
        default:
            // Carriage returns would be folded into newlines by the reader, and other
            // control characters cannot appear raw in XML; both go as character references.
            if (u < 0x20 && c != '\t' && c != '\n')
                xml += "&#" + std::to_string(u) + ";";
            else
                xml += c;
        }
    }
}

// Appends one value with its own leading tabs and closing newline. Containers therefore indent
// only their closing tag and their keys, and leave the rest to the nested calls.
void writeValue(const PlistValue& v, int depth, std::string& xml)
{
    std::string indent(static_cast<size_t>(depth), '\t');
    xml += indent;
    switch (v.type()) {
    case PlistValue::Type::None:
        break;
    case PlistValue::Type::Boolean:
        xml += v.asBool() ? "<true/>" : "<false/>";
        break;
    case PlistValue::Type::Integer:
        xml += "<integer>" + std::to_string(v.asInt64()) + "</integer>";
        break;
    case PlistValue::Type::Real: {
        // Shortest text that reads back to the same double, whatever the locale.
        char buf[64];
        // The shortest form of a double needs at most 24 characters, so the buffer has room to
        // spare. 0.1 is written as 0.1.
        auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v.asDouble());
        xml += "<real>";
        xml.append(buf, ec == std::errc() ? ptr : buf);
        xml += "</real>";
        break;
    }
    case PlistValue::Type::String:
        xml += "<string>";
        escapeText(v.asString(), xml);
        xml += "</string>";
        break;
    case PlistValue::Type::Array:
        if (v.size() == 0) {
            xml += "<array/>";
            break;
        }
        xml += "<array>\n";
        // i stays below size(), so at() cannot return null here.
        for (size_t i = 0; i < v.size(); ++i)
            writeValue(*v.at(i), depth + 1, xml);
        xml += indent + "</array>";
        break;
    case PlistValue::Type::Dict:
        if (v.size() == 0) {
            xml += "<dict/>";
            break;
        }
        xml += "<dict>\n";
        for (size_t i = 0; i < v.size(); ++i) {
            // Entries go out in insertion order, which the reader restores; equality depends on
            // that order. The key gets one tab more than the dictionary, in line with its value at
            // depth + 1.
            xml += indent + "\t<key>";
            escapeText(v.keyAt(i), xml);
            xml += "</key>\n";
            writeValue(*v.at(i), depth + 1, xml);
        }
        xml += indent + "</dict>";
        break;
    }
    xml += '\n';
}

} // namespace

bool readPlistString(const std::string& xml, PlistValue& out)
{
    std::string error;
    if (parse(xml, out, error))
        return true;
    log("Cannot read plist text: %s.", error.c_str());
    return false;
}

bool readPlistFile(const std::string& nameOrPath, PlistValue& out)
{
    std::string bytes;
    // The default size cap of getContents applies, and it has already logged the reason for a
    // failure, so no second line is written.
    if (!FileUtils::instance().getContents(nameOrPath, bytes))
        return false;
    std::string error;
    if (parse(bytes, out, error))
        return true;
    log("Cannot read plist \"%s\": %s.", nameOrPath.c_str(), error.c_str());
    return false;
}

std::string writePlistString(const PlistValue& value)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";
    if (value.isNone())
        return xml + "<plist version=\"1.0\"/>\n";
    xml += "<plist version=\"1.0\">\n";
    // Depth 0 leaves the top value unindented inside <plist>.
    writeValue(value, 0, xml);
    xml += "</plist>\n";
    return xml;
}

} // namespace zen
