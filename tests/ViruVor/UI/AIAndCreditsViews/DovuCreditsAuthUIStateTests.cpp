#include "ViruVor/UI/AIAndCreditsViews/DovuCreditsAuthUIState.hpp"

#include <gtest/gtest.h>

namespace dovu {
namespace {

using Store = DovuCreditsAuthBlockState::StoreView;
using Waiting = DovuCreditsAuthBlockState::WaitingText;

DovuDeviceSignInStart deviceCode(std::string complete, std::string plain) {
    DovuDeviceSignInStart start;
    start.userCode = "ABCD-1234";
    start.verificationURIComplete = std::move(complete);
    start.verificationURI = std::move(plain);
    return start;
}

TEST(DovuCreditsAuthBlockState, FollowsTheStoreAndTheToggles) {
    auto ui = DovuCreditsAuthUIState::create();
    const auto idle = DovuCreditsAuthBlockState::make(Store{}, *ui);
    EXPECT_TRUE(idle.showsControls);
    EXPECT_FALSE(idle.showsSwitchAccountRow);
    EXPECT_TRUE(idle.browserButtonEnabled);
    EXPECT_FALSE(idle.browserButtonShowsSpinner);
    EXPECT_EQ(idle.waiting, Waiting::none);
    EXPECT_FALSE(idle.showsOtherOptions);

    const auto starting = DovuCreditsAuthBlockState::make(Store{false, true}, *ui);
    EXPECT_FALSE(starting.browserButtonEnabled);
    EXPECT_TRUE(starting.browserButtonShowsSpinner);
    EXPECT_EQ(starting.waiting, Waiting::browser);
    EXPECT_EQ(starting.openBrowserURL, std::nullopt);

    const auto waiting = DovuCreditsAuthBlockState::make(Store{false, true, "https://portal.example/baglan"}, *ui);
    EXPECT_EQ(waiting.openBrowserURL, "https://portal.example/baglan");

    const auto device = DovuCreditsAuthBlockState::make(
        Store{false, true, "https://ignored.example", deviceCode("not a url", "https://portal.example/device")}, *ui);
    EXPECT_FALSE(device.browserButtonShowsSpinner);
    EXPECT_EQ(device.waiting, Waiting::deviceApproval);
    EXPECT_EQ(device.openBrowserURL, std::nullopt);
    EXPECT_EQ(device.deviceCode, "ABCD-1234");
    EXPECT_EQ(device.verificationURL, "https://portal.example/device");
    EXPECT_EQ(DovuCreditsAuthBlockState::make(Store{false, true, {}, deviceCode("", "nope")}, *ui).verificationURL,
              std::nullopt);

    ui->toggleOtherOptions();
    ui->toggleManualToken();
    ui->setManualTokenInput(" \n ");
    const auto options = DovuCreditsAuthBlockState::make(Store{false, true}, *ui);
    EXPECT_TRUE(options.showsConnectionCodeRow);
    EXPECT_FALSE(options.deviceCodeButtonEnabled);
    EXPECT_FALSE(options.saveEnabled) << "a blank code cannot be saved";
    ui->setManualTokenInput("  code  ");
    EXPECT_TRUE(DovuCreditsAuthBlockState::make(Store{false, true}, *ui).saveEnabled) << "usable while signing in";

    ui->toggleOtherOptions();
    EXPECT_FALSE(DovuCreditsAuthBlockState::make(Store{}, *ui).showsConnectionCodeRow);
    EXPECT_TRUE(ui->showManualToken) << "closing the options keeps the typed code";

    const auto signedIn = DovuCreditsAuthBlockState::make(Store{true, false}, *ui);
    EXPECT_TRUE(signedIn.showsSwitchAccountRow);
    EXPECT_FALSE(signedIn.showsControls);
    ui->toggleReconnectOptions();
    EXPECT_TRUE(DovuCreditsAuthBlockState::make(Store{true, false}, *ui).showsControls);
}

TEST(DovuCreditsAuthUIState, PastedCodeGoesToTheStoreUntrimmedAndResetsOnlyOnSuccess) {
    auto ui = DovuCreditsAuthUIState::create();
    ui->showOtherOptions = ui->showManualToken = ui->showReconnectOptions = true;
    ui->manualTokenInput = "  rvz_code \n";
    std::vector<std::string> handed;
    std::function<void(bool)> finish;
    const auto save = [&](const std::string& code, std::function<void(bool)> done) {
        handed.push_back(code);
        finish = std::move(done);
    };

    ui->saveManualToken(save);
    ASSERT_EQ(handed, std::vector<std::string>{"  rvz_code \n"});
    finish(false);
    EXPECT_EQ(ui->manualTokenInput, "  rvz_code \n") << "a rejected code stays for another try";
    EXPECT_TRUE(ui->showManualToken);

    ui->saveManualToken(save);
    finish(true);
    EXPECT_EQ(ui->manualTokenInput, "");
    EXPECT_FALSE(ui->showManualToken || ui->showOtherOptions || ui->showReconnectOptions);

    ui->manualTokenInput = "   ";
    ui->saveManualToken(save);
    EXPECT_EQ(handed.size(), 2u);
}

} // namespace
} // namespace dovu
