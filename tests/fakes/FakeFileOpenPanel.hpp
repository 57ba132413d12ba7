#pragma once

#include "Platform/UI/Presentation/FileOpenPanel.hpp"

#include <optional>
#include <vector>

namespace platform::ui::test {

// Keeps the open request; a test then chooses paths (filtered as the real panel does) or cancels.
class FakeFileOpenPanel final : public FileOpenPanel {
public:
    void open(FileOpenRequest next, Completion completion) override {
        request = std::move(next);
        m_completion = std::move(completion);
    }

    bool isOpen() const { return static_cast<bool>(m_completion); }

    void choose(const std::vector<std::filesystem::path>& paths) {
        finish(request ? allowedChoices(*request, paths) : paths);
    }
    void cancel() { finish({}); }

    std::optional<FileOpenRequest> request;

private:
    void finish(std::vector<std::filesystem::path> paths) {
        auto completion = std::move(m_completion);
        m_completion = nullptr;
        if (completion) {
            completion(std::move(paths));
        }
    }

    Completion m_completion;
};

} // namespace platform::ui::test
