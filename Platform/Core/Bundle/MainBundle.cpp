#include "Platform/Core/Bundle/MainBundle.hpp"

namespace platform {

const ProgramBundle& MainBundle::bundle() {
    static const ProgramBundle bundle = ProgramBundle::current();
    return bundle;
}

const InfoPlist& MainBundle::info() {
    static const InfoPlist info = InfoPlist::read(bundle().infoPlistPath()).valueOr(InfoPlist{});
    return info;
}

} // namespace platform
