#pragma once

#include "ViruVor/System/DovuSuiteApp.hpp"

#include <map>

namespace platform {
class Workspace;
}

namespace dovu {

// Whether a sibling app can take commands (its tool is found, or it is installed). Each app is
// probed on the disk once and remembered until refresh(), so redraws never touch the disk.
// Main thread only.
class DovuSuiteAvailability {
public:
    explicit DovuSuiteAvailability(platform::Workspace& workspace) : m_workspace(workspace) {}

    bool isAvailable(DovuSuiteApp app);
    // Forget every answer, for when apps were installed or removed.
    void refresh() { m_known.clear(); }

private:
    platform::Workspace& m_workspace;
    std::map<DovuSuiteApp::Value, bool> m_known;
};

} // namespace dovu
