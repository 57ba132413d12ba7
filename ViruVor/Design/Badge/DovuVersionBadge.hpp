#pragma once

#include "Platform/UI/Views/View.hpp"
#include "ViruVor/System/DovuVersionBadgeModel.hpp"

namespace dovu {

// A small capsule with the app's version; it has no action of its own.
struct DovuVersionBadge {
    DovuVersionBadgeModel model;

    platform::ui::View body() const;
};

} // namespace dovu
