#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace platform::ui {

struct FileOpenRequest {
  bool canChooseFiles = true;
  bool canChooseDirectories = false;
  bool allowsMultipleSelection = false;
  // File name extensions without the dot ("png"); empty allows every file.
  std::vector<std::string> allowedExtensions;
  // The confirm button's title; the panel's own when empty.
  std::string prompt;
  std::string title;
};

// The file-open panel. open() returns at once; `completion` gets the chosen
// paths on the UI thread when the panel closes, none when it was cancelled.
class FileOpenPanel {
public:
  using Completion = std::function<void(std::vector<std::filesystem::path>)>;
  virtual ~FileOpenPanel() = default;
  virtual void open(FileOpenRequest request, Completion completion) = 0;
};

// Keeps the chosen paths that the request allows: files only when files may be
// chosen, folders only when folders may, files only with an allowed extension
// (case-insensitive), at most one unless several may be chosen.
std::vector<std::filesystem::path>
allowedChoices(const FileOpenRequest &request,
               const std::vector<std::filesystem::path> &chosen);

} // namespace platform::ui
