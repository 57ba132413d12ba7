#include "ViruVor/Cloud/Feedback/DovuFeedbackUpload.hpp"

#include "Platform/Core/Network/CurlHttpTransport.hpp"
#include "Platform/Core/Network/Url.hpp"
#include "ViruVor/Cloud/Feedback/DovuFeedbackService.hpp"
#include "tests/fakes/FakeClipboard.hpp"
#include "tests/support/LocalHttpServer.hpp"

#include <gtest/gtest.h>

#include <atomic>

using namespace std::string_literals;

namespace dovu {
namespace {

using Case = DovuFeedbackError::Case;

DovuFeedbackScreenshot screenshotOfSize(std::size_t bytes, std::string filename = "shot.png") {
    return {platform::Uuid::random(), std::move(filename), "image/png", std::string(bytes, 'x')};
}

DovuFeedbackSubmission validSubmission(const std::string& baseURL) {
    DovuFeedbackSubmission submission;
    submission.appName = "DovuNotch";
    submission.version = {"2.1.0", "210"};
    submission.kind = DovuFeedbackKind::bug;
    submission.email = "  me@example.org ";
    submission.senderName = "";
    submission.subject = "ab";
    submission.message = "  The island flickers on wake.\n";
    submission.screenshots = {screenshotOfSize(3, "a\"b\r\nc.png")};
    submission.language = DovuLanguage::en;
    submission.baseURL = baseURL;
    return submission;
}

TEST(DovuFeedbackUploadTests, ChecksRunInOrderBeforeAnythingIsSent) {
    struct Row {
        const char* name;
        void (*change)(DovuFeedbackSubmission&);
        Case expected;
    };
    const Row rows[] = {
        {"empty email", [](DovuFeedbackSubmission& s) { s.email = ""; }, Case::invalidEmail},
        {"four characters", [](DovuFeedbackSubmission& s) { s.email = "a@b."; }, Case::invalidEmail},
        {"nine characters", [](DovuFeedbackSubmission& s) { s.message = " 123456789 "; }, Case::messageTooShort},
        {"emoji counts once", [](DovuFeedbackSubmission& s) { s.message = "12345678\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"; },
         Case::messageTooShort},
        {"six screenshots",
         [](DovuFeedbackSubmission& s) { s.screenshots = std::vector(6, screenshotOfSize(6u << 20)); },
         Case::tooManyScreenshots},
        {"one byte over", [](DovuFeedbackSubmission& s) { s.screenshots = {screenshotOfSize(5'242'881)}; },
         Case::screenshotTooLarge},
        {"not a URL", [](DovuFeedbackSubmission& s) { s.baseURL = "no address"; }, Case::invalidEndpoint},
        {"plain http off the machine", [](DovuFeedbackSubmission& s) { s.baseURL = "http://example.org"; },
         Case::invalidEndpoint},
        {"other scheme", [](DovuFeedbackSubmission& s) { s.baseURL = "ftp://example.org"; }, Case::invalidEndpoint},
    };
    testing_support::LocalHttpServer server;
    std::atomic<int> requests{0};
    server.server().Post("/api/v1/feedback", [&](const httplib::Request&, httplib::Response& response) {
        ++requests;
        response.set_content("{}", "application/json");
    });
    server.start();
    platform::CurlHttpTransport transport;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto submission = validSubmission(server.url());
        row.change(submission);
        const auto result = DovuFeedbackUpload::submit(submission, transport);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().kind(), row.expected);
    }
    EXPECT_EQ(requests.load(), 0);

    auto atLimits = validSubmission(server.url());
    atLimits.email = "a@b.c";
    atLimits.message = "1234567890";
    atLimits.screenshots = std::vector(5, screenshotOfSize(5'242'880));
    EXPECT_TRUE(DovuFeedbackUpload::submit(atLimits, transport));
}

TEST(DovuFeedbackUploadTests, SendsTheMultipartPostAndReadsTheReceipt) {
    testing_support::LocalHttpServer server;
    httplib::Request seen;
    server.server().Post("/api/v1/feedback", [&](const httplib::Request& request, httplib::Response& response) {
        seen = request;
        response.set_content(R"({"reference_code":"FB-42","attachments_count":"7"})", "application/json");
    });
    server.start();
    platform::CurlHttpTransport transport;

    const auto result = DovuFeedbackUpload::submit(validSubmission(server.url() + "/"), transport);

    ASSERT_TRUE(result) << result.error().errorDescription();
    EXPECT_EQ(*result, (DovuFeedbackReceipt{"FB-42", 1, "Thank you! Your feedback has been received."}));
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.get_header_value("Accept"), "application/json");
    EXPECT_EQ(seen.get_header_value("User-Agent"), "Ruvazevu/DovuNotch ViruVor");
    const auto contentType = seen.get_header_value("Content-Type");
    ASSERT_EQ(contentType.rfind("multipart/form-data; boundary=DovuFeedback-", 0), 0u);
    EXPECT_EQ(contentType.size(), std::string("multipart/form-data; boundary=DovuFeedback-").size() + 36);
    const auto field = [&](const char* name) { return seen.get_file_value(name).content; };
    EXPECT_EQ(field("type"), "bug");
    EXPECT_EQ(field("program_slug"), "dovunotch");
    EXPECT_EQ(field("email"), "me@example.org");
    EXPECT_EQ(field("subject"), "DovuNotch \u2014 Bug Report");
    EXPECT_EQ(field("message"), "The island flickers on wake.");
    EXPECT_EQ(field("app_version"), "2.1.0");
    EXPECT_EQ(field("locale"), "en");
    EXPECT_EQ(field("source"), "desktop_app");
    EXPECT_FALSE(seen.has_file("sender_name"));
    EXPECT_EQ(seen.get_file_value("screenshots[]").filename, "abc.png");
}

TEST(DovuFeedbackUploadTests, RepliesThatAreNotAReceiptFail) {
    struct Row {
        const char* name;
        const char* path;
        Case expected;
        const char* detail;
    };
    const Row rows[] = {
        {"HTML page with 200", "/html", Case::networkFailure, "unexpected reply, HTTP 200"},
        {"empty 200", "/empty", Case::networkFailure, "unexpected reply, HTTP 200"},
        {"redirect keeps the POST from turning into a GET", "/redirect", Case::serverRejected, "HTTP 307"},
        {"reply over 1 MiB", "/huge", Case::networkFailure, "reply larger than 1 MiB"},
        {"422 with an empty message", "/empty-message", Case::serverRejected, "HTTP 422"},
        {"500 with the server's message", "/message", Case::serverRejected, "Try later"},
    };
    testing_support::LocalHttpServer server;
    std::atomic<int> redirectedGets{0};
    auto& http = server.server();
    http.Post("/html/api/v1/feedback", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("<html><body>Sign in to the network</body></html>", "text/html");
    });
    http.Post("/empty/api/v1/feedback", [](const httplib::Request&, httplib::Response&) {});
    http.Post("/redirect/api/v1/feedback",
              [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/elsewhere", 307); });
    http.Get("/elsewhere", [&](const httplib::Request&, httplib::Response&) { ++redirectedGets; });
    http.Post("/huge/api/v1/feedback", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("{\"message\":\"" + std::string(2u << 20, 'a') + "\"}", "application/json");
    });
    http.Post("/empty-message/api/v1/feedback", [](const httplib::Request&, httplib::Response& response) {
        response.status = 422;
        response.set_content(R"({"message":""})", "application/json");
    });
    http.Post("/message/api/v1/feedback", [](const httplib::Request&, httplib::Response& response) {
        response.status = 500;
        response.set_content(R"({"message":"Try later"})", "application/json");
    });
    server.start();
    platform::CurlHttpTransport transport;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto result = DovuFeedbackUpload::submit(validSubmission(server.url(row.path)), transport);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().kind(), row.expected);
        EXPECT_EQ(result.error().detail(), row.detail);
    }
    EXPECT_EQ(redirectedGets.load(), 0);
}

TEST(DovuFeedbackUploadTests, TransportFailureNamesTheBuiltInSite) {
    testing_support::LocalHttpServer server;
    server.start();
    const auto closed = server.url();
    server.stop();
    platform::CurlHttpTransport transport;

    const auto result = DovuFeedbackUpload::submit(validSubmission(closed), transport);

    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind(), Case::networkFailure);
    const auto host = platform::Url::parse(DovuFeedbackService::defaultBaseURL)->host;
    EXPECT_NE(result.error().errorDescription().find("Could not reach " + host + " ("), std::string::npos);
}

TEST(DovuFeedbackUploadTests, BuildsTheBodyByteForByte) {
    const DovuFeedbackUpload::Fields fields{{"type", "feature"}, {"sender_name", ""}, {"message", "Hi\u00e7"}};
    const std::vector<DovuFeedbackScreenshot> shots{
        {platform::Uuid::random(), "\"\r\n", "image/gif", std::string("G\0F", 3)}};

    EXPECT_EQ(DovuFeedbackUpload::buildMultipartBody("B", fields, shots),
              "--B\r\nContent-Disposition: form-data; name=\"type\"\r\n\r\nfeature\r\n"
              "--B\r\nContent-Disposition: form-data; name=\"message\"\r\n\r\nHi\u00e7\r\n"
              "--B\r\nContent-Disposition: form-data; name=\"screenshots[]\"; filename=\"\"\r\n"
              "Content-Type: image/gif\r\n\r\nG\0F\r\n--B--\r\n"s);
    EXPECT_EQ(DovuFeedbackUpload::buildMultipartBody("B", {}, {}), "--B--\r\n");
}

TEST(DovuFeedbackUploadTests, NewAppIdeasSendTheirOwnSlug) {
    testing_support::LocalHttpServer server;
    std::string slug;
    server.server().Post("/api/v1/feedback", [&](const httplib::Request& request, httplib::Response& response) {
        slug = request.get_file_value("program_slug").content;
        response.set_content("{}", "application/json");
    });
    server.start();
    platform::CurlHttpTransport transport;
    auto submission = validSubmission(server.url());
    submission.kind = DovuFeedbackKind::newApp;

    ASSERT_TRUE(DovuFeedbackUpload::submit(submission, transport));
    EXPECT_EQ(slug, "new_app");
}

TEST(DovuFeedbackUploadTests, PastesTheClipboardImageAsPng) {
    fakes::FakeClipboard clipboard;
    EXPECT_FALSE(DovuFeedbackUpload::readScreenshotFromPasteboard(clipboard));
    clipboard.image = std::vector<std::uint8_t>{};
    EXPECT_FALSE(DovuFeedbackUpload::readScreenshotFromPasteboard(clipboard));

    clipboard.image = std::vector<std::uint8_t>{0x89, 'P', 'N', 'G'};
    const auto first = DovuFeedbackUpload::readScreenshotFromPasteboard(clipboard);
    const auto second = DovuFeedbackUpload::readScreenshotFromPasteboard(clipboard);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->data, std::string("\x89PNG"));
    EXPECT_EQ(first->mimeType, "image/png");
    EXPECT_EQ(first->filename.rfind("clipboard-", 0), 0u);
    EXPECT_EQ(first->filename.substr(first->filename.size() - 4), ".png");
    EXPECT_NE(first->id, second->id);
}

} // namespace
} // namespace dovu
