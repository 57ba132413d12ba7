#pragma once

#include "ViruVor/Vision/DovuTextRecognizer.hpp"

#include <filesystem>

namespace dovu {

// Text recognition with tesseract's neural line recogniser. Debian's language data carries
// only that recogniser, so both levels run it; everything runs on the processor, so
// `cpuOnly` changes nothing either.
class DovuTesseractTextRecognizer final : public DovuTextRecognizer {
public:
    // `dataDirectory` holds the <language>.traineddata files.
    explicit DovuTesseractTextRecognizer(std::filesystem::path dataDirectory = defaultDataDirectory());

    // $TESSDATA_PREFIX when set, else Debian's folder of the installed language data.
    static std::filesystem::path defaultDataDirectory();

    // The tesseract names of the installed languages ("eng", "tur"), sorted.
    std::vector<std::string> installedLanguages() const;

    platform::Result<std::vector<DovuTextObservation>> recognize(const platform::Bitmap& image,
                                                                 const DovuTextRecognitionRequest& request) override;

private:
    platform::Result<std::string> tesseractLanguages(const std::vector<std::string>& tags) const;

    std::filesystem::path m_dataDirectory;
};

} // namespace dovu
