#include "ViruVor/Vision/DovuOCRResult.hpp"

namespace dovu {

std::string DovuOCRResult::fullText() const {
    std::string text;
    for (size_t index = 0; index < lines.size(); ++index) {
        if (index > 0) {
            text += '\n';
        }
        text += lines[index].text;
    }
    return text;
}

} // namespace dovu
