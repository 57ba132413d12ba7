#pragma once

#include "Platform/Core/Imaging/Bitmap.hpp"
#include "Platform/Core/Result.hpp"
#include "ViruVor/Vision/DovuFeaturePrint.hpp"
#include "ViruVor/Vision/DovuOCRResult.hpp"
#include "ViruVor/Vision/DovuTextRecognizer.hpp"

#include <string>
#include <vector>

namespace dovu {

struct DovuVector {
    double dx = 0;
    double dy = 0;
    bool operator==(const DovuVector&) const = default;
};

// Reading text from images, describing their look, and aligning two of them. Every call runs
// on the caller's thread and blocks until done; several may run at once.
class DovuVisionServices {
public:
    // The error domain of the one error made here, used as its code's prefix.
    static constexpr const char* errorDomain = "DovuVisionServices";

    explicit DovuVisionServices(DovuTextRecognizer& recognizer);

    // Tries the requested level, then the same on the processor only, then the fast level
    // on the processor only; the first attempt that does not fail is the answer (also when it
    // found no text), else the last attempt's error.
    platform::Result<DovuOCRResult> recognizeText(const platform::Bitmap& image,
                                                  const std::vector<std::string>& languages, bool accurate) const;

    // The error "DovuVisionServices.1" when the image gives no print (it has no pixels).
    static platform::Result<DovuFeaturePrint> featurePrint(const platform::Bitmap& image);

    // The translation that lays `target`'s content over `source`'s, in pixels, x to the
    // right and y upwards (origin at the lower left). An image without pixels is an error.
    static platform::Result<DovuVector> translationalOffset(const platform::Bitmap& source,
                                                            const platform::Bitmap& target);

private:
    DovuTextRecognizer& m_recognizer;
};

} // namespace dovu
