#pragma once

#include "ViruVor/Design/Emblems/DovuAppIdentity.hpp"
#include "ViruVor/Design/Emblems/DovuEmblemTone.hpp"

namespace dovu {

// The system, network, developer, security and device apps' emblems, ordinals 52 to 90.
struct DovuEmblemArtworkSystemNet {
    // Draws the identity's emblem and answers true when it belongs to this family.
    static bool draw(DovuAppIdentity identity, platform::ui::Canvas& canvas, const DovuEmblemTone& tone);
};

} // namespace dovu
