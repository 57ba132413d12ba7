#pragma once

#include "Platform/UI/Views/View.hpp"
#include "ViruVor/Localization/DovuLanguage.hpp"
#include "ViruVor/System/DovuVirtualMemorySummary.hpp"

#include <functional>
#include <string>

namespace platform {
class Workspace;
}

namespace dovu {

// A header capsule summing up how memory reaches beyond physical RAM, coloured by pressure.
struct DovuVirtualMemoryHeaderPill {
    DovuVirtualMemorySummary summary;
    DovuLanguage language = DovuLanguage::en;
    // Without it a click brings up the RAM app through `workspace`.
    std::function<void()> onTap;
    platform::Workspace* workspace = nullptr;

    platform::ui::Color pillColor() const;
    std::string pillTitle() const;
    std::string symbolName() const;
    void click() const;

    platform::ui::View body() const;
};

} // namespace dovu
