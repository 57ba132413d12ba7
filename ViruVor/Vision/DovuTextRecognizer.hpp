#pragma once

#include "Platform/Core/Geometry/Geometry.hpp"
#include "Platform/Core/Imaging/Bitmap.hpp"
#include "Platform/Core/Result.hpp"

#include <optional>
#include <string>
#include <vector>

namespace dovu {

enum class DovuTextRecognitionLevel { accurate, fast };

struct DovuTextRecognitionRequest {
    DovuTextRecognitionLevel level = DovuTextRecognitionLevel::accurate;
    bool usesLanguageCorrection = true;
    bool automaticallyDetectsLanguage = true;
    // Language tags such as "en-US" or "tr"; passed on as given, also when empty.
    std::vector<std::string> languages;
    // Keep the work on the processor (no accelerator).
    bool cpuOnly = false;
};

// One region the recogniser found text in, with its best reading when it has one.
struct DovuTextObservation {
    struct Candidate {
        std::string text;
        float confidence = 0;
    };
    platform::Rect boundingBox; // normalised, origin at the lower left
    std::optional<Candidate> topCandidate;
};

// The text-recognition engine behind DovuVisionServices; blocks its thread.
class DovuTextRecognizer {
public:
    virtual ~DovuTextRecognizer() = default;
    virtual platform::Result<std::vector<DovuTextObservation>> recognize(const platform::Bitmap& image,
                                                                         const DovuTextRecognitionRequest& request) = 0;
};

} // namespace dovu
