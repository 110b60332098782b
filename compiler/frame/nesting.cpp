#include "nesting.h"

#include <pthread.h>

std::uintptr_t StackFloorOfThisThread()
{
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0)
        return 0;
    void* low = nullptr;
    std::size_t size = 0;
    const bool known = pthread_attr_getstack(&attributes, &low, &size) == 0;
    pthread_attr_destroy(&attributes);
    if (!known || low == nullptr)
        return 0;
    const auto bottom = reinterpret_cast<std::uintptr_t>(low);
    // A stack too small for the reserve leaves no room for any level.
    return size > StackReserve ? bottom + StackReserve : bottom + size;
}
