// The running app as an assistive tool meets it over AT-SPI: the studio's and the island's
// controls, their states and values, setting them, and what the tool is told as they change.
#include "DovuNotchCore/Engine/NotchGeometryCalculator.hpp"
#include "NotchAppSession.hpp"
#include "support/ChildProcess.hpp"
#include "support/DesktopProbe.hpp"
#include "support/PrivateAccessibilityBus.hpp"
#include "support/PrivateDesktopDisplay.hpp"
#include "support/PrivateSessionBus.hpp"
#include "support/TemporaryDirectory.hpp"
#include "support/WaitUntil.hpp"
#include "support/XTestKeyboard.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <X11/keysym.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

const std::filesystem::path programs = DOVU_BUNDLE_EXECUTABLES;
const std::string client = std::string(DOVU_TEST_FIXTURES) + "/../support/atspi_client.py";
// The tool's side: Debian's python3 with its AT-SPI bindings (python3-pyatspi).
const std::filesystem::path toolBindings = "/usr/lib/python3/dist-packages/pyatspi/__init__.py";
constexpr const char* studio = "DovuNotch Studio — by Ruvazevu";
constexpr const char* island = "DovuNotch";

std::string contents(const std::filesystem::path& file) {
    std::ifstream stream(file);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

class AccessibilityTest : public testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(programs / "DovuNotch") || desktop.display().empty() || !bus.started()) {
            GTEST_SKIP() << "needs the built app, Xvnc, openbox and dbus-daemon";
        }
        if (::access("/usr/bin/python3", X_OK) != 0 || !std::filesystem::exists(toolBindings) ||
            !testing_support::PrivateAccessibilityBus::installed()) {
            GTEST_SKIP() << "an assistive tool needs /usr/bin/python3, python3-pyatspi and at-spi2-core";
        }
        accessibility.emplace(bus.address(), desktop.display());
        ASSERT_TRUE(accessibility->started()) << accessibility->why();
        probe.emplace(desktop.display());
        environment = testing_support::appEnvironment(desktop.display(), home, bus.address());
    }

    void startApp(const std::vector<std::string>& arguments) {
        std::vector<std::string> command{(programs / "DovuNotch").string()};
        command.insert(command.end(), arguments.begin(), arguments.end());
        app = std::make_unique<testing_support::ChildProcess>(command, environment, (home / "app.log").string());
    }

    // Runs the tool to its end: what it printed, when it succeeded.
    std::optional<std::string> tool(const std::vector<std::string>& arguments) {
        const auto output = home / ("tool-" + std::to_string(++m_runs) + ".out");
        std::vector<std::string> command{"/usr/bin/python3", client, "DovuNotch"};
        command.insert(command.end(), arguments.begin(), arguments.end());
        testing_support::ChildProcess run(command, toolEnvironment(), output.string());
        if (!testing_support::waitUntil([&] { return !run.isRunning(); }, 20000ms) || !WIFEXITED(run.exitStatus()) ||
            WEXITSTATUS(run.exitStatus()) != 0) {
            return std::nullopt;
        }
        return contents(output);
    }
    // The controls of a window, once the window is there.
    nlohmann::json controls(const std::string& window) {
        std::optional<std::string> listed;
        testing_support::waitUntil([&] { return (listed = tool({window, "list"})).has_value(); }, 10000ms);
        return listed ? nlohmann::json::parse(*listed) : nlohmann::json::array();
    }
    static std::optional<nlohmann::json> named(const nlohmann::json& controls, const std::string& name) {
        for (const auto& control : controls) {
            if (control["name"] == name) {
                return control;
            }
        }
        return std::nullopt;
    }
    static bool has(const nlohmann::json& control, const std::string& state) {
        const auto& states = control["states"];
        return std::find(states.begin(), states.end(), state) != states.end();
    }

    // A tool listening for one kind of event while the test acts.
    class Listener {
    public:
        // `command` "watch" hears the first event; "watch-all" every event within `seconds`.
        Listener(AccessibilityTest& test, const std::string& window, const std::string& event,
                 const std::string& source, const std::string& command = "watch", const std::string& seconds = "8")
            : m_output(test.home / ("listener-" + std::to_string(++test.m_runs) + ".out")),
              m_run({"/usr/bin/python3", client, "DovuNotch", window, command, event, source, seconds},
                    test.toolEnvironment(), m_output.string()) {}

        bool listening() {
            return testing_support::waitUntil([&] { return contents(m_output).starts_with("listening"); }, 10000ms);
        }
        // The event it heard, once it ended.
        std::optional<nlohmann::json> heard() {
            testing_support::waitUntil([&] { return !m_run.isRunning(); }, 10000ms);
            const std::string text = contents(m_output);
            const auto line = text.find('\n');
            if (line == std::string::npos || line + 1 >= text.size()) {
                return std::nullopt;
            }
            return nlohmann::json::parse(text.substr(line + 1));
        }
        // Everything the tool printed, its warnings too, once it ended.
        std::string output() {
            testing_support::waitUntil([&] { return !m_run.isRunning(); }, 20000ms);
            return contents(m_output);
        }

    private:
        std::filesystem::path m_output;
        testing_support::ChildProcess m_run;
    };

    std::map<std::string, std::string> toolEnvironment() const {
        return {{"DISPLAY", desktop.display()},
                {"DBUS_SESSION_BUS_ADDRESS", bus.address()},
                {"HOME", home.path().string()},
                {"XDG_RUNTIME_DIR", (home / "runtime").string()}};
    }

    nlohmann::json savedSettings() const {
        const std::string text = contents(home / "data" / "Ruvazevu" / "DovuNotch" / "settings.json");
        return text.empty() ? nlohmann::json::object() : nlohmann::json::parse(text, nullptr, false);
    }
    bool savedSettingIs(const std::string& key, const nlohmann::json& value) const {
        return testing_support::waitUntil(
            [&] {
                const auto saved = savedSettings();
                return saved.is_object() && saved.contains(key) && saved[key] == value;
            },
            5000ms);
    }
    std::string appLog() const { return testing_support::appLog(home); }

    testing_support::PrivateDesktopDisplay desktop{{.windowManager = true}};
    testing_support::PrivateSessionBus bus;
    std::optional<testing_support::PrivateAccessibilityBus> accessibility;
    testing_support::TemporaryDirectory home;
    std::optional<testing_support::DesktopProbe> probe;
    std::map<std::string, std::string> environment;
    std::unique_ptr<testing_support::ChildProcess> app;
    int m_runs = 0;
};

} // namespace

TEST_F(AccessibilityTest, aToolListsTheStudiosControlsReadsAToggleAndSetsASliderThatIsSaved) {
    startApp({"orvonotch://preferences"});
    const nlohmann::json listed = controls(studio);
    ASSERT_FALSE(listed.empty()) << appLog();

    // The sidebar's sections are a group of radio buttons, the one shown checked.
    const auto section = named(listed, "Island & Size");
    ASSERT_TRUE(section) << listed.dump(1);
    EXPECT_EQ((*section)["role"], "radio button");
    EXPECT_TRUE(has(*section, "focusable"));
    EXPECT_TRUE(has(*section, "checked"));
    const auto otherSection = named(listed, "Ecosystem Hub");
    ASSERT_TRUE(otherSection) << listed.dump(1);
    EXPECT_FALSE(has(*otherSection, "checked"));

    const auto toggle = named(listed, "Show bottom quick-launch app bar");
    ASSERT_TRUE(toggle) << listed.dump(1);
    EXPECT_EQ((*toggle)["role"], "check box");
    EXPECT_TRUE(has(*toggle, "checked"));

    // The copy pills share their help; each is named by the command it copies.
    const auto urlPill = named(listed, "orvonotch://expand");
    ASSERT_TRUE(urlPill) << listed.dump(1);
    EXPECT_EQ((*urlPill)["role"], "push button");
    EXPECT_EQ((*urlPill)["description"], "Click to copy URL command");

    const auto slider = named(listed, "Expanded Island Width");
    ASSERT_TRUE(slider) << listed.dump(1);
    EXPECT_EQ((*slider)["role"], "slider");
    EXPECT_EQ((*slider)["value"]["current"], 460);
    EXPECT_EQ((*slider)["value"]["minimum"], 360);
    EXPECT_EQ((*slider)["value"]["maximum"], 660);
    EXPECT_EQ((*slider)["value"]["step"], 10);

    // The tool sets the width between two steps; the studio keeps it on its step, saves it, tells
    // the tool, and shows the island at the new width.
    {
        Listener listener(*this, studio, "object:property-change:accessible-value", "Expanded Island Width");
        ASSERT_TRUE(listener.listening());
        const auto readBack = tool({studio, "set", "Expanded Island Width", "523"});
        ASSERT_TRUE(readBack);
        EXPECT_EQ(nlohmann::json::parse(*readBack)["value"]["current"], 520) << "read right after setting";
        EXPECT_TRUE(savedSettingIs("expandedWidth", 520)) << savedSettings().dump();
        EXPECT_TRUE(listener.heard()) << "no value change was announced";
    }
    const auto width = named(controls(studio), "Expanded Island Width");
    ASSERT_TRUE(width);
    EXPECT_EQ((*width)["value"]["current"], 520);
    notch::NotchSettings settings;
    settings.expandedWidth = 520;
    const auto screen = probe->screenSize();
    const auto geometry = notch::NotchGeometryCalculator::calculate(
        {{0, 0, screen.width, screen.height}, {0, 0, screen.width, screen.height}, std::nullopt, std::nullopt, 0},
        settings);
    EXPECT_TRUE(testing_support::waitUntil([&] { return probe->shownFrame(island) == geometry.expandedRect; }, 5000ms))
        << "the island at the new width";

    // Pressing the toggle switches it off, saves that and tells the tool.
    {
        Listener listener(*this, studio, "object:state-changed:checked", "Show bottom quick-launch app bar");
        ASSERT_TRUE(listener.listening());
        ASSERT_TRUE(tool({studio, "press", "Show bottom quick-launch app bar"}));
        EXPECT_TRUE(savedSettingIs("showQuickLaunchFooter", false)) << savedSettings().dump();
        EXPECT_TRUE(listener.heard()) << "no checked change was announced";
    }
    const auto switchedOff = named(controls(studio), "Show bottom quick-launch app bar");
    ASSERT_TRUE(switchedOff);
    EXPECT_FALSE(has(*switchedOff, "checked"));
}

TEST_F(AccessibilityTest, theKeyboardFocusMovingThroughTheStudioIsAnnounced) {
    startApp({"orvonotch://preferences"});
    ASSERT_FALSE(controls(studio).empty()) << appLog();
    ASSERT_TRUE(testing_support::waitUntil([&] { return probe->isActive(studio); }, 5000ms))
        << "the studio has the keyboard";

    testing_support::XTestKeyboard keyboard(desktop.display());
    ASSERT_TRUE(keyboard.available());
    Listener listener(*this, studio, "focus:", "*");
    ASSERT_TRUE(listener.listening());
    ASSERT_TRUE(keyboard.chord({XK_Tab}));
    const auto heard = listener.heard();
    ASSERT_TRUE(heard) << "no focus event";
    const auto focused = named(controls(studio), (*heard)["source"]);
    ASSERT_TRUE(focused) << heard->dump();
    EXPECT_TRUE(has(*focused, "focused"));
}

TEST_F(AccessibilityTest, aToolPressesTheIslandsTabsAndTheIslandFollows) {
    startApp({"orvonotch://expand"});
    const nlohmann::json listed = controls(island);
    const auto media = named(listed, "Media");
    ASSERT_TRUE(media) << listed.dump(1) << appLog();
    EXPECT_EQ((*media)["role"], "radio button");
    EXPECT_FALSE(has(*media, "checked"));
    ASSERT_TRUE(tool({island, "press", "Media"}));
    EXPECT_TRUE(savedSettingIs("activeTab", "media")) << savedSettings().dump();
    // The tab shown is the checked one.
    EXPECT_TRUE(testing_support::waitUntil(
        [&] {
            const auto now = controls(island);
            const auto shown = named(now, "Media");
            const auto suite = named(now, "Suite");
            return shown && suite && has(*shown, "checked") && !has(*suite, "checked");
        },
        5000ms))
        << controls(island).dump(1);
}

// Switching tabs brings other controls: a tool hears of each that came or went, in the form its
// library accepts, without a warning about a malformed event.
TEST_F(AccessibilityTest, aToolHearsTheControlsThatComeAndGoWithATab) {
    startApp({"orvonotch://expand"});
    ASSERT_TRUE(named(controls(island), "Shelf")) << appLog();
    Listener listener(*this, island, "object:children-changed", "*", "watch-all", "5");
    ASSERT_TRUE(listener.listening());
    ASSERT_TRUE(tool({island, "press", "Shelf"}));
    EXPECT_TRUE(savedSettingIs("activeTab", "shelf")) << savedSettings().dump();

    const std::string output = listener.output();
    EXPECT_EQ(output.find("dbind-WARNING"), std::string::npos) << output;
    std::vector<nlohmann::json> events;
    std::istringstream lines(output.substr(output.find('\n') + 1));
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("{")) {
            events.push_back(nlohmann::json::parse(line));
        }
    }
    ASSERT_FALSE(events.empty()) << output;
    for (const auto& event : events) {
        EXPECT_TRUE(event["type"].get<std::string>().starts_with("object:children-changed")) << event.dump();
        EXPECT_EQ(event["source"], island) << event.dump();
    }
}
