#include "Platform/UI/Views/Node.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "fakes/FakeTextSystem.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {
namespace {

const test::FakeTextSystem fakeText;

struct ProbeRecord {
    std::vector<Proposal> proposals;
    Rect placed;
};

// Takes what it is offered (30 x 20 when offered nothing) and records the offers and its rect.
class ProbeNode final : public Node {
public:
    explicit ProbeNode(std::shared_ptr<ProbeRecord> record) : m_record(std::move(record)) {}
    Size sizeThatFits(Element&, const Proposal& proposal, LayoutPass&) const override {
        m_record->proposals.push_back(proposal);
        return proposal.replacingUnspecified({30, 20});
    }
    void place(Element&, const Rect& bounds, LayoutPass&) const override { m_record->placed = bounds; }

private:
    std::shared_ptr<ProbeRecord> m_record;
};

struct ProbeCase {
    std::string name;
    std::function<View(View)> modify;
    Size offered;
    Proposal expectedProposal;
    Rect expectedRect;
};

void PrintTo(const ProbeCase& row, std::ostream* out) {
    *out << row.name;
}

class ModifierProbe : public testing::TestWithParam<ProbeCase> {};

TEST_P(ModifierProbe, proposesAndPlacesPerEdgeAndAxis) {
    const ProbeCase& row = GetParam();
    auto record = std::make_shared<ProbeRecord>();
    const View probe(std::make_shared<ProbeNode>(record));
    const LayoutTree tree = layout(row.modify(probe), row.offered, fakeText);
    ASSERT_FALSE(record->proposals.empty());
    EXPECT_EQ(record->proposals.front(), row.expectedProposal);
    EXPECT_EQ(record->placed, row.expectedRect);
}

const ProbeCase probeCases[] = {
    {"paddingTop", [](View v) { return v.padding(Edges::top, 4); }, {100, 50}, {100.0, 46.0}, {0, 4, 100, 46}},
    {"paddingBottom", [](View v) { return v.padding(Edges::bottom, 4); }, {100, 50}, {100.0, 46.0}, {0, 0, 100, 46}},
    {"paddingLeading", [](View v) { return v.padding(Edges::leading, 4); }, {100, 50}, {96.0, 50.0}, {4, 0, 96, 50}},
    {"paddingTrailing", [](View v) { return v.padding(Edges::trailing, 4); }, {100, 50}, {96.0, 50.0}, {0, 0, 96, 50}},
    {"paddingHorizontal",
     [](View v) { return v.padding(Edges::horizontal, 4); },
     {100, 50},
     {92.0, 50.0},
     {4, 0, 92, 50}},
    {"paddingVertical",
     [](View v) { return v.padding(Edges::vertical, 4); },
     {100, 50},
     {100.0, 42.0},
     {0, 4, 100, 42}},
    {"paddingNegative", [](View v) { return v.padding(Edges::top, -6); }, {100, 50}, {100.0, 56.0}, {0, -6, 100, 56}},
    {"frameWidthOnly", [](View v) { return v.frame(Width{40}); }, {100, 50}, {40.0, 50.0}, {30, 0, 40, 50}},
    {"frameHeightOnly", [](View v) { return v.frame(Height{10}); }, {100, 50}, {100.0, 10.0}, {0, 20, 100, 10}},
    {"frameMaxWidthClampsTheOffer",
     [](View v) { return v.frame(Frame{.maxWidth = 60}); },
     {100, 50},
     {60.0, 50.0},
     {20, 0, 60, 50}},
    {"frameMinHeightRaisesTheOffer",
     [](View v) { return v.frame(Frame{.minHeight = 80}); },
     {100, 50},
     {100.0, 80.0},
     {0, -15, 100, 80}},
    {"fixedSizeHorizontal",
     [](View v) { return v.fixedSize(Axes::horizontal); },
     {100, 50},
     {std::nullopt, 50.0},
     {35, 0, 30, 50}},
    {"fixedSizeVertical",
     [](View v) { return v.fixedSize(Axes::vertical); },
     {100, 50},
     {100.0, std::nullopt},
     {0, 15, 100, 20}},
    {"offset", [](View v) { return v.offset(5, -3); }, {100, 50}, {100.0, 50.0}, {5, -3, 100, 50}},
    {"offsetRightToLeft",
     [](View v) { return v.offset(5, 0).layoutDirection(LayoutDirection::rightToLeft); },
     {100, 50},
     {100.0, 50.0},
     {-5, 0, 100, 50}},
};

INSTANTIATE_TEST_SUITE_P(Modifiers, ModifierProbe, testing::ValuesIn(probeCases),
                         [](const testing::TestParamInfo<ProbeCase>& info) { return info.param.name; });

TEST(LayoutCache, measuresEachProposalOncePerPass) {
    auto record = std::make_shared<ProbeRecord>();
    const View probe(std::make_shared<ProbeNode>(record));
    const LayoutTree tree = layout(HStack({probe, Spacer(), Text("x")}), {200, 40}, fakeText);
    std::vector<Proposal> distinct;
    for (const Proposal& proposal : record->proposals) {
        EXPECT_EQ(std::count(distinct.begin(), distinct.end(), proposal), 0);
        distinct.push_back(proposal);
    }
}

} // namespace
} // namespace platform::ui
