#include "Platform/Core/Login/AutostartEntry.hpp"

#include "Platform/Core/Desktop/DesktopEntryText.hpp"
#include "Platform/Core/Files/AppPaths.hpp"
#include "Platform/Core/Files/AtomicFile.hpp"

#include <algorithm>
#include <sstream>

namespace platform {
namespace {

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

} // namespace

AutostartEntry::AutostartEntry(std::filesystem::path file, std::string name, std::filesystem::path executable)
    : m_file(std::move(file)), m_name(std::move(name)), m_executable(std::move(executable)) {}

std::filesystem::path AutostartEntry::autostartDirectory() {
    return AppPaths::configDirectory() / "autostart";
}

bool AutostartEntry::isEnabled() const {
    const auto text = AtomicFile::read(m_file);
    if (!text) {
        return false;
    }
    std::istringstream lines(*text);
    std::string line;
    bool inMainGroup = false;
    while (std::getline(lines, line)) {
        line = trimmed(line);
        if (line.starts_with("[")) {
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        const auto equals = line.find('=');
        if (!inMainGroup || equals == std::string::npos) {
            continue;
        }
        const std::string key = trimmed(line.substr(0, equals));
        const std::string value = trimmed(line.substr(equals + 1));
        if ((key == "Hidden" && value == "true") || (key == "X-GNOME-Autostart-enabled" && value == "false")) {
            return false;
        }
    }
    return true;
}

Result<std::string> AutostartEntry::contents() const {
    const std::string program = m_executable.string();
    if (hasControlCharacter(program) || hasControlCharacter(m_name)) {
        return makeError("invalidEntry", "autostart: the program path or name holds a line break or control character");
    }
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=" +
           m_name + "\nExec=" + desktopEntryQuotedProgram(program) + "\nX-GNOME-Autostart-enabled=true\n";
}

Result<void> AutostartEntry::setEnabled(bool enabled) const {
    if (!enabled) {
        std::error_code error;
        std::filesystem::remove(m_file, error);
        if (error) {
            return makeError("writeFailed", "autostart: cannot remove " + m_file.string() + ": " + error.message());
        }
        return {};
    }
    const auto text = contents();
    if (!text) {
        return text.error();
    }
    return AtomicFile::write(m_file, *text);
}

} // namespace platform
