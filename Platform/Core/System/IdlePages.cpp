#include "Platform/Core/System/IdlePages.hpp"

#include <cstdint>
#include <fstream>
#include <link.h>
#include <malloc.h>
#include <string>
#include <sys/auxv.h>
#include <sys/mman.h>
#include <unistd.h>

namespace platform {

namespace {

bool isTraced() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("TracerPid:", 0) == 0) {
            return std::stoi(line.substr(10)) != 0;
        }
    }
    return false;
}

// An object whose code the loader relocated in place holds copies of those pages, not the file's.
bool relocatesItsCode(const dl_phdr_info& object) {
    for (int index = 0; index < object.dlpi_phnum; ++index) {
        const auto& header = object.dlpi_phdr[index];
        if (header.p_type != PT_DYNAMIC) {
            continue;
        }
        for (const auto* entry = reinterpret_cast<const ElfW(Dyn)*>(object.dlpi_addr + header.p_vaddr);
             entry->d_tag != DT_NULL; ++entry) {
            if (entry->d_tag == DT_TEXTREL || (entry->d_tag == DT_FLAGS && (entry->d_un.d_val & DF_TEXTREL) != 0)) {
                return true;
            }
        }
    }
    return false;
}

// Runs with the loader's list locked, so no object goes while its pages are dropped.
int releaseReadOnlySegments(dl_phdr_info* object, std::size_t, void*) {
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    // The kernel's own object is no file's.
    const auto kernelObject = static_cast<std::uintptr_t>(::getauxval(AT_SYSINFO_EHDR));
    if ((kernelObject != 0 && object->dlpi_addr == kernelObject) || relocatesItsCode(*object)) {
        return 0;
    }
    for (int index = 0; index < object->dlpi_phnum; ++index) {
        const auto& header = object->dlpi_phdr[index];
        if (header.p_type != PT_LOAD || (header.p_flags & PF_W) != 0) {
            continue;
        }
        // Whole pages of the segment only: a page it shares with a writable one stays.
        const std::uintptr_t begin = (object->dlpi_addr + header.p_vaddr + page - 1) & ~(page - 1);
        const std::uintptr_t end = (object->dlpi_addr + header.p_vaddr + header.p_filesz) & ~(page - 1);
        if (begin < end) {
            ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
        }
    }
    return 0;
}

} // namespace

void releaseIdlePages() {
    if (isTraced()) {
        return;
    }
    ::dl_iterate_phdr(releaseReadOnlySegments, nullptr);
    ::malloc_trim(0);
}

} // namespace platform
