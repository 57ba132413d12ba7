#pragma once

#include "support/ChildProcess.hpp"
#include "support/WaitUntil.hpp"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace testing_support {

// A program running from an application bundle (a copy of the system shell) with a helper child
// that runs a program from no bundle, as a browser and its sound process do. Both end with the
// object.
class BundleProgramWithHelper {
public:
    // Writes <applications>/<name>.app with the identifier and name in its Info.plist.
    BundleProgramWithHelper(const std::filesystem::path& applications, const std::string& identifier,
                            const std::string& name)
        : m_bundle(applications / (name + ".app")) {
        std::filesystem::create_directories(m_bundle / "Contents/MacOS");
        std::ofstream(m_bundle / "Contents/Info.plist")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
            << "<key>CFBundleIdentifier</key><string>" << identifier << "</string>"
            << "<key>CFBundleName</key><string>" << name << "</string></dict></plist>\n";
        const auto executable = m_bundle / "Contents/MacOS" / name;
        std::filesystem::copy_file("/bin/sh", executable);
        std::filesystem::permissions(executable, std::filesystem::perms::owner_all);
        const auto helperFile = applications / (name + ".helper");
        m_program = std::make_unique<ChildProcess>(
            std::vector<std::string>{executable.string(), "-c",
                                     "sleep 30 & trap 'kill $!' TERM; echo $! > '" + helperFile.string() + "'; wait"},
            std::map<std::string, std::string>{});
        // Until it starts its own program, the helper is a copy of the shell.
        const auto helperRunsItsProgram = [&] {
            std::ifstream(helperFile) >> m_helper;
            return m_helper > 0 && programOf(m_helper) != programOf(pid());
        };
        m_started = m_program->started() && waitUntil(helperRunsItsProgram, std::chrono::seconds(5));
    }

    // The program and its helper run, each its own program.
    bool started() const { return m_started; }
    int pid() const { return static_cast<int>(m_program->pid()); }
    int helperPid() const { return m_helper; }
    const std::filesystem::path& bundle() const { return m_bundle; }

private:
    static std::filesystem::path programOf(int pid) {
        std::error_code error;
        return std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", error);
    }

    std::filesystem::path m_bundle;
    std::unique_ptr<ChildProcess> m_program;
    int m_helper = 0;
    bool m_started = false;
};

} // namespace testing_support
