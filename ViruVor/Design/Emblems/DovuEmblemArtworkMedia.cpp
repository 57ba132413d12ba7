#include "ViruVor/Design/Emblems/DovuEmblemArtworkMedia.hpp"

namespace dovu {

bool DovuEmblemArtworkMedia::draw(DovuAppIdentity, platform::ui::Canvas&, const DovuEmblemTone&) {
    return false;
}

} // namespace dovu
