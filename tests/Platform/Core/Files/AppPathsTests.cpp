#include "Platform/Core/Files/AppPaths.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

using platform::AppPaths;

namespace {

// Sets an environment variable for one scope and restores it afterwards.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) {
            m_old = old;
        }
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        if (m_old) {
            ::setenv(m_name, m_old->c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

} // namespace

TEST(AppPaths, xdgFoldersWinWhenAbsolute) {
    ScopedEnvironment home("HOME", "/home/tester");
    ScopedEnvironment data("XDG_DATA_HOME", "/data");
    ScopedEnvironment config("XDG_CONFIG_HOME", "/config");
    ScopedEnvironment cache("XDG_CACHE_HOME", "/cache");
    EXPECT_EQ(AppPaths::cacheDirectory(), "/cache");
    EXPECT_EQ(AppPaths::applicationSupportDirectory(), "/data");
    EXPECT_EQ(AppPaths::suiteDirectory(), "/data/Ruvazevu");
    EXPECT_EQ(AppPaths::configDirectory(), "/config");
}

TEST(AppPaths, relativeOrMissingXdgFallsBackToHome) {
    ScopedEnvironment home("HOME", "/home/tester");
    ScopedEnvironment data("XDG_DATA_HOME", "relative/data");
    ScopedEnvironment config("XDG_CONFIG_HOME", nullptr);
    ScopedEnvironment cache("XDG_CACHE_HOME", "");
    EXPECT_EQ(AppPaths::cacheDirectory(), "/home/tester/.cache");
    EXPECT_EQ(AppPaths::applicationSupportDirectory(), "/home/tester/.local/share");
    EXPECT_EQ(AppPaths::configDirectory(), "/home/tester/.config");
}
