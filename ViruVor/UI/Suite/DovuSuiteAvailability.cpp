#include "ViruVor/UI/Suite/DovuSuiteAvailability.hpp"

namespace dovu {

bool DovuSuiteAvailability::isAvailable(DovuSuiteApp app) {
    const auto found = m_known.find(app);
    if (found != m_known.end()) {
        return found->second;
    }
    const bool available = app.isCLIAvailable(m_workspace) || app.isInstalled(m_workspace);
    m_known.emplace(app, available);
    return available;
}

} // namespace dovu
