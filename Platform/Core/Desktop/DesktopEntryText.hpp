#pragma once

#include <algorithm>
#include <cctype>
#include <string>

namespace platform {

// Desktop entry values end at a line break; a value holding one (or another control
// character) would add keys of its own.
inline bool hasControlCharacter(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

// The Exec key's quoting: the program in double quotes with the characters the format reserves
// escaped, so no part of the path is read as a field code or a second argument. The value is a
// string value too, which doubles every backslash once more.
inline std::string desktopEntryQuotedProgram(const std::string& program) {
    std::string quoted = "\"";
    for (const char c : program) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            quoted += "\\\\";
            quoted += c == '\\' ? std::string("\\\\") : std::string(1, c);
        } else if (c == '%') {
            quoted += "%%";
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

// The Exec key's program for entries that the desktop's generic opener reads too: that opener
// takes the first word of Exec as it stands, so a path of only plain characters goes bare and
// any other path is quoted as above.
inline std::string desktopEntryProgram(const std::string& program) {
    const bool plain = !program.empty() && std::all_of(program.begin(), program.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-' || c == '+';
    });
    return plain ? program : desktopEntryQuotedProgram(program);
}

} // namespace platform
