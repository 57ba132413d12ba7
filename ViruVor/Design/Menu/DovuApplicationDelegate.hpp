#pragma once

namespace dovu {

// What a suite app does when its event loop starts and when it is started a second time.
class DovuApplicationDelegate {
public:
    virtual ~DovuApplicationDelegate() = default;
    virtual void applicationDidFinishLaunching() = 0;
    // A second start while this one runs; answers whether it was handled.
    virtual bool applicationShouldHandleReopen(bool hasVisibleWindows) = 0;
};

} // namespace dovu
