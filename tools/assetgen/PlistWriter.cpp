/*
 * Builds an XML property list by appending to one string. The caller alternates key and value
 * calls inside dictionaries, and a depth counter tracks open containers for indentation and for
 * closing what is left at the end. A writer serves one document, since finishing appends the
 * closing tags to the same string.
 */
#include "PlistWriter.h"

#include <cmath>
#include <cstdio>

namespace assetgen {

PlistWriter::PlistWriter()
{
    m_out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n";
}

std::string PlistWriter::escape(const std::string& text)
{
    // One pass over the input keeps the ampersands of new entities from being escaped again: "a<b"
    // becomes "a&lt;b".
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

void PlistWriter::indent()
{
    m_out.append(std::size_t(m_depth) * 2, ' ');
}

void PlistWriter::key(const std::string& name)
{
    indent();
    m_out += "<key>" + escape(name) + "</key>\n";
}

void PlistWriter::string(const std::string& value)
{
    indent();
    m_out += "<string>" + escape(value) + "</string>\n";
}

void PlistWriter::integer(long long value)
{
    indent();
    m_out += "<integer>" + std::to_string(value) + "</integer>\n";
}

void PlistWriter::real(double value)
{
    // Infinity and NaN would print as words, not numbers, so they are written as 0.
    if (!std::isfinite(value))
        value = 0;
    char text[64];
    // %.9g keeps the recipe's decimals readable and round-trips every float the engine stores.
    std::snprintf(text, sizeof text, "%.9g", value);
    indent();
    m_out += std::string("<real>") + text + "</real>\n";
}

void PlistWriter::beginDict()
{
    indent();
    m_out += "<dict>\n";
    ++m_depth;
}

void PlistWriter::endDict()
{
    // Depth drops before indenting so the closing tag lines up with its opening tag.
    --m_depth;
    indent();
    m_out += "</dict>\n";
}

void PlistWriter::beginArray()
{
    indent();
    m_out += "<array>\n";
    ++m_depth;
}

void PlistWriter::endArray()
{
    --m_depth;
    indent();
    m_out += "</array>\n";
}

std::string PlistWriter::finish()
{
    // Leftover levels are closed as dictionaries, so arrays must be ended by the caller first.
    while (m_depth > 1)
        endDict();
    m_out += "</dict>\n</plist>\n";
    return m_out;
}

} // namespace assetgen
