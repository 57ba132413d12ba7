#include "DovuNotchApp/Controllers/NotchInteractiveContainerView.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

enum class Step { enter, exit, dropFiles, dropNothing, end };

struct DragCase {
    std::string name;
    std::vector<Step> steps;
    std::string reported;
};

class ContainerDrag : public testing::TestWithParam<DragCase> {};

} // namespace

TEST_P(ContainerDrag, reportsWhatTheControllerExpects) {
    notch::NotchInteractiveContainerView container;
    std::string reported;
    container.onDragEntered = [&] { reported += "entered "; };
    container.onDragExited = [&] { reported += "exited "; };
    container.onFilesDropped = [&](const auto& files) { reported += "dropped" + std::to_string(files.size()) + " "; };
    for (const Step step : GetParam().steps) {
        switch (step) {
        case Step::enter:
            container.draggingEntered();
            break;
        case Step::exit:
            container.draggingExited();
            break;
        case Step::dropFiles:
            container.performDragOperation({"/tmp/one", "/tmp/two"});
            break;
        case Step::dropNothing:
            container.performDragOperation({});
            break;
        case Step::end:
            container.draggingEnded();
            break;
        }
    }
    EXPECT_EQ(reported, GetParam().reported);
    EXPECT_FALSE(container.didCompleteDrop());
}

INSTANTIATE_TEST_SUITE_P(
    Drags, ContainerDrag,
    testing::Values(DragCase{"dropWithFiles", {Step::enter, Step::dropFiles, Step::end}, "entered dropped2 "},
                    DragCase{"dropWithoutFiles", {Step::enter, Step::dropNothing, Step::end}, "entered exited exited "},
                    DragCase{"leftTheView", {Step::enter, Step::exit, Step::end}, "entered exited exited "},
                    DragCase{"endedOverTheView", {Step::enter, Step::end}, "entered exited "},
                    DragCase{"nextDragAfterADrop",
                             {Step::enter, Step::dropFiles, Step::end, Step::enter, Step::end},
                             "entered dropped2 entered exited "}),
    [](const testing::TestParamInfo<DragCase>& info) { return info.param.name; });
