#pragma once

#include "Platform/Core/Result.hpp"
#include "ViruVor/Cloud/Feedback/DovuFeedbackError.hpp"
#include "ViruVor/Cloud/Feedback/DovuFeedbackKind.hpp"
#include "ViruVor/Cloud/Feedback/DovuFeedbackReceipt.hpp"
#include "ViruVor/Cloud/Feedback/DovuFeedbackScreenshot.hpp"
#include "ViruVor/Localization/DovuLanguage.hpp"
#include "ViruVor/System/DovuAppVersion.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {
class Clipboard;
class HttpTransport;
} // namespace platform

namespace dovu {

// One message as the composer hands it over, exactly as typed.
struct DovuFeedbackSubmission {
    std::string appName;
    DovuAppVersion version;
    DovuFeedbackKind kind = DovuFeedbackKind::feature;
    std::string email;
    std::string senderName;
    std::string subject;
    std::string message;
    std::vector<DovuFeedbackScreenshot> screenshots;
    DovuLanguage language = DovuLanguage::en;
    std::optional<std::string> baseURL;
};

// The in-app road of the feedback service: one multipart POST to <base>/api/v1/feedback.
class DovuFeedbackUpload {
public:
    using Fields = std::vector<std::pair<std::string, std::string>>;

    static constexpr std::string_view endpointPath = "/api/v1/feedback";
    // A reply beyond this is not a receipt; reading stops there.
    static constexpr std::size_t maxReplyBytes = 1u << 20;

    // Checks the message, sends it and reads the receipt. Blocks: run it off the UI thread.
    static platform::Result<DovuFeedbackReceipt, DovuFeedbackError> submit(const DovuFeedbackSubmission& submission,
                                                                           platform::HttpTransport& transport);

    // Text fields with a value (in order), then each screenshot as "screenshots[]", then the
    // closing line.
    static std::string buildMultipartBody(std::string_view boundary, const Fields& fields,
                                          const std::vector<DovuFeedbackScreenshot>& screenshots);

    // The clipboard's image as "clipboard-<unix seconds>.png"; none without an image.
    static std::optional<DovuFeedbackScreenshot> readScreenshotFromPasteboard(const platform::Clipboard& clipboard);
};

} // namespace dovu
