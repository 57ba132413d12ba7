#pragma once

#include "Platform/UI/Animation/Animation.hpp"
#include "Platform/UI/Animation/Transition.hpp"
#include "Platform/UI/Views/Node.hpp"

namespace platform::ui {

// Changes inside this node animate with its animation in a build where its key differs from
// the build before.
class KeyedAnimationNode final : public ModifierNode {
public:
    KeyedAnimationNode(View content, Animation animation, AnimationKey key)
        : ModifierNode(std::move(content)), m_animation(animation), m_key(std::move(key)) {}
    const Animation& animation() const { return m_animation; }
    const AnimationKey& key() const { return m_key; }

private:
    Animation m_animation;
    AnimationKey m_key;
};

// Plays its transition when it is inserted into the tree or removed from it by an animated
// change. Its presented values are {progress, phase}: progress 1 is the view as it is, 0 the
// far end of the effect; phase 0 plays the insertion effect, 1 the removal.
class TransitionNode final : public ModifierNode {
public:
    static constexpr double insertionPhase = 0;
    static constexpr double removalPhase = 1;

    TransitionNode(View content, Transition transition) : ModifierNode(std::move(content)), m_transition(transition) {}
    const Transition& transition() const { return m_transition; }

    AnimatableData animatableData(const Element&) const override { return {1, insertionPhase}; }
    void draw(const Element& self, DisplayListBuilder& builder) const override;

private:
    Transition m_transition;
};

} // namespace platform::ui
