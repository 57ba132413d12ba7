#include "DovuNotchCLI/CLIRunner.hpp"
#include "DovuNotchCLI/DovuNotchCLICommands.hpp"
#include "Platform/Core/Desktop/SingleInstance.hpp"
#include "Platform/Core/Threading/ManualMainQueue.hpp"
#include "support/ChildProcess.hpp"
#include "support/PrivateXServer.hpp"

#include <nlohmann/json.hpp>

#include "DovuNotchCore/Services/NotchRuriDazevStore.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <regex>

namespace notch {
namespace {

using cli_testing::CLIRun;

struct Case {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    std::string out;
    std::string err;
};

void expectRuns(const cli_testing::CLIRunner& runner, const std::vector<Case>& cases) {
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const auto run = runner.run(row.arguments);
        EXPECT_EQ(run.status, row.status);
        EXPECT_EQ(run.out, row.out);
        EXPECT_EQ(run.err, row.err);
    }
}

std::string readFile(const std::filesystem::path& file) {
    return platform::AtomicFile::read(file).valueOr(std::string());
}

class DovuNotchCLITest : public ::testing::Test {
protected:
    cli_testing::CLIRunner runner;
};

TEST_F(DovuNotchCLITest, usageAndUnknownCommands) {
    const std::string usage(DovuNotchCLICommands::usage);
    const std::string unknown = "Error: Unknown command 'Status'. Run 'orvonotch --help'.\n";
    expectRuns(runner, {
                           {"noArguments", {}, 0, usage, ""},
                           {"onlyJson", {"--json"}, 0, usage, ""},
                           {"help", {"--help"}, 0, usage, ""},
                           {"shortHelp", {"-h"}, 0, usage, ""},
                           {"helpWordInJsonMode", {"help", "--json"}, 0, usage, ""},
                           {"commandsAreCaseSensitive", {"Status"}, 1, "", unknown},
                           {"unknownInJson",
                            {"--json", "bogus"},
                            1,
                            "{\"error\":\"Unknown command 'bogus'. Run 'orvonotch --help'.\",\"ok\":false}\n",
                            ""},
                       });
}

TEST_F(DovuNotchCLITest, theUsageTextIsFourteenLinesWithDescriptionsInColumn29) {
    const std::string usage(DovuNotchCLICommands::usage);
    std::vector<std::string> lines;
    std::istringstream stream(usage);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[0], "DovuNotch CLI \u2014 Headless Dynamic Island, Shelf & AI Agent Monitor");
    for (std::size_t index = 6; index < lines.size(); ++index) {
        SCOPED_TRACE(lines[index]);
        EXPECT_EQ(lines[index].substr(0, 2), "  ");
        EXPECT_EQ(lines[index][27], ' ');
        EXPECT_NE(lines[index][28], ' ');
    }
}

TEST_F(DovuNotchCLITest, theBuiltBundleStatesItsVersion) {
    expectRuns(runner, {
                           {"long", {"--version"}, 0, "orvonotch v1.1.0 (113)\n", ""},
                           {"short", {"-v"}, 0, "orvonotch v1.1.0 (113)\n", ""},
                           {"word", {"version"}, 0, "orvonotch v1.1.0 (113)\n", ""},
                       });
}

TEST_F(DovuNotchCLITest, theProgramLoadsOnlyTheCRuntimeAndThePropertyListReaderAtStart) {
    // Display, network and text libraries are opened by the commands that need them.
    const auto dynamicSection = dovu::DovuProcessRunner::run("/usr/bin/readelf", {"-d", runner.program().string()});
    ASSERT_TRUE(dynamicSection && dynamicSection->exitCode == 0);
    const std::regex needed(R"(\(NEEDED\)\s+Shared library: \[([^\]]+)\])");
    const std::regex allowed(
        R"((libc|libm|libplist-2\.0|ld-linux-x86-64|libstdc\+\+|libgcc_s|libasan|libubsan)\.so.*)");
    const auto output = dynamicSection->stdoutString();
    int libraries = 0;
    for (std::sregex_iterator match(output.begin(), output.end(), needed), end; match != end; ++match) {
        ++libraries;
        EXPECT_TRUE(std::regex_match((*match)[1].str(), allowed)) << (*match)[1].str();
    }
    EXPECT_GT(libraries, 0);
}

// A copy of the program in a bundle of the test's own, so the Info.plist can differ.
class DovuNotchCLIBundleTest : public DovuNotchCLITest {
protected:
    std::filesystem::path bundleProgram() const {
        return runner.home() / "Copy.app" / "Contents" / "MacOS" / "orvonotch-cli";
    }
    void SetUp() override {
        std::filesystem::create_directories(bundleProgram().parent_path());
        std::filesystem::copy_file(cli_testing::CLIRunner::program(), bundleProgram());
    }
    void writeInfo(const std::string& entries) {
        EXPECT_TRUE(
            platform::AtomicFile::write(bundleProgram().parent_path().parent_path() / "Info.plist",
                                        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" +
                                            entries + "</dict></plist>\n"));
    }
};

TEST_F(DovuNotchCLIBundleTest, versionComesFromTheBundleTheExecutableLiesIn) {
    writeInfo("<key>CFBundleShortVersionString</key><string>9.8.7</string>"
              "<key>CFBundleVersion</key><string>654</string>");
    EXPECT_EQ(runner.run({"--version"}, bundleProgram()).out, "orvonotch v9.8.7 (654)\n");
    EXPECT_EQ(runner.run({"--json", "-v"}, bundleProgram()).out,
              "{\"app\":\"DovuNotch\",\"build\":\"654\",\"ok\":true,\"summary\":\"orvonotch v9.8.7 "
              "(654)\",\"version\":\"9.8.7\"}\n");

    // An installed link in a bin folder finds the bundle of its target.
    const auto link = runner.home() / "bin" / "orvonotch-cli";
    std::filesystem::create_symlink(bundleProgram(), link);
    EXPECT_EQ(runner.run({"--version"}, link).out, "orvonotch v9.8.7 (654)\n");

    writeInfo(
        "<key>CFBundleShortVersionString</key><string>2.0</string><key>CFBundleVersion</key><integer>5</integer>");
    EXPECT_EQ(runner.run({"--version"}, bundleProgram()).out, "orvonotch v2.0 (1)\n");

    writeInfo("<key>CFBundleVersion</key><string>5</string>");
    EXPECT_EQ(runner.run({"--version"}, bundleProgram()).out, "orvonotch v1.1.0 (113)\n");
    std::filesystem::remove(bundleProgram().parent_path().parent_path() / "Info.plist");
    const auto missing = runner.run({"--version"}, bundleProgram());
    EXPECT_EQ(missing.status, 0);
    EXPECT_EQ(missing.out, "orvonotch v1.1.0 (113)\n");
}

TEST_F(DovuNotchCLITest, shelfCommands) {
    const auto store = (runner.home() / "s" / "shelf.json").string();
    EXPECT_TRUE(platform::AtomicFile::write(runner.home() / "ten.txt", "0123456789"));
    const auto gone = (runner.home() / "gone.txt").string();
    const auto ten = (runner.home() / "ten.txt").string();
    expectRuns(
        runner,
        {
            {"emptyList", {"shelf", "list", "--store", store}, 0, "Shelf is empty.\n", ""},
            {"emptyJson",
             {"shelf", "--json", "list", "--store", store},
             0,
             "{\"count\":0,\"items\":[],\"ok\":true,\"summary\":\"DovuNotch shelf holds 0 item(s)\"}\n",
             ""},
            {"addTildeAndMissing",
             {"shelf", "add", "--store", store, "~/ten.txt", gone},
             0,
             "Staged 2 file(s) (2 total on shelf).\n",
             ""},
            {"listNewestFirst",
             {"shelf", "list", "--store", store},
             0,
             "  \u2022 gone.txt (0 bytes) \u2014 " + gone + "\n  \u2022 ten.txt (10 bytes) \u2014 " + ten + "\n",
             ""},
            {"addAgainKeepsOneItemPerPath",
             {"shelf", "add", ten, "--json", "--store", store},
             0,
             "{\"added\":1,\"count\":2,\"ok\":true,\"summary\":\"Staged 1 file(s) on DovuNotch shelf (2 total)\"}\n",
             ""},
            {"addWithoutPaths",
             {"shelf", "add", "--store", store},
             1,
             "",
             "Error: Usage: orvonotch shelf add <path> [path2 ...]\n"},
            {"storeWithoutValue",
             {"shelf", "list", "--store", "--json"},
             1,
             "{\"error\":\"Usage: orvonotch shelf <list|add|clear> [--store PATH]\",\"ok\":false}\n",
             ""},
            {"storeAsSubcommand",
             {"shelf", "--store", store},
             1,
             "",
             "Error: Unknown shelf subcommand '--store'. Expected: list | add | clear\n"},
            {"unknownSubcommand",
             {"shelf", "List", "--store", store},
             1,
             "",
             "Error: Unknown shelf subcommand 'List'. Expected: list | add | clear\n"},
            {"clear", {"shelf", "clear", "--store", store}, 0, "Cleared DovuNotch shelf.\n", ""},
            {"clearJson",
             {"shelf", "clear", "--store", store, "--json"},
             0,
             "{\"count\":0,\"ok\":true,\"summary\":\"Cleared DovuNotch shelf\"}\n",
             ""},
        });
    // None of it touched the user's own shelf.
    EXPECT_FALSE(std::filesystem::exists(runner.defaultShelf()));
    EXPECT_EQ(nlohmann::json::parse(readFile(store)), nlohmann::json::array());
}

TEST_F(DovuNotchCLITest, shelfListJsonDescribesEachItem) {
    std::filesystem::create_directories(runner.home() / "folder");
    EXPECT_TRUE(platform::AtomicFile::write(runner.home() / "folder" / "a.bin", "abc"));
    ASSERT_EQ(runner.run({"shelf", "add", (runner.home() / "folder").string()}).status, 0);

    const auto run = runner.run({"shelf", "--json"});
    EXPECT_EQ(run.status, 0);
    const auto json = nlohmann::json::parse(run.out);
    ASSERT_EQ(json["count"], 1);
    const auto& item = json["items"][0];
    EXPECT_EQ(item["fileName"], "folder");
    EXPECT_EQ(item["byteSize"], 3);
    EXPECT_EQ(item["isDirectory"], true);
    EXPECT_EQ(item["path"], (runner.home() / "folder").string());
    EXPECT_TRUE(
        std::regex_match(item["id"].get<std::string>(), std::regex("[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}")));
    // Slashes are written plainly, and the default shelf is the one in the data folder.
    EXPECT_NE(run.out.find("\"path\":\"\\/"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(runner.defaultShelf()));
}

TEST_F(DovuNotchCLITest, aStorePathIsTakenAsWrittenRelativeToTheCurrentFolder) {
    EXPECT_TRUE(platform::AtomicFile::write(runner.home() / "a.txt", "a"));
    EXPECT_EQ(runner.run({"shelf", "add", "../a.txt", "--store", "~/s.json"}).status, 0);
    const auto shelf = nlohmann::json::parse(readFile(runner.work() / "~" / "s.json"));
    ASSERT_EQ(shelf.size(), 1u);
    EXPECT_EQ(shelf[0]["url"], "file://" + (runner.home() / "a.txt").string());
}

TEST_F(DovuNotchCLITest, aDamagedShelfReadsAsEmptyWithAWarningAndIsKeptAside) {
    const auto store = runner.home() / "shelf.json";
    EXPECT_TRUE(platform::AtomicFile::write(store, "{ not a shelf"));
    const auto listed = runner.run({"shelf", "list", "--store", store.string()});
    EXPECT_EQ(listed.status, 0);
    EXPECT_EQ(listed.out, "Shelf is empty.\n");
    EXPECT_EQ(listed.err, "Warning: " + store.string() +
                              " is not a JSON array; it reads as an empty shelf and a copy of it is kept before the "
                              "next change.\n");

    const auto added = runner.run({"shelf", "add", "/etc/hostname", "--store", store.string()});
    EXPECT_EQ(added.status, 0);
    EXPECT_EQ(added.out, "Staged 1 file(s) (1 total on shelf).\n");
    const auto backups = platform::AtomicFile::backups(store);
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(added.err, "Warning: " + store.string() + " is not a JSON array; the file was kept as " +
                             backups[0].string() + " before it was rewritten.\n");
    EXPECT_EQ(readFile(backups[0]), "{ not a shelf");
    EXPECT_EQ(nlohmann::json::parse(readFile(store)).size(), 1u);
}

// Nothing the tool cannot read is written over, and nothing but a shelf file is taken for one:
// each run fails with a reason, changes nothing on disk, and never aborts.
TEST_F(DovuNotchCLITest, whatIsNoShelfFileIsNeverOverwritten) {
    struct Row {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        std::string error;
        bool refusedUnopened = true; // not even the shelf's lock file is made
    };
    const auto store = runner.home() / "SomeFolder";
    const std::vector<Row> rows{
        {"folderAsStore", [](const auto& path) { std::filesystem::create_directories(path / "keep"); },
         "Error: " + store.string() + " is a folder, not a shelf file\n"},
        {"fifoAsStore", [](const auto& path) { ::mkfifo(path.c_str(), 0600); },
         "Error: " + store.string() + " is not a regular file\n"},
        {"linkToDevZero", [](const auto& path) { std::filesystem::create_symlink("/dev/zero", path); },
         "Error: " + store.string() + " is not a regular file\n"},
        {"hugeFile",
         [](const auto& path) { std::ofstream(path) << std::string(NotchRuriDazevStore::maximumFileSize + 1, ' '); },
         "Error: Could not save the shelf: " + store.string() + " is larger than 16 MiB; it is left unchanged\n",
         false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::filesystem::remove_all(store);
        row.make(store);
        const auto before = std::filesystem::symlink_status(store).type();
        const auto added = runner.run({"shelf", "add", "/etc/hostname", "--store", store.string()});
        EXPECT_EQ(added.status, 1);
        EXPECT_EQ(added.out, "");
        EXPECT_EQ(added.err, row.error);
        EXPECT_EQ(std::filesystem::symlink_status(store).type(), before);
        EXPECT_FALSE(std::filesystem::exists(runner.home() / "SomeFolder.bad"));
        EXPECT_TRUE(platform::AtomicFile::backups(store).empty());
        EXPECT_EQ(std::filesystem::exists(runner.home() / "SomeFolder.lock"), !row.refusedUnopened);
    }
}

TEST_F(DovuNotchCLITest, aModeZeroShelfIsAFailureAndKeepsItsItems) {
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
        EXPECT_TRUE(platform::AtomicFile::write(runner.home() / name, name));
        ASSERT_EQ(runner.run({"shelf", "add", (runner.home() / name).string()}).status, 0);
    }
    const auto before = readFile(runner.defaultShelf());
    ::chmod(runner.defaultShelf().c_str(), 0);
    const auto run = [&](const std::vector<std::string>& arguments) {
        // Root reads any file: the runs go through a user who cannot.
        std::string command = "exec";
        if (::geteuid() == 0) {
            command = "exec setpriv --reuid=65534 --regid=65534 --clear-groups";
            std::filesystem::permissions(runner.home(), std::filesystem::perms::all);
            for (const auto& entry : std::filesystem::recursive_directory_iterator(runner.home())) {
                if (entry.path() != runner.defaultShelf() && !entry.is_symlink()) {
                    std::filesystem::permissions(entry.path(), std::filesystem::perms::all);
                }
            }
        }
        std::string line = command + " '" + cli_testing::CLIRunner::program().string() + "'";
        for (const auto& argument : arguments) {
            line += " '" + argument + "'";
        }
        return runner.run({"-c", line}, "/bin/sh");
    };
    const auto added = run({"shelf", "add", "/etc/hostname"});
    EXPECT_EQ(added.status, 1);
    EXPECT_EQ(added.out, "");
    EXPECT_EQ(added.err, "Error: Could not save the shelf: cannot read " + runner.defaultShelf().string() +
                             ": Permission denied; it is left unchanged\n");
    const auto cleared = run({"shelf", "clear", "--json"});
    EXPECT_EQ(cleared.status, 1);
    // Every command that reads the shelf says so, naming the file and why; JSON carries it too.
    const std::string warning =
        "cannot read " + runner.defaultShelf().string() + ": Permission denied; it reads as an empty shelf.";
    const std::vector<std::vector<std::string>> readers{{"shelf", "list"}, {"shelf", "list", "--json"},
                                                        {"status"},        {"status", "--json"},
                                                        {"doctor"},        {"doctor", "--json"}};
    for (const auto& arguments : readers) {
        SCOPED_TRACE(arguments.front() + " " + arguments.back());
        const auto read = run(arguments);
        EXPECT_EQ(read.err, "Warning: " + warning + "\n");
        if (arguments.back() == "--json") {
            EXPECT_EQ(nlohmann::json::parse(read.out)["warnings"], nlohmann::json::array({warning})) << read.out;
        }
    }
    EXPECT_NE(run({"doctor"})
                  .out.find("-> Make " + runner.defaultShelf().string() +
                            " readable or remove it; until then every shelf change fails and leaves it "
                            "unchanged."),
              std::string::npos);
    ::chmod(runner.defaultShelf().c_str(), 0600);
    EXPECT_EQ(readFile(runner.defaultShelf()), before);
}

TEST_F(DovuNotchCLITest, emptyPathsAndAFolderThatWentAwayAreErrorsNotAborts) {
    const std::string usage = "Error: Usage: orvonotch shelf add <path> [path2 ...]\n";
    expectRuns(runner, {
                           {"emptyPath", {"shelf", "add", ""}, 1, "", usage},
                           {"emptyAmongOthers", {"shelf", "add", "/etc/hostname", ""}, 1, "", usage},
                           {"emptyStore",
                            {"shelf", "list", "--store", ""},
                            1,
                            "",
                            "Error: Usage: orvonotch shelf <list|add|clear> [--store PATH]\n"},
                       });
    EXPECT_FALSE(std::filesystem::exists(runner.defaultShelf()));

    // A relative path needs the working folder, which is gone: the failure is reported.
    const auto gone = runner.home() / "gone";
    std::filesystem::create_directories(gone);
    const auto run = runner.run({"-c", "cd '" + gone.string() + "' && rmdir '" + gone.string() + "' && exec '" +
                                           cli_testing::CLIRunner::program().string() + "' shelf add relative.txt"},
                                "/bin/sh");
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.starts_with("Error: ")) << run.err;
}

// A name Linux allows but that is not UTF-8 is staged and listed, shown with U+FFFD.
TEST_F(DovuNotchCLITest, aNameThatIsNotUtf8IsStagedAndListed) {
    const auto file = runner.home() / "notes-\xFF.txt";
    EXPECT_TRUE(platform::AtomicFile::write(file, "abc"));
    const auto added = runner.run({"shelf", "add", file.string()});
    EXPECT_EQ(added.status, 0) << added.err;
    EXPECT_EQ(added.out, "Staged 1 file(s) (1 total on shelf).\n");
    const auto shown = (runner.home() / "notes-\uFFFD.txt").string();
    EXPECT_EQ(runner.run({"shelf", "list"}).out, "  \u2022 notes-\uFFFD.txt (3 bytes) \u2014 " + shown + "\n");
    const auto json = nlohmann::json::parse(runner.run({"shelf", "list", "--json"}).out);
    EXPECT_EQ(json["items"][0]["fileName"], "notes-\uFFFD.txt");
    EXPECT_TRUE(readFile(runner.defaultShelf()).find("notes-%FF.txt") != std::string::npos);
}

// A name is outside data: a terminal's escape sequence, a line break or a C1 control in one is
// listed escaped, so it can neither drive the terminal nor forge a line of the list.
TEST_F(DovuNotchCLITest, controlCharactersInNamesAreListedEscaped) {
    const std::string name = "evil\x1B]0;owned\x07\n  \u2022 forged \xC2\x9B"
                             "2J.txt";
    EXPECT_TRUE(platform::AtomicFile::write(runner.home() / name, "abc"));
    ASSERT_EQ(runner.run({"shelf", "add", (runner.home() / name).string()}).status, 0);
    const std::string shown = "evil\\x1B]0;owned\\x07\\x0A  \u2022 forged \\u009B2J.txt";
    EXPECT_EQ(runner.run({"shelf", "list"}).out,
              "  \u2022 " + shown + " (3 bytes) \u2014 " + (runner.home() / shown).string() + "\n");
    const auto json = nlohmann::json::parse(runner.run({"shelf", "list", "--json"}).out);
    EXPECT_EQ(json["items"][0]["fileName"], name);
}

TEST_F(DovuNotchCLITest, aShelfThatCannotBeWrittenIsAFailure) {
    // A file where the shelf's folder should be: no permission bits stop root, this does.
    EXPECT_TRUE(platform::AtomicFile::write(runner.home() / "blocked", ""));
    const auto store = (runner.home() / "blocked" / "shelf.json").string();
    const auto added = runner.run({"shelf", "add", "/etc/hostname", "--store", store});
    EXPECT_EQ(added.status, 1);
    EXPECT_EQ(added.out, "");
    EXPECT_NE(added.err.find("Error: Could not save the shelf: cannot create " + (runner.home() / "blocked").string() +
                             ": Not a directory\n"),
              std::string::npos)
        << added.err;
    const auto cleared = runner.run({"shelf", "clear", "--json", "--store", store});
    EXPECT_EQ(cleared.status, 1);
    EXPECT_TRUE(cleared.out.starts_with("{\"error\":\"Could not save the shelf: cannot ")) << cleared.out;
    EXPECT_TRUE(cleared.out.ends_with("\",\"ok\":false}\n")) << cleared.out;
}

TEST_F(DovuNotchCLITest, sendOpensTheUrlThroughTheDesktopOpener) {
    const std::string allowed = "Allowed: toggle, expand, collapse, suite, media, shelf, mirror";
    expectRuns(runner,
               {
                   {"noAction", {"send"}, 1, "", "Error: Usage: orvonotch send <toggle|expand|collapse|tab>\n"},
                   {"tabIsNoAction", {"send", "tab"}, 1, "", "Error: Unsupported action 'tab'. " + allowed + "\n"},
                   {"shownLowerCased", {"send", "Nope"}, 1, "", "Error: Unsupported action 'nope'. " + allowed + "\n"},
                   {"upperCaseToggle", {"send", "TOGGLE"}, 0, "Dispatched orvonotch://toggle\n", ""},
                   {"collapse", {"send", "collapse"}, 0, "Dispatched orvonotch://collapse\n", ""},
                   {"mediaJson",
                    {"--json", "send", "media"},
                    0,
                    "{\"ok\":true,\"summary\":\"Dispatched "
                    "orvonotch:\\/\\/tab?name=media\",\"url\":\"orvonotch:\\/\\/tab?name=media\"}\n",
                    ""},
                   {"mirror", {"send", "mirror"}, 0, "Dispatched orvonotch://tab?name=mirror\n", ""},
               });
    EXPECT_EQ(readFile(runner.openerLog()),
              "orvonotch://toggle\norvonotch://collapse\norvonotch://tab?name=media\norvonotch://tab?name=mirror\n");
}

TEST_F(DovuNotchCLITest, sendHandsTheUrlToTheRunningAppBeforeTheDesktopOpener) {
    // The running app's listener, where its own second start would hand its URLs.
    platform::SingleInstance app(runner.runtime() / "com.ruvazevu.orvonotch.instance");
    platform::ManualMainQueue appQueue;
    std::vector<std::string> received;
    ASSERT_EQ(app.start({}, appQueue, [&](std::string url) { received.push_back(std::move(url)); }).value(),
              platform::InstanceRole::primary);

    runner.set("PATH", (runner.home() / "nothing").string());
    expectRuns(runner, {
                           {"toggle", {"send", "toggle"}, 0, "Dispatched orvonotch://toggle\n", ""},
                           {"mediaJson",
                            {"send", "media", "--json"},
                            0,
                            "{\"ok\":true,\"summary\":\"Dispatched orvonotch:\\/\\/tab?name=media\",\"url\":"
                            "\"orvonotch:\\/\\/tab?name=media\"}\n",
                            ""},
                       });
    appQueue.drain();
    EXPECT_EQ(received, (std::vector<std::string>{"orvonotch://toggle", "orvonotch://tab?name=media"}));
    EXPECT_FALSE(std::filesystem::exists(runner.openerLog()));
}

TEST_F(DovuNotchCLITest, sendReportsAnOpenerThatRefusesOrIsMissing) {
    runner.set("FAKE_OPENER_EXIT", "3");
    const auto refused = runner.run({"send", "expand"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "Failed to dispatch orvonotch://expand\n");
    EXPECT_EQ(refused.err, "xdg-open: Process exited with code 3.\n");
    const auto refusedJson = runner.run({"send", "suite", "--json"});
    EXPECT_EQ(refusedJson.status, 1);
    EXPECT_EQ(refusedJson.out,
              "{\"ok\":false,\"summary\":\"Failed to dispatch orvonotch:\\/\\/tab?name=suite\",\"url\":"
              "\"orvonotch:\\/\\/tab?name=suite\"}\n");

    runner.set("PATH", (runner.home() / "nothing").string());
    expectRuns(runner, {
                           {"missingOpener",
                            {"send", "toggle"},
                            1,
                            "",
                            "Error: Failed to dispatch URL command: Required executable 'xdg-open' was not found.\n"},
                       });
}

TEST_F(DovuNotchCLITest, statusSummarisesTheDefaultFiles) {
    std::filesystem::create_directories(runner.notchFolder());
    EXPECT_TRUE(
        platform::AtomicFile::write(runner.notchFolder() / "settings.json",
                                    R"({"enabled": false, "expandedWidth": 900, "visualStyle": "deepAbyssGlass"})"));
    ASSERT_EQ(runner.run({"shelf", "add", "/etc/hostname"}).status, 0);

    // --store is not read by status: it counts the default shelf.
    const auto text = runner.run({"status", "--store", (runner.home() / "other.json").string()});
    EXPECT_EQ(text.status, 0);
    EXPECT_EQ(text.err, "");
    EXPECT_TRUE(
        std::regex_match(text.out, std::regex("DovuNotch disabled \u00B7 1 shelf item\\(s\\) \u00B7 [0-9]+ active "
                                              "AI/build process\\(es\\)\n")))
        << text.out;

    const auto json = runner.run({"status", "--json"});
    EXPECT_EQ(json.status, 0);
    auto object = nlohmann::json::parse(json.out);
    EXPECT_TRUE(object["activeAgentCount"].is_number_integer());
    object.erase("activeAgentCount");
    object.erase("summary");
    EXPECT_EQ(object, nlohmann::json::parse(R"({"collapsedStyle":"slimWings","densityMode":"minimal","enabled":false,
        "expandedWidth":660.0,"ok":true,"shelfCount":1,"visualStyle":"deepAbyssGlass"})"));
}

TEST_F(DovuNotchCLITest, jsonIsWrittenAsThePlatformWriterWritesIt) {
    // Whole numbers without a fraction, other numbers as they are, and every "/" escaped.
    struct Row {
        const char* name;
        std::string width;
        std::string written;
    };
    const std::vector<Row> rows{
        {"wholeWidth", "600", "\"expandedWidth\":600,"},
        {"wholeWidthWrittenWithAFraction", "600.0", "\"expandedWidth\":600,"},
        {"fractionalWidth", "512.5", "\"expandedWidth\":512.5,"},
    };
    std::filesystem::create_directories(runner.notchFolder());
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(platform::AtomicFile::write(runner.notchFolder() / "settings.json",
                                                "{\"expandedWidth\": " + row.width + "}"));
        const auto json = runner.run({"status", "--json"});
        EXPECT_NE(json.out.find(row.written), std::string::npos) << json.out;
        EXPECT_NE(json.out.find("active AI\\/build process(es)"), std::string::npos) << json.out;
        EXPECT_EQ(json.out.find("AI/build"), std::string::npos) << json.out;
    }
}

TEST_F(DovuNotchCLITest, statusWarnsAboutADamagedSettingsFileAndShowsDefaults) {
    std::filesystem::create_directories(runner.notchFolder());
    EXPECT_TRUE(platform::AtomicFile::write(runner.notchFolder() / "settings.json", "[1, 2"));
    const auto run = runner.run({"status"});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.starts_with("DovuNotch enabled \u00B7 0 shelf item(s)")) << run.out;
    EXPECT_EQ(run.err, "Warning: " + (runner.notchFolder() / "settings.json").string() +
                           " is not JSON; the default settings are shown.\n");
}

TEST_F(DovuNotchCLITest, agentsListsARealAgentProcessAndHonoursTheThreshold) {
    const auto agent = runner.home() / "claude-code-test-agent";
    std::filesystem::copy_file("/bin/sleep", agent);
    testing_support::ChildProcess sleeper({agent.string(), "30"}, {});
    ASSERT_TRUE(sleeper.started());
    const std::string line =
        "  \u2022 [aiAgent] Claude Code (PID " + std::to_string(sleeper.pid()) + ") \u2014 0.0% CPU\n";

    const auto listed = runner.run({"agents", "--min-cpu", "-3"});
    EXPECT_EQ(listed.status, 0);
    EXPECT_NE(listed.out.find(line), std::string::npos) << listed.out;

    for (const auto& arguments :
         std::vector<std::vector<std::string>>{{"agents"}, {"agents", "--min-cpu"}, {"agents", "--min-cpu", "abc"}}) {
        SCOPED_TRACE(arguments.size());
        EXPECT_EQ(runner.run(arguments).out.find(line), std::string::npos);
    }

    expectRuns(runner,
               {
                   {"nothingThatBusy",
                    {"agents", "--min-cpu", "1000"},
                    0,
                    "No active AI agents, local LLMs, or compiler builds detected (threshold >= 1000.0% CPU).\n",
                    ""},
                   {"nothingThatBusyJson",
                    {"agents", "--json", "--min-cpu", "1000"},
                    0,
                    "{\"agents\":[],\"count\":0,\"ok\":true,\"summary\":\"Detected 0 active AI agent \\/ local LLM \\/ "
                    "compiler process(es)\"}\n",
                    ""},
               });

    const auto json = nlohmann::json::parse(runner.run({"agents", "--json", "--min-cpu", "0"}).out);
    const auto& agents = json["agents"];
    const auto found = std::find_if(agents.begin(), agents.end(),
                                    [&](const nlohmann::json& entry) { return entry["pid"] == sleeper.pid(); });
    ASSERT_NE(found, agents.end());
    EXPECT_EQ((*found)["process"], "claude-code-test-agent");
    EXPECT_EQ((*found)["category"], "aiAgent");
    EXPECT_EQ((*found)["displayName"], "Claude Code");
    EXPECT_TRUE((*found)["cpuPercent"].is_number());
    EXPECT_EQ(json["count"], agents.size());
}

TEST_F(DovuNotchCLITest, doctorWithoutADisplayFailsAfterPrintingEverything) {
    for (const auto* word : {"doctor", "diagnose", "preflight"}) {
        SCOPED_TRACE(word);
        const auto run = runner.run({word});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "");
        std::vector<std::string> lines;
        std::istringstream stream(run.out);
        for (std::string line; std::getline(stream, line);) {
            lines.push_back(line);
        }
        ASSERT_EQ(lines.size(), 6u) << run.out;
        EXPECT_EQ(lines[0], "DovuNotch Doctor: Critical (70/100) \u00B7 3 passed, 0 warning(s), 1 failed.");
        EXPECT_EQ(lines[1], "  [FAIL] Display & Notch Geometry: The X display server returned 0 active displays; notch "
                            "pill cannot anchor.");
        EXPECT_EQ(lines[2], "         -> Connect a display or run DovuNotch inside an active graphical session.");
        EXPECT_EQ(lines[3], "  [PASS] Settings & Drop Shelf: Settings valid (width 460pt) \u00B7 0 drop-shelf item(s) "
                            "verified.");
        EXPECT_TRUE(lines[4].starts_with("  [PASS] Meeting Detector & AI Agent Monitor: Meeting link parser verified "
                                         "(Meet/Zoom) \u00B7 "));
        EXPECT_TRUE(lines[5].starts_with("  [PASS] Suite Telemetry & Live Tiles: Telemetry bus active \u00B7 RAM "));
    }

    const auto json = runner.run({"doctor", "--json"});
    EXPECT_EQ(json.status, 1);
    const auto report = nlohmann::json::parse(json.out);
    EXPECT_EQ(report["ok"], false);
    EXPECT_EQ(report["overallStatus"], "fail");
    EXPECT_EQ(report["healthScore"], 70);
    EXPECT_EQ(report["displayCount"], 0);
    EXPECT_EQ(report["checks"].size(), 4u);
    EXPECT_FALSE(report.contains("checkedAt"));
    EXPECT_TRUE(json.out.starts_with("{\"activeAgentCount\":")) << json.out;
    EXPECT_NE(json.out.find("\"checks\":[{\"detail\":"), std::string::npos);
}

TEST_F(DovuNotchCLITest, doctorWithOnlyWarningsSucceedsAndNamesTheDamagedSettings) {
    testing_support::PrivateXServer display;
    if (display.display().empty()) {
        GTEST_SKIP() << "no Xvfb to give the doctor a display";
    }
    runner.set("DISPLAY", display.display());
    std::filesystem::create_directories(runner.notchFolder());
    const auto settings = runner.notchFolder() / "settings.json";
    EXPECT_TRUE(platform::AtomicFile::write(settings, R"({"expandedWidth": "wide"})"));

    const auto run = runner.run({"doctor"});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("DovuNotch Doctor: Warning (90/100) \u00B7 3 passed, 1 warning(s), 0 failed.\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("  [PASS] Display & Notch Geometry: 1 active display(s) available"), std::string::npos);
    EXPECT_NE(run.out.find("  [WARN] Settings & Drop Shelf: Settings file does not decode; defaults in use (width "
                           "460pt) \u00B7 0 drop-shelf item(s) verified.\n         -> Fix or remove " +
                           settings.string()),
              std::string::npos)
        << run.out;

    const auto json = nlohmann::json::parse(runner.run({"preflight", "--json"}).out);
    EXPECT_EQ(json["ok"], true);
    EXPECT_EQ(json["overallStatus"], "warning");
}

} // namespace
} // namespace notch
