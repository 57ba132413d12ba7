#include "Platform/UI/Presentation/FileOpenPanel.hpp"

#include <algorithm>
#include <cctype>

namespace platform::ui {

namespace {

std::string lowercased(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char character) {
                   return static_cast<char>(std::tolower(character));
                 });
  return text;
}

bool hasAllowedExtension(const FileOpenRequest &request,
                         const std::filesystem::path &file) {
  if (request.allowedExtensions.empty()) {
    return true;
  }
  std::string extension = file.extension().string();
  if (extension.empty()) {
    return false;
  }
  extension = lowercased(extension.substr(1));
  return std::any_of(request.allowedExtensions.begin(),
                     request.allowedExtensions.end(),
                     [&extension](const std::string &allowed) {
                       return lowercased(allowed) == extension;
                     });
}

} // namespace

std::vector<std::filesystem::path>
allowedChoices(const FileOpenRequest &request,
               const std::vector<std::filesystem::path> &chosen) {
  std::vector<std::filesystem::path> allowed;
  for (const auto &path : chosen) {
    std::error_code error;
    const bool isDirectory = std::filesystem::is_directory(path, error);
    const bool keep = isDirectory ? request.canChooseDirectories
                                  : request.canChooseFiles &&
                                        hasAllowedExtension(request, path);
    if (keep) {
      allowed.push_back(path);
    }
    if (!request.allowsMultipleSelection && !allowed.empty()) {
      break;
    }
  }
  return allowed;
}

} // namespace platform::ui
