// Watches the C++ heap's frees: while armed, every address passed to operator delete is
// remembered, so a test can tell that an object (and what it owns) was freed.
#pragma once

class DeleteTracker {
public:
    DeleteTracker();  // arms, forgetting earlier frees
    ~DeleteTracker(); // disarms
    DeleteTracker(const DeleteTracker&) = delete;
    DeleteTracker& operator=(const DeleteTracker&) = delete;

    static bool WasFreed(const void* address);
};
