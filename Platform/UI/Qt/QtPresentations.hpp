#pragma once

#include <cstdint>
#include <map>
#include <memory>

namespace platform::ui {

class HostingWindow;
class LayoutTree;

// The popovers and sheets a window's tree presents, each in a window of its own kept by the
// presenting view's identity while the view asks for it.
class QtPresentations {
public:
    explicit QtPresentations(HostingWindow& owner);
    ~QtPresentations();
    QtPresentations(const QtPresentations&) = delete;
    QtPresentations& operator=(const QtPresentations&) = delete;

    void sync(const LayoutTree& tree);

private:
    struct Presented;
    HostingWindow& m_owner;
    std::map<std::uint64_t, std::unique_ptr<Presented>> m_presented;
};

} // namespace platform::ui
