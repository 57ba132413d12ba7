#pragma once

namespace platform {

// Gives back the pages the process keeps resident without using them: those of its program's
// and libraries' code and constants that the start or a passing burst of work read (mapped from
// their files, they are read again from the page cache where they are next used) and the free
// pages of the heap. Nothing the process holds changes. Does nothing while a debugger is
// attached, whose breakpoints live in copies of code pages.
void releaseIdlePages();

} // namespace platform
