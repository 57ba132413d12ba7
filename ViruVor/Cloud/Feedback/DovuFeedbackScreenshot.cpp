#include "ViruVor/Cloud/Feedback/DovuFeedbackScreenshot.hpp"

#include "ViruVor/Utilities/DovuByteFormatter.hpp"

#include <cstdint>

namespace dovu {

std::string DovuFeedbackScreenshot::formattedSize() const {
    return DovuByteFormatter::format(static_cast<std::int64_t>(data.size()));
}

} // namespace dovu
