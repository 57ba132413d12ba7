#include "Platform/Core/Desktop/GnomeMotionPreference.hpp"
#include "Platform/Core/Threading/ManualMainQueue.hpp"
#include "support/ChildProcess.hpp"
#include "support/FakeSettingsPortal.hpp"
#include "support/PrivateSessionBus.hpp"
#include "support/ScopedEnvironment.hpp"
#include "support/TemporaryDirectory.hpp"
#include "support/WaitUntil.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using platform::GnomeMotionPreference;
using platform::MotionPreferenceSource;
using testing_support::FakeSettingsPortal;
using testing_support::TemporaryDirectory;

// GLib reads the user's folders once per process, so every test here hands the same one to
// GSettings and to the gsettings tool. Settings live in GSettings' key file there, which it
// watches: no settings service whose bus ending would end the test process.
const TemporaryDirectory& glibConfigFolder() {
    static const TemporaryDirectory folder;
    return folder;
}

class GnomeMotionPreferenceTest : public testing::Test {
protected:
    void SetUp() override {
        if (!m_bus.started()) {
            GTEST_SKIP() << "no dbus-daemon";
        }
        m_environment.set("DBUS_SESSION_BUS_ADDRESS", m_bus.address())
            .set("XDG_CONFIG_HOME", glibConfigFolder().path().string())
            .set("GSETTINGS_BACKEND", "keyfile");
    }

    std::unique_ptr<GnomeMotionPreference> start(GnomeMotionPreference::Options options = {}) {
        auto preference = std::make_unique<GnomeMotionPreference>(
            m_queue,
            [this](const std::string& line) {
                std::lock_guard lock(m_logMutex);
                m_log.push_back(line);
            },
            std::move(options));
        m_notices.push_back(preference->changed().subscribe([this] { ++m_changes; }));
        return preference;
    }

    // Runs the main queue until the preference says where its answer came from.
    MotionPreferenceSource answered(GnomeMotionPreference& preference) {
        testing_support::waitUntil(
            [&] {
                m_queue.drain();
                return preference.source() != MotionPreferenceSource::pending;
            },
            5000ms);
        return preference.source();
    }
    bool becomes(GnomeMotionPreference& preference, bool reduces) {
        return testing_support::waitUntil(
            [&] {
                m_queue.drain();
                return preference.reducesMotion() == reduces;
            },
            5000ms);
    }
    // Nothing arrives meanwhile that changes it.
    bool stays(GnomeMotionPreference& preference, bool reduces) {
        return !testing_support::waitUntil(
            [&] {
                m_queue.drain();
                return preference.reducesMotion() != reduces;
            },
            300ms);
    }

    // The fixture schema, compiled where GSettings can read it.
    std::filesystem::path compiledSchemas() {
        const bool compiled = run({"glib-compile-schemas", "--strict", "--targetdir=" + m_schemas.path().string(),
                                   std::string(DOVU_TEST_FIXTURES) + "/gsettings"});
        EXPECT_TRUE(compiled) << "glib-compile-schemas";
        return m_schemas.path();
    }
    // The desktop's settings tool, as the user runs it.
    bool setWithGSettings(bool enableAnimations) {
        return run({"gsettings", "set", FakeSettingsPortal::gnomeInterface, FakeSettingsPortal::animationsKey,
                    enableAnimations ? "true" : "false"},
                   {{"GSETTINGS_SCHEMA_DIR", m_schemas.path().string()}});
    }
    bool run(const std::vector<std::string>& command, const std::map<std::string, std::string>& environment = {}) {
        testing_support::ChildProcess tool(command, environment, (m_schemas / "tool.log").string());
        testing_support::waitUntil([&] { return !tool.isRunning(); }, 10000ms);
        return !tool.isRunning() && WIFEXITED(tool.exitStatus()) && WEXITSTATUS(tool.exitStatus()) == 0;
    }

    std::vector<std::string> log() {
        std::lock_guard lock(m_logMutex);
        return m_log;
    }

    testing_support::ScopedEnvironment m_environment;
    testing_support::PrivateSessionBus m_bus;
    TemporaryDirectory m_schemas;
    platform::ManualMainQueue m_queue;
    std::mutex m_logMutex;
    std::vector<std::string> m_log; // Guarded by m_logMutex: written on the worker's thread.
    std::vector<platform::Subscription> m_notices;
    int m_changes = 0;
};

TEST_F(GnomeMotionPreferenceTest, followsThePortalsAnswerAndEveryChangeItAnnounces) {
    FakeSettingsPortal portal(m_bus.address(), false, {});
    auto preference = start();
    ASSERT_EQ(answered(*preference), MotionPreferenceSource::portal);
    EXPECT_TRUE(preference->reducesMotion());
    EXPECT_EQ(m_changes, 1);

    portal.setEnableAnimations(true);
    EXPECT_TRUE(becomes(*preference, false));
    EXPECT_EQ(m_changes, 2);

    // Other settings and other namespaces say nothing about motion.
    portal.announce(FakeSettingsPortal::gnomeInterface, "gtk-theme-dark", false);
    portal.announce("org.freedesktop.appearance", FakeSettingsPortal::animationsKey, false);
    EXPECT_TRUE(stays(*preference, false));
    EXPECT_EQ(m_changes, 2);

    portal.setEnableAnimations(false);
    EXPECT_TRUE(becomes(*preference, true));
    EXPECT_EQ(log(), std::vector<std::string>{});
}

TEST_F(GnomeMotionPreferenceTest, readsTheFirstPortalVersionsDoublyWrappedValue) {
    FakeSettingsPortal portal(m_bus.address(), false, {.hasReadOne = false});
    auto preference = start();
    ASSERT_EQ(answered(*preference), MotionPreferenceSource::portal);
    EXPECT_TRUE(preference->reducesMotion());
}

TEST_F(GnomeMotionPreferenceTest, aPortalThatDoesNotKnowTheSettingHandsOverToGSettingsWhichIsFollowed) {
    const auto schemas = compiledSchemas();
    ASSERT_TRUE(setWithGSettings(false)) << "gsettings";
    FakeSettingsPortal portal(m_bus.address(), true, {.knowsAnimations = false});
    auto preference = start({.schemaDirectory = schemas});
    ASSERT_EQ(answered(*preference), MotionPreferenceSource::gsettings);
    EXPECT_TRUE(preference->reducesMotion());

    ASSERT_TRUE(setWithGSettings(true));
    EXPECT_TRUE(becomes(*preference, false));
    ASSERT_TRUE(setWithGSettings(false));
    EXPECT_TRUE(becomes(*preference, true));
    EXPECT_EQ(log(), std::vector<std::string>{});
}

TEST_F(GnomeMotionPreferenceTest, aPortalThatDoesNotAnswerInTimeIsPassedOver) {
    const auto schemas = compiledSchemas();
    FakeSettingsPortal portal(m_bus.address(), false, {.answers = false});
    auto preference = start({.schemaDirectory = schemas, .portalTimeout = 300ms});
    EXPECT_EQ(answered(*preference), MotionPreferenceSource::gsettings);
    EXPECT_EQ(portal.callCount(), 1);
}

TEST_F(GnomeMotionPreferenceTest, withNeitherAPortalNorTheSchemaAnimationsStayOnAndTheLogSaysSoOnce) {
    TemporaryDirectory noSchemas;
    auto preference = start({.schemaDirectory = noSchemas.path()});
    ASSERT_EQ(answered(*preference), MotionPreferenceSource::none);
    EXPECT_FALSE(preference->reducesMotion());
    EXPECT_EQ(m_changes, 0);
    const auto lines = log();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("animations stay on"), std::string::npos) << lines[0];
}

TEST_F(GnomeMotionPreferenceTest, endsAtOnceWhileThePortalIsStillToAnswer) {
    FakeSettingsPortal portal(m_bus.address(), true, {.answers = false});
    auto preference = start({.portalTimeout = 60000ms});
    ASSERT_TRUE(testing_support::waitUntil([&] { return portal.callCount() == 1; }, 5000ms));
    const auto started = std::chrono::steady_clock::now();
    preference.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2000ms);
    m_queue.drain();
}

} // namespace
