#pragma once

#include <cstdint>
#include <string>

namespace dovu {

// The server's acknowledgement of one accepted message.
struct DovuFeedbackReceipt {
    std::string referenceCode;
    std::int64_t attachmentsCount = 0;
    std::string message;

    bool operator==(const DovuFeedbackReceipt&) const = default;
};

} // namespace dovu
