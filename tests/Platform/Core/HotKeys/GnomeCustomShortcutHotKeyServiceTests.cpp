#include "Platform/Core/HotKeys/GnomeCustomShortcutHotKeyService.hpp"
#include "support/ScopedEnvironment.hpp"
#include "support/TemporaryDirectory.hpp"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using platform::GnomeCustomShortcutHotKeyService;
using platform::HotKeyIdentity;

constexpr std::uint32_t controlOption = platform::HotKeyModifier::control | platform::HotKeyModifier::option;
constexpr HotKeyIdentity toggle{0x444F5655, 1};
constexpr const char* listSchema = "org.gnome.settings-daemon.plugins.media-keys";
constexpr const char* entrySchema = "org.gnome.settings-daemon.plugins.media-keys.custom-keybinding";
const std::string usersEntry = "/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/custom0/";
const std::string ourEntry = "/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/dovunotch-1146050133-1/";

struct Entry {
    std::string name;
    std::string command;
    std::string binding;
    bool operator==(const Entry&) const = default;
};

// The desktop's settings as GNOME's keyboard settings read them, in memory.
class GnomeCustomShortcutHotKeyServiceTest : public testing::Test {
protected:
    void SetUp() override {
        m_environment.set("GSETTINGS_BACKEND", "memory");
        GSettingsSchemaSource* schemas = g_settings_schema_source_get_default();
        GSettingsSchema* schema = schemas ? g_settings_schema_source_lookup(schemas, listSchema, TRUE) : nullptr;
        if (schema == nullptr) {
            GTEST_SKIP() << "GNOME's settings-daemon schemas are not installed";
        }
        g_settings_schema_unref(schema);
        // The user's own shortcut, which the app must leave alone.
        writeEntry(usersEntry, {"Terminal", "gnome-terminal", "<Super>t"});
        writeList({usersEntry});
    }
    void TearDown() override {
        if (!IsSkipped()) {
            g_settings_reset(settings(listSchema).get(), "custom-keybindings");
            for (const auto& path : {usersEntry, ourEntry}) {
                for (const char* key : {"name", "command", "binding"}) {
                    g_settings_reset(settings(entrySchema, path).get(), key);
                }
            }
        }
    }

    static std::unique_ptr<GSettings, decltype(&g_object_unref)> settings(const char* id,
                                                                          const std::string& path = {}) {
        GSettingsSchema* schema = g_settings_schema_source_lookup(g_settings_schema_source_get_default(), id, TRUE);
        GSettings* settings = g_settings_new_full(schema, nullptr, path.empty() ? nullptr : path.c_str());
        g_settings_schema_unref(schema);
        return {settings, g_object_unref};
    }
    static std::vector<std::string> list() {
        gchar** paths = g_settings_get_strv(settings(listSchema).get(), "custom-keybindings");
        std::vector<std::string> entries;
        for (gchar** path = paths; *path != nullptr; ++path) {
            entries.emplace_back(*path);
        }
        g_strfreev(paths);
        return entries;
    }
    static void writeList(const std::vector<std::string>& entries) {
        std::vector<const gchar*> paths;
        for (const auto& entry : entries) {
            paths.push_back(entry.c_str());
        }
        paths.push_back(nullptr);
        g_settings_set_strv(settings(listSchema).get(), "custom-keybindings", paths.data());
    }
    static Entry entry(const std::string& path) {
        const auto found = settings(entrySchema, path);
        const auto text = [&](const char* key) {
            gchar* value = g_settings_get_string(found.get(), key);
            std::string copy = value;
            g_free(value);
            return copy;
        };
        return {text("name"), text("command"), text("binding")};
    }
    static void writeEntry(const std::string& path, const Entry& values) {
        const auto found = settings(entrySchema, path);
        g_settings_set_string(found.get(), "name", values.name.c_str());
        g_settings_set_string(found.get(), "command", values.command.c_str());
        g_settings_set_string(found.get(), "binding", values.binding.c_str());
    }

    std::unique_ptr<GnomeCustomShortcutHotKeyService> open() {
        auto opened = GnomeCustomShortcutHotKeyService::open(
            {.name = "Toggle Dynamic Island", .command = "'/opt/Dovu Notch/orvonotch-cli' send toggle"});
        EXPECT_TRUE(opened) << opened.error().message;
        return opened ? std::move(*opened) : nullptr;
    }

    testing_support::ScopedEnvironment m_environment;
};

TEST_F(GnomeCustomShortcutHotKeyServiceTest, registeringAddsOurEntryAfterTheUsersAndUnregisteringTakesOnlyItOut) {
    auto service = open();
    ASSERT_TRUE(service);
    const auto registered = service->registerHotKey(45, controlOption, toggle);
    ASSERT_TRUE(registered) << registered.error().message;
    EXPECT_EQ(list(), (std::vector<std::string>{usersEntry, ourEntry}));
    EXPECT_EQ(entry(ourEntry),
              (Entry{"Toggle Dynamic Island", "'/opt/Dovu Notch/orvonotch-cli' send toggle", "<Control><Alt>n"}));

    service->unregisterHotKey(*registered);
    EXPECT_EQ(list(), std::vector<std::string>{usersEntry});
    EXPECT_EQ(entry(ourEntry), Entry{});
    EXPECT_EQ(entry(usersEntry), (Entry{"Terminal", "gnome-terminal", "<Super>t"}));
}

TEST_F(GnomeCustomShortcutHotKeyServiceTest, newKeysReplaceTheBindingOfOurOneEntry) {
    auto service = open();
    ASSERT_TRUE(service);
    const auto first = service->registerHotKey(45, controlOption, toggle);
    ASSERT_TRUE(first);
    service->unregisterHotKey(*first);
    ASSERT_TRUE(service->registerHotKey(46, controlOption | platform::HotKeyModifier::shift, toggle));
    EXPECT_EQ(list(), (std::vector<std::string>{usersEntry, ourEntry}));
    EXPECT_EQ(entry(ourEntry).binding, "<Control><Alt><Shift>m");
}

TEST_F(GnomeCustomShortcutHotKeyServiceTest, anEntryLeftFromAnEarlierRunIsTakenOverNotDoubled) {
    writeEntry(ourEntry, {"Toggle Dynamic Island", "/old/place/orvonotch-cli send toggle", "<Control><Alt>x"});
    writeList({ourEntry, usersEntry});
    auto service = open();
    ASSERT_TRUE(service);
    ASSERT_TRUE(service->registerHotKey(45, controlOption, toggle));
    EXPECT_EQ(list(), (std::vector<std::string>{ourEntry, usersEntry}));
    EXPECT_EQ(entry(ourEntry),
              (Entry{"Toggle Dynamic Island", "'/opt/Dovu Notch/orvonotch-cli' send toggle", "<Control><Alt>n"}));
}

TEST_F(GnomeCustomShortcutHotKeyServiceTest, aKeyNoDesktopKeyStandsForIsRefusedAndWritesNothing) {
    auto service = open();
    ASSERT_TRUE(service);
    const auto registered = service->registerHotKey(10, controlOption, toggle);
    ASSERT_FALSE(registered);
    EXPECT_EQ(registered.error().code, "unsupportedKey");
    EXPECT_EQ(list(), std::vector<std::string>{usersEntry});
}

TEST(GnomeCustomShortcutHotKeyServiceOpenTest, withoutTheDesktopsSchemasThereIsNone) {
    const testing_support::TemporaryDirectory noSchemas;
    const auto opened = GnomeCustomShortcutHotKeyService::open({.schemaDirectory = noSchemas.path()});
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().code, "serviceUnavailable");
}

} // namespace
