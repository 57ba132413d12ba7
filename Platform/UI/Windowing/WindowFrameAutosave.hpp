#pragma once

#include "Platform/Core/Geometry/Geometry.hpp"
#include "Platform/Core/Result.hpp"
#include "Platform/UI/Windowing/ScreenDescription.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class UserDefaults;
}

namespace platform::ui {

// A frame moved and shrunk as little as needed to lie inside the visible frame of the screen it
// overlaps most (the primary screen when it overlaps none), never below `minimum`. Unchanged
// when there are no screens.
Rect placedOnVisibleScreen(const Rect& frame, Size minimum, const std::vector<ScreenDescription>& screens);

// A window's frame kept under a name in the user's preferences between launches (the frame
// autosave of titled windows).
class WindowFrameAutosave {
public:
    WindowFrameAutosave(std::shared_ptr<UserDefaults> store, std::string name);

    const std::string& name() const { return m_name; }
    // None when nothing usable was saved under the name.
    std::optional<Rect> savedFrame() const;
    Result<void> save(const Rect& frame);

    // Where the window goes when first shown: the saved frame placed on a visible screen, or,
    // with nothing saved, a window of `size` centred on the primary screen's visible frame.
    Rect frameToShow(Size size, Size minimum, const std::vector<ScreenDescription>& screens) const;

private:
    std::shared_ptr<UserDefaults> m_store;
    std::string m_name;
};

} // namespace platform::ui
