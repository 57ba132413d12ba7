#pragma once

#include "Platform/Core/System/DisplayCounter.hpp"

namespace fakes {

class FakeDisplayCounter final : public platform::DisplayCounter {
public:
    explicit FakeDisplayCounter(int count) : m_count(count) {}
    int activeDisplayCount() const override { return m_count; }

private:
    int m_count;
};

} // namespace fakes
