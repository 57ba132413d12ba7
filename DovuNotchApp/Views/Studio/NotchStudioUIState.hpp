#pragma once

#include "DovuNotchApp/Views/Studio/NotchStudioSection.hpp"
#include "Platform/Core/Observation/ChangeSignal.hpp"

#include <string>

namespace notch {

// What the studio keeps of its own for the life of its window: the section shown and the
// installed-apps filter. Nothing of it is saved. Main thread only.
class NotchStudioUIState {
public:
    NotchStudioSection selectedSection() const { return m_selectedSection; }
    const std::string& catalogFilter() const { return m_catalogFilter; }

    void setSelectedSection(NotchStudioSection section) {
        if (section != m_selectedSection) {
            m_selectedSection = section;
            m_changed.notify();
        }
    }
    void setCatalogFilter(std::string filter) {
        if (filter != m_catalogFilter) {
            m_catalogFilter = std::move(filter);
            m_changed.notify();
        }
    }

    platform::ChangeSignal& changed() { return m_changed; }

private:
    NotchStudioSection m_selectedSection = NotchStudioSection::general;
    std::string m_catalogFilter;
    platform::ChangeSignal m_changed;
};

} // namespace notch
