#include "ViruVor/Vision/DovuTesseractTextRecognizer.hpp"

#include "ViruVor/Vision/DovuGrayPlane.hpp"

#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>

namespace dovu {
namespace {

// Language tags as the callers write them, to tesseract's names for the same languages.
const std::map<std::string, std::string>& tesseractNames() {
    static const std::map<std::string, std::string> names = {
        {"ar", "ara"},          {"cs", "ces"},          {"da", "dan"},        {"de", "deu"},        {"el", "ell"},
        {"en", "eng"},          {"es", "spa"},          {"fi", "fin"},        {"fr", "fra"},        {"he", "heb"},
        {"hi", "hin"},          {"hu", "hun"},          {"id", "ind"},        {"it", "ita"},        {"ja", "jpn"},
        {"ko", "kor"},          {"ms", "msa"},          {"nb", "nor"},        {"nl", "nld"},        {"no", "nor"},
        {"pl", "pol"},          {"pt", "por"},          {"ro", "ron"},        {"ru", "rus"},        {"sv", "swe"},
        {"th", "tha"},          {"tr", "tur"},          {"uk", "ukr"},        {"vi", "vie"},        {"zh", "chi_sim"},
        {"zh-hans", "chi_sim"}, {"zh-hant", "chi_tra"}, {"zh-tw", "chi_tra"}, {"zh-hk", "chi_tra"},
    };
    return names;
}

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    std::replace(text.begin(), text.end(), '_', '-');
    return text;
}

std::optional<std::string> tesseractName(const std::string& tag) {
    const auto& names = tesseractNames();
    // "zh-Hant-TW" is found as "zh-hant", "en-US" as "en".
    std::string key = lowered(tag);
    while (true) {
        if (const auto found = names.find(key); found != names.end()) {
            return found->second;
        }
        const auto dash = key.rfind('-');
        if (dash == std::string::npos) {
            return std::nullopt;
        }
        key.resize(dash);
    }
}

struct PixRelease {
    void operator()(Pix* pix) const { pixDestroy(&pix); }
};

std::string trimmed(std::string text) {
    const auto last = text.find_last_not_of(" \t\r\n");
    text.erase(last == std::string::npos ? 0 : last + 1);
    const auto first = text.find_first_not_of(" \t\r\n");
    return first == std::string::npos ? std::string() : text.substr(first);
}

} // namespace

DovuTesseractTextRecognizer::DovuTesseractTextRecognizer(std::filesystem::path dataDirectory)
    : m_dataDirectory(std::move(dataDirectory)) {}

std::filesystem::path DovuTesseractTextRecognizer::defaultDataDirectory() {
    if (const char* prefix = std::getenv("TESSDATA_PREFIX"); prefix && *prefix) {
        return prefix;
    }
    return "/usr/share/tesseract-ocr/5/tessdata";
}

std::vector<std::string> DovuTesseractTextRecognizer::installedLanguages() const {
    std::vector<std::string> languages;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(m_dataDirectory, error)) {
        const auto& path = entry.path();
        // "osd" finds the script and orientation and "equ" reads formulas: no languages.
        if (path.extension() == ".traineddata" && path.stem() != "osd" && path.stem() != "equ") {
            languages.push_back(path.stem().string());
        }
    }
    std::sort(languages.begin(), languages.end());
    return languages;
}

platform::Result<std::string>
DovuTesseractTextRecognizer::tesseractLanguages(const std::vector<std::string>& tags) const {
    const auto installed = installedLanguages();
    // Without a list every installed language is a candidate, the nearest tesseract comes to
    // detecting the language itself.
    std::vector<std::string> names = tags.empty() ? installed : std::vector<std::string>{};
    for (const auto& tag : tags) {
        const auto name = tesseractName(tag);
        if (!name || !std::binary_search(installed.begin(), installed.end(), *name)) {
            return platform::makeError("unsupportedLanguage", "no text recognition data for the language \"" + tag +
                                                                  "\" in " + m_dataDirectory.string());
        }
        if (std::find(names.begin(), names.end(), *name) == names.end()) {
            names.push_back(*name);
        }
    }
    if (names.empty()) {
        return platform::makeError("unsupportedLanguage", "no text recognition data in " + m_dataDirectory.string());
    }
    std::string joined;
    for (const auto& name : names) {
        joined += (joined.empty() ? "" : "+") + name;
    }
    return joined;
}

platform::Result<std::vector<DovuTextObservation>>
DovuTesseractTextRecognizer::recognize(const platform::Bitmap& image, const DovuTextRecognitionRequest& request) {
    if (image.isEmpty()) {
        return platform::makeError("invalidImage", "the image has no pixels");
    }
    const auto languages = tesseractLanguages(request.languages);
    if (!languages) {
        return languages.error();
    }
    const std::string correction = request.usesLanguageCorrection ? "1" : "0";
    const std::vector<std::string> names = {"load_system_dawg", "load_freq_dawg", "debug_file"};
    const std::vector<std::string> values = {correction, correction, "/dev/null"};
    tesseract::TessBaseAPI api;
    const std::string dataPath = m_dataDirectory.string();
    if (api.Init(dataPath.c_str(), languages->c_str(), tesseract::OEM_LSTM_ONLY, nullptr, 0, &names, &values, false) !=
        0) {
        return platform::makeError("recognitionFailed",
                                   "tesseract could not load \"" + *languages + "\" from " + dataPath);
    }

    const auto gray = DovuGrayPlane::fromBitmap(image);
    std::unique_ptr<Pix, PixRelease> pix(pixCreate(image.width, image.height, 8));
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            pixSetPixel(pix.get(), x, y, static_cast<l_uint32>(std::clamp(gray.at(x, y), 0.0f, 1.0f) * 255.0f + 0.5f));
        }
    }
    api.SetImage(pix.get());
    if (api.Recognize(nullptr) != 0) {
        return platform::makeError("recognitionFailed", "tesseract could not read the image");
    }

    std::vector<DovuTextObservation> observations;
    std::unique_ptr<tesseract::ResultIterator> line(api.GetIterator());
    if (!line) {
        return observations;
    }
    const double width = image.width;
    const double height = image.height;
    do {
        int left = 0, top = 0, right = 0, bottom = 0;
        if (!line->BoundingBox(tesseract::RIL_TEXTLINE, &left, &top, &right, &bottom)) {
            continue;
        }
        DovuTextObservation observation;
        observation.boundingBox = {left / width, (height - bottom) / height, (right - left) / width,
                                   (bottom - top) / height};
        std::unique_ptr<char[]> text(line->GetUTF8Text(tesseract::RIL_TEXTLINE));
        const std::string reading = trimmed(text ? text.get() : "");
        if (!reading.empty()) {
            observation.topCandidate = DovuTextObservation::Candidate{
                reading, std::clamp(line->Confidence(tesseract::RIL_TEXTLINE) / 100.0f, 0.0f, 1.0f)};
        }
        observations.push_back(std::move(observation));
    } while (line->Next(tesseract::RIL_TEXTLINE));
    return observations;
}

} // namespace dovu
