// Replaces the global operator delete of this test program; the default operator new takes
// its memory from malloc, so free gives it back.
#include "delete_tracker.h"

#include <cstddef>
#include <cstdlib>
#include <new>

namespace {
constexpr int kCapacity = 1 << 16;
bool g_armed = false;
int g_count = 0;
const void* g_freed[kCapacity];

void Record(void* address) {
    if (g_armed && address && g_count < kCapacity)
        g_freed[g_count++] = address;
}
} // namespace

DeleteTracker::DeleteTracker() {
    g_count = 0;
    g_armed = true;
}

DeleteTracker::~DeleteTracker() {
    g_armed = false;
}

bool DeleteTracker::WasFreed(const void* address) {
    for (int i = 0; i < g_count; ++i) {
        if (g_freed[i] == address)
            return true;
    }
    return false;
}

void operator delete(void* address) noexcept {
    Record(address);
    std::free(address);
}
void operator delete[](void* address) noexcept {
    Record(address);
    std::free(address);
}
void operator delete(void* address, std::size_t) noexcept {
    Record(address);
    std::free(address);
}
void operator delete[](void* address, std::size_t) noexcept {
    Record(address);
    std::free(address);
}
