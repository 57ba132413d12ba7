#pragma once

#include "ViruVor/Design/Emblems/DovuAppIdentity.hpp"
#include "ViruVor/Design/Emblems/DovuEmblemTone.hpp"

namespace dovu {

// The media apps' emblems, ordinals 35 to 51.
struct DovuEmblemArtworkMedia {
    // Draws the identity's emblem and answers true when it belongs to this family.
    static bool draw(DovuAppIdentity identity, platform::ui::Canvas& canvas, const DovuEmblemTone& tone);
};

} // namespace dovu
