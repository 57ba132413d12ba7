#include "Platform/Core/Preferences/UserDefaults.hpp"

#include "Platform/Core/Files/AppPaths.hpp"
#include "Platform/Core/Files/AtomicFile.hpp"
#include "Platform/Core/Text/JsonText.hpp"

#include <cstdio>
#include <system_error>
#include <utility>

namespace platform {
namespace {

std::mutex& standardMutex() {
    static std::mutex mutex;
    return mutex;
}

// Both guarded by standardMutex().
std::shared_ptr<UserDefaults>& standardInstance() {
    static std::shared_ptr<UserDefaults> instance;
    return instance;
}
std::string& standardDomain() {
    static std::string domain;
    return domain;
}

std::string executableDomain() {
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::string name = error ? std::string("app") : executable.filename().string();
    return "com.ruvazevu." + name;
}

} // namespace

UserDefaults::UserDefaults(std::filesystem::path file) : m_file(std::move(file)) {
    auto contents = AtomicFile::read(m_file, {maximumFileSize});
    if (!contents) {
        if (contents.error().code != "notFound") {
            m_readFailed = true;
            std::fprintf(stderr, "UserDefaults: %s\n", contents.error().message.c_str());
        }
        return;
    }
    auto parsed = JsonText::parse(*contents);
    if (parsed.is_object()) {
        m_values = std::move(parsed);
        return;
    }
    if (auto aside = AtomicFile::keepAside(m_file)) {
        std::fprintf(stderr, "UserDefaults: %s does not parse; kept as %s\n", m_file.c_str(), aside->c_str());
    } else {
        m_readFailed = true;
        std::fprintf(stderr, "UserDefaults: %s\n", aside.error().message.c_str());
    }
}

std::shared_ptr<UserDefaults> UserDefaults::standard() {
    std::lock_guard lock(standardMutex());
    auto& instance = standardInstance();
    if (!instance) {
        if (standardDomain().empty()) {
            standardDomain() = executableDomain();
        }
        instance = std::make_shared<UserDefaults>(standardFile(standardDomain()));
    }
    return instance;
}

void UserDefaults::setStandardDomain(std::string domain) {
    std::lock_guard lock(standardMutex());
    if (domain != standardDomain()) {
        standardDomain() = std::move(domain);
        standardInstance().reset();
    }
}

std::shared_ptr<UserDefaults> UserDefaults::replaceStandard(std::shared_ptr<UserDefaults> replacement) {
    std::lock_guard lock(standardMutex());
    return std::exchange(standardInstance(), std::move(replacement));
}

std::filesystem::path UserDefaults::standardFile(const std::string& domain) {
    return AppPaths::configDirectory() / "Ruvazevu" / (domain + ".json");
}

std::optional<nlohmann::json> UserDefaults::value(const std::string& key) const {
    std::lock_guard lock(m_mutex);
    const auto found = m_values.find(key);
    if (found == m_values.end()) {
        return std::nullopt;
    }
    return *found;
}

std::optional<std::string> UserDefaults::string(const std::string& key) const {
    std::lock_guard lock(m_mutex);
    const auto found = m_values.find(key);
    if (found == m_values.end() || !found->is_string()) {
        return std::nullopt;
    }
    return found->get<std::string>();
}

bool UserDefaults::contains(const std::string& key) const {
    std::lock_guard lock(m_mutex);
    return m_values.contains(key);
}

Result<void> UserDefaults::set(const std::string& key, nlohmann::json value) {
    // The file must read back, and reading refuses documents nested too deep.
    if (JsonText::nestingDepthOfValue(value) >= JsonText::kDepthLimit) {
        return makeError("invalid", "cannot store a preference nested deeper than " +
                                        std::to_string(JsonText::kDepthLimit - 1) + " levels");
    }
    // A text that is not UTF-8 cannot be written as JSON; refuse it before it sits in memory and
    // makes every later save fail.
    try {
        (void)nlohmann::json{{key, value}}.dump();
    } catch (const nlohmann::json::type_error&) {
        return makeError("invalid", "cannot store a preference whose key or value is not valid UTF-8");
    }
    std::lock_guard lock(m_mutex);
    std::optional<nlohmann::json> previous;
    if (const auto found = m_values.find(key); found != m_values.end()) {
        previous = std::move(*found);
    }
    m_values[key] = std::move(value);
    auto written = persistLocked();
    // A file too large to read back would be refused at every later save too.
    if (!written && written.error().code == "tooLarge") {
        if (previous) {
            m_values[key] = std::move(*previous);
        } else {
            m_values.erase(key);
        }
    }
    return written;
}

Result<void> UserDefaults::remove(const std::string& key) {
    std::lock_guard lock(m_mutex);
    if (m_values.erase(key) == 0) {
        return {};
    }
    return persistLocked();
}

Result<void> UserDefaults::persistLocked() const {
    if (m_readFailed) {
        return makeError("io", "not writing " + m_file.string() + ": it could not be read at start");
    }
    const auto text = m_values.dump(2) + "\n";
    if (auto fits = AtomicFile::fitsWithin(m_file, text, {maximumFileSize}); !fits) {
        return fits;
    }
    return AtomicFile::write(m_file, text);
}

} // namespace platform
