#include "ViruVor/Vision/DovuVisionServices.hpp"

#include "ViruVor/Vision/DovuGrayPlane.hpp"
#include "ViruVor/Vision/DovuPhaseCorrelation.hpp"

#include <cmath>

namespace dovu {
namespace {

// 16 x 16 brightness cells: small enough to ignore noise and scale, large enough to tell
// layouts apart.
constexpr int printSide = 16;

platform::Result<DovuOCRResult> attempt(DovuTextRecognizer& recognizer, const platform::Bitmap& image,
                                        const std::vector<std::string>& languages, DovuTextRecognitionLevel level,
                                        bool cpuOnly) {
    DovuTextRecognitionRequest request;
    request.level = level;
    request.usesLanguageCorrection = true;
    request.automaticallyDetectsLanguage = true;
    request.languages = languages;
    request.cpuOnly = cpuOnly;
    auto observations = recognizer.recognize(image, request);
    if (!observations) {
        return observations.error();
    }
    DovuOCRResult result;
    for (auto& observation : observations.value()) {
        if (observation.topCandidate) {
            result.lines.push_back(DovuOCRLine{std::move(observation.topCandidate->text), observation.boundingBox,
                                               observation.topCandidate->confidence});
        }
    }
    return result;
}

} // namespace

DovuVisionServices::DovuVisionServices(DovuTextRecognizer& recognizer) : m_recognizer(recognizer) {}

platform::Result<DovuOCRResult> DovuVisionServices::recognizeText(const platform::Bitmap& image,
                                                                  const std::vector<std::string>& languages,
                                                                  bool accurate) const {
    const auto level = accurate ? DovuTextRecognitionLevel::accurate : DovuTextRecognitionLevel::fast;
    if (auto first = attempt(m_recognizer, image, languages, level, false)) {
        return first;
    }
    if (auto second = attempt(m_recognizer, image, languages, level, true)) {
        return second;
    }
    return attempt(m_recognizer, image, languages, DovuTextRecognitionLevel::fast, true);
}

platform::Result<DovuFeaturePrint> DovuVisionServices::featurePrint(const platform::Bitmap& image) {
    if (image.isEmpty()) {
        return platform::makeError(std::string(errorDomain) + ".1", "Could not compute image feature print.");
    }
    const auto cells = DovuGrayPlane::fromBitmap(image).resampled(printSide, printSide);
    double mean = 0;
    for (const float value : cells.values) {
        mean += value;
    }
    mean /= double(cells.values.size());
    DovuFeaturePrint print;
    double length = 0;
    for (const float value : cells.values) {
        print.values.push_back(float(value - mean));
        length += (value - mean) * (value - mean);
    }
    length = std::sqrt(length);
    // A flat image has no pattern to describe: its print stays all zero.
    if (length > 1e-6) {
        for (float& value : print.values) {
            value = float(value / length);
        }
    }
    return print;
}

platform::Result<DovuVector> DovuVisionServices::translationalOffset(const platform::Bitmap& source,
                                                                     const platform::Bitmap& target) {
    if (source.isEmpty() || target.isEmpty()) {
        return platform::makeError("invalidImage", "the image has no pixels");
    }
    const auto shift =
        DovuPhaseCorrelation::shift(DovuGrayPlane::fromBitmap(source), DovuGrayPlane::fromBitmap(target));
    // The target's content moved by `shift` (y down); laying it back over the source is the
    // opposite move, and y up is the opposite sign of rows.
    return DovuVector{-shift.dx, shift.dy};
}

} // namespace dovu
