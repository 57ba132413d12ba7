#include "ViruVor/Design/Emblems/DovuEmblemArtworkSystemNet.hpp"

namespace dovu {

bool DovuEmblemArtworkSystemNet::draw(DovuAppIdentity, platform::ui::Canvas&, const DovuEmblemTone&) {
    return false;
}

} // namespace dovu
