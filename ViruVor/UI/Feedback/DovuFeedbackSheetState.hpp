#pragma once

#include "Platform/Core/Identity/Uuid.hpp"
#include "Platform/Core/Observation/ChangeSignal.hpp"
#include "Platform/UI/Drawing/Bitmap.hpp"
#include "ViruVor/Cloud/Feedback/DovuFeedbackService.hpp"
#include "ViruVor/Cloud/Feedback/DovuFeedbackUpload.hpp"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class BackgroundExecutor;
class Clipboard;
class HttpTransport;
class MainQueue;
} // namespace platform

namespace platform::ui {
class FileOpenPanel;
}

namespace dovu {

// What the feedback composer reaches outside itself; every reference outlives the state.
struct DovuFeedbackSheetServices {
    platform::Clipboard& clipboard;
    platform::ui::FileOpenPanel& openPanel;
    platform::HttpTransport& transport;
    platform::BackgroundExecutor& background;
    platform::MainQueue& mainQueue;
    DovuFeedbackService::BrowserOpener browser;
    // Turns a screenshot's bytes into a thumbnail; none (or no decoder) shows no image.
    std::function<std::optional<platform::ui::Bitmap>(const std::string& data)> decodeImage = {};
};

// The sheet's own inputs that an upload and the web form are made from.
struct DovuFeedbackSheetContext {
    std::string appName;
    DovuAppVersion version;
    DovuLanguage language = DovuLanguage::en;
    std::optional<std::string> baseURL;
};

// The composer's state, owned by the sheet and used on the UI thread only. Make it with
// std::make_shared: an upload in flight keeps it alive and writes its outcome into it.
class DovuFeedbackSheetState : public std::enable_shared_from_this<DovuFeedbackSheetState> {
public:
    explicit DovuFeedbackSheetState(DovuFeedbackSheetServices services) : m_services(std::move(services)) {}

    DovuFeedbackKind kind = DovuFeedbackKind::feature;
    std::string email;
    std::string senderName;
    std::string subject;
    std::string message;
    std::vector<DovuFeedbackScreenshot> screenshots;
    bool isSubmitting = false;
    std::optional<std::string> errorMessage;
    std::optional<std::string> statusHint;
    std::optional<DovuFeedbackReceipt> receipt;

    platform::ChangeSignal& changed() { return m_changed; }

    void chooseKind(DovuFeedbackKind next);
    // For the text bindings: stores the typed text and notifies.
    void setText(std::string DovuFeedbackSheetState::*field, std::string text);

    void pasteFromClipboard(DovuLanguage language);
    void pickScreenshotsFromDisk();
    void removeScreenshot(const platform::Uuid& id);
    void submitFeedback(const DovuFeedbackSheetContext& context);
    void openInBrowser(const DovuFeedbackSheetContext& context) const;
    void sendAnotherNote();

    // Appends the chosen files in order, as the open panel returns them.
    void addScreenshotFiles(const std::vector<std::filesystem::path>& files);

private:
    bool isFull() const;
    void notify() { m_changed.notify(); }

    DovuFeedbackSheetServices m_services;
    platform::ChangeSignal m_changed;
};

// The type sent for a chosen file, from its extension in any letter case.
std::string feedbackMimeType(const std::filesystem::path& file);

} // namespace dovu
