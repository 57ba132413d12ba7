#pragma once

#include "ViruVor/Vision/DovuTextRecognizer.hpp"

#include <deque>
#include <mutex>

namespace testing_support {

// Answers each recognition with the next scripted outcome and records every request.
class FakeTextRecognizer final : public dovu::DovuTextRecognizer {
public:
    using Outcome = platform::Result<std::vector<dovu::DovuTextObservation>>;

    void script(std::vector<Outcome> outcomes) {
        std::lock_guard lock(m_mutex);
        m_outcomes.assign(outcomes.begin(), outcomes.end());
    }
    std::vector<dovu::DovuTextRecognitionRequest> requests() const {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }

    Outcome recognize(const platform::Bitmap&, const dovu::DovuTextRecognitionRequest& request) override {
        std::lock_guard lock(m_mutex);
        m_requests.push_back(request);
        if (m_outcomes.empty()) {
            return std::vector<dovu::DovuTextObservation>{};
        }
        Outcome next = m_outcomes.front();
        m_outcomes.pop_front();
        return next;
    }

private:
    mutable std::mutex m_mutex;
    std::deque<Outcome> m_outcomes;
    std::vector<dovu::DovuTextRecognitionRequest> m_requests;
};

} // namespace testing_support
