#pragma once

#include "Platform/UI/Layout/Element.hpp"

#include <memory>
#include <vector>

namespace platform::ui {

class View;
class TextSystem;

// The state of one layout: makes elements for views, measures them (cached per proposal) and
// places them. Nodes call back into it for their children.
class LayoutPass {
public:
    explicit LayoutPass(const TextSystem& textSystem) : m_textSystem(textSystem) {}

    const TextSystem& textSystem() const { return m_textSystem; }

    std::unique_ptr<Element> makeElement(const View& view, Element* parent, std::uint64_t identity,
                                         std::shared_ptr<const EnvironmentValues> environment);
    // Adds `view` as the next child of `parent`; `position` keys its identity unless the view
    // carries an explicit id.
    Element& addChild(Element& parent, const View& view, std::uint64_t position);
    // Adds the views, flattening groups (ForEach, If, Group) into the list.
    void addFlattenedChildren(Element& parent, const std::vector<View>& views, std::uint64_t seed = 0);

    Size measure(Element& element, const Proposal& proposal);
    void place(Element& element, const Rect& bounds);
    // Distance from the top to the first text baseline at `size`, if the element has text.
    std::optional<double> firstBaseline(Element& element, Size size);

private:
    const TextSystem& m_textSystem;
};

std::uint64_t combineIdentity(std::uint64_t parent, std::uint64_t position);

} // namespace platform::ui
