#include "ViruVor/Design/Emblems/DovuEmblemArtworkProductivity.hpp"

namespace dovu {

bool DovuEmblemArtworkProductivity::draw(DovuAppIdentity, platform::ui::Canvas&, const DovuEmblemTone&) {
    return false;
}

} // namespace dovu
