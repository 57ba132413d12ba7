#include "ViruVor/UI/VersionBadge/DovuVersionBadgeButton.hpp"

#include "Platform/UI/Views/ViewLayer.hpp"
#include "ViruVor/Design/Badge/DovuVersionBadge.hpp"
#include "ViruVor/Localization/DovuText.hpp"
#include "ViruVor/UI/Feedback/DovuFeedbackButton.hpp"
#include "ViruVor/UI/VersionAndLogs/DovuVersionAndLogsView.hpp"

namespace dovu {

using namespace platform::ui;

std::string DovuVersionBadgeButton::tooltip() const {
    const auto full = "v" + version.shortVersion + " (" + version.buildNumber + ")";
    return dovuText("Version " + full + " \u2014 Click to view Release History & Logs",
                    "Sürüm " + full + " \u2014 Sürüm Geçmişi ve Logları görmek için tıklayın", std::nullopt, language);
}

std::shared_ptr<DovuAppLogger> DovuVersionBadgeButton::resolvedLogger() const {
    return logger ? logger : DovuAppLogger::shared(appName);
}

View DovuVersionBadgeButton::content(bool isPresented, std::function<void(bool)> setPresented) const {
    std::vector<View> row{
        Button(DovuVersionBadge{{version, showBuild}}.body().contentShape(Capsule()),
               [setPresented] { setPresented(true); })
            .buttonStyle(plainButtonStyle())
            .focusable(false)
            .help(tooltip()),
    };
    if (showFeedbackButton) {
        row.push_back(DovuFeedbackButton{appName, version, DovuFeedbackKind::feature, language,
                                         DovuFeedbackButtonStyle::compactIcon, std::nullopt}
                          .body());
    }
    const auto viewer = [button = *this, setPresented] {
        DovuVersionAndLogsView view;
        view.appName = button.appName;
        view.version = button.version;
        view.logger = button.resolvedLogger();
        view.palette = button.palette;
        view.language = button.language;
        view.onClose = [setPresented] { setPresented(false); };
        return view.body().frame(Frame{.minWidth = 720, .minHeight = 560});
    };
    return HStack(VAlign::center, Spacing{5}, std::move(row))
        .sheet(
            isPresented, [setPresented] { setPresented(false); }, viewer);
}

View DovuVersionBadgeButton::body() const {
    return WithState(
        false, [button = *this](State<bool> presented) { return button.content(presented.get(), presented.setter()); });
}

} // namespace dovu
