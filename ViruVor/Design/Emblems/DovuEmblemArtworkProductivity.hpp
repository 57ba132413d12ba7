#pragma once

#include "ViruVor/Design/Emblems/DovuAppIdentity.hpp"
#include "ViruVor/Design/Emblems/DovuEmblemTone.hpp"

namespace dovu {

// The productivity apps' emblems, ordinals 0 to 34.
struct DovuEmblemArtworkProductivity {
    // Draws the identity's emblem and answers true when it belongs to this family.
    static bool draw(DovuAppIdentity identity, platform::ui::Canvas& canvas, const DovuEmblemTone& tone);
};

} // namespace dovu
