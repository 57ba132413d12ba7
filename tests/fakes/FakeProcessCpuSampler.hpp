#pragma once

#include "Platform/Core/Processes/ProcessCpuSampler.hpp"

namespace fakes {

// Hands out the snapshot a test describes.
class FakeProcessCpuSampler final : public platform::ProcessCpuSampler {
public:
    FakeProcessCpuSampler() = default;
    explicit FakeProcessCpuSampler(std::vector<platform::ProcessCpuSample> samples) : m_samples(std::move(samples)) {}

    std::vector<platform::ProcessCpuSample> sample() const override { return m_samples; }

private:
    std::vector<platform::ProcessCpuSample> m_samples;
};

} // namespace fakes
