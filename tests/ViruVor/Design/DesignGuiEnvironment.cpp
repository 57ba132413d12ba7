#include "support/GuiApplication.hpp"

#include <gtest/gtest.h>

namespace {

class DesignGuiEnvironment final : public testing::Environment {
public:
    void SetUp() override { platform::test::ensureGuiApplication(); }
};

const testing::Environment* const registered = testing::AddGlobalTestEnvironment(new DesignGuiEnvironment);

} // namespace
