#pragma once
// Reading and writing XML property lists (<plist><dict>...</dict></plist>).

#include <string>

#include "engine/io/PlistValue.h"

namespace zen {

/// Reads the plist file `nameOrPath` (resolved through FileUtils) into `out`;
/// false (with a log line, `out` untouched) when unreadable or malformed.
bool readPlistFile(const std::string& nameOrPath, PlistValue& out);
/// Parses plist XML text into `out`; false (with a log line, `out` untouched) when malformed.
/// The root may be a <plist> element holding one value, or a bare value element.
bool readPlistString(const std::string& xml, PlistValue& out);
/// Writes `value` as a complete XML plist document that readPlistString reads back equal.
/// A None value is written as an empty <plist/>, which does not read back.
std::string writePlistString(const PlistValue& value);

} // namespace zen
