#include "Platform/Core/Desktop/UrlSchemeHandler.hpp"

#include "Platform/Core/Desktop/DesktopEntryText.hpp"
#include "Platform/Core/Files/AppPaths.hpp"
#include "Platform/Core/Files/AtomicFile.hpp"

#include <algorithm>
#include <optional>
#include <sstream>
#include <vector>

namespace platform {

namespace {

constexpr std::string_view defaultsSection = "[Default Applications]";

bool isSchemeName(const std::string& scheme) {
    if (scheme.empty() || scheme.front() < 'a' || scheme.front() > 'z') {
        return false;
    }
    for (const char c : scheme) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        if (!allowed) {
            return false;
        }
    }
    return true;
}

bool isFileName(const std::string& identifier) {
    return !identifier.empty() && identifier != "." && identifier != ".." &&
           identifier.find('/') == std::string::npos && !hasControlCharacter(identifier);
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        result.push_back(line);
    }
    return result;
}

std::string keyOf(const std::string& line) {
    const auto equals = line.find('=');
    if (equals == std::string::npos) {
        return {};
    }
    std::string key = line.substr(0, equals);
    while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) {
        key.pop_back();
    }
    return key;
}

bool isSectionHeader(const std::string& line) {
    return !line.empty() && line.front() == '[';
}

Result<std::string> readOrEmpty(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        return std::string();
    }
    return AtomicFile::read(file);
}

// The first argument of an Exec value, undoing desktopEntryProgram(): a bare path, or one in
// double quotes whose reserved characters carry a backslash, every backslash doubled once more
// for the string value.
std::optional<std::string> execProgram(const std::string& exec) {
    std::string unescaped;
    for (std::size_t index = 0; index < exec.size(); ++index) {
        if (exec[index] == '\\' && index + 1 < exec.size() && exec[index + 1] == '\\') {
            ++index;
        }
        unescaped += exec[index];
    }
    if (unescaped.empty() || unescaped.front() != '"') {
        return unescaped.substr(0, unescaped.find(' '));
    }
    std::string program;
    for (std::size_t index = 1; index < unescaped.size(); ++index) {
        const char c = unescaped[index];
        if (c == '"') {
            return program;
        }
        if (c == '\\' && index + 1 < unescaped.size()) {
            program += unescaped[++index];
        } else if (c == '%' && index + 1 < unescaped.size() && unescaped[index + 1] == '%') {
            program += unescaped[++index];
        } else {
            program += c;
        }
    }
    return std::nullopt;
}

} // namespace

UrlSchemeHandler::UrlSchemeHandler(Entry entry, std::filesystem::path applicationsDirectory,
                                   std::filesystem::path mimeAppsList)
    : m_entry(std::move(entry)), m_applicationsDirectory(std::move(applicationsDirectory)),
      m_mimeAppsList(std::move(mimeAppsList)) {}

UrlSchemeHandler UrlSchemeHandler::forUser(Entry entry) {
    return UrlSchemeHandler(std::move(entry), AppPaths::applicationSupportDirectory() / "applications",
                            AppPaths::configDirectory() / "mimeapps.list");
}

std::filesystem::path UrlSchemeHandler::desktopFile() const {
    return m_applicationsDirectory / (m_entry.identifier + ".desktop");
}

Result<std::string> UrlSchemeHandler::desktopEntry() const {
    const std::string program = m_entry.executable.string();
    if (!isSchemeName(m_entry.scheme)) {
        return Error{"invalid-scheme", "not a URL scheme name: " + m_entry.scheme};
    }
    if (!isFileName(m_entry.identifier) || hasControlCharacter(m_entry.name) || hasControlCharacter(program) ||
        !m_entry.executable.is_absolute()) {
        return Error{"invalid-entry", "the desktop entry needs a plain identifier and name and an absolute program"};
    }
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=" +
           m_entry.name + "\nExec=" + desktopEntryProgram(program) +
           " %u\n"
           "Terminal=false\n"
           "StartupNotify=false\n"
           "MimeType=" +
           mimeType() + ";\n";
}

Result<bool> UrlSchemeHandler::install() const {
    auto entry = desktopEntry();
    if (!entry) {
        return entry.error();
    }
    bool wrote = false;
    auto current = readOrEmpty(desktopFile());
    if (!current) {
        return current.error();
    }
    if (*current != *entry) {
        std::error_code error;
        std::filesystem::create_directories(m_applicationsDirectory, error);
        if (auto written = AtomicFile::write(desktopFile(), *entry); !written) {
            return written.error();
        }
        wrote = true;
    }
    auto mimeApps = readOrEmpty(m_mimeAppsList);
    if (!mimeApps) {
        return mimeApps.error();
    }
    const std::string updated = withDefaultApplication(*mimeApps, mimeType(), desktopFile().filename().string());
    if (updated != *mimeApps) {
        std::error_code error;
        std::filesystem::create_directories(m_mimeAppsList.parent_path(), error);
        if (auto written = AtomicFile::write(m_mimeAppsList, updated); !written) {
            return written.error();
        }
        wrote = true;
    }
    return wrote;
}

std::optional<std::filesystem::path> UrlSchemeHandler::registeredProgram() const {
    auto entry = readOrEmpty(desktopFile());
    if (!entry) {
        return std::nullopt;
    }
    for (const auto& line : lines(*entry)) {
        if (keyOf(line) != "Exec") {
            continue;
        }
        auto value = line.substr(line.find('=') + 1);
        value.erase(0, value.find_first_not_of(" \t"));
        const auto program = execProgram(value);
        if (!program || program->empty() || program->front() != '/') {
            return std::nullopt;
        }
        return std::filesystem::path(*program);
    }
    return std::nullopt;
}

std::string withDefaultApplication(const std::string& mimeApps, const std::string& mimeType,
                                   const std::string& desktopFileName) {
    std::vector<std::string> all = lines(mimeApps);
    const std::string wanted = mimeType + "=" + desktopFileName;
    bool inDefaults = false;
    bool done = false;
    std::optional<std::size_t> endOfDefaults;
    for (std::size_t index = 0; index < all.size() && !done; ++index) {
        if (isSectionHeader(all[index])) {
            if (inDefaults) {
                break;
            }
            inDefaults = all[index].rfind(defaultsSection, 0) == 0;
            if (inDefaults) {
                endOfDefaults = index + 1;
            }
        } else if (inDefaults && keyOf(all[index]) == mimeType) {
            all[index] = wanted;
            done = true;
        } else if (inDefaults && !all[index].empty()) {
            endOfDefaults = index + 1;
        }
    }
    if (!done && endOfDefaults) {
        all.insert(all.begin() + static_cast<std::ptrdiff_t>(*endOfDefaults), wanted);
    } else if (!done) {
        if (!all.empty() && !all.back().empty()) {
            all.emplace_back();
        }
        all.emplace_back(defaultsSection);
        all.push_back(wanted);
    }
    std::string text;
    for (const auto& line : all) {
        text += line + "\n";
    }
    return text;
}

} // namespace platform
