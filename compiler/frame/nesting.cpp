#include "nesting.h"

#include <pthread.h>

#include <algorithm>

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
    // A small stack keeps a quarter of itself, so that the sources which
    // never come near its end still compile in it.
    return reinterpret_cast<std::uintptr_t>(low) + std::min(StackReserve, size / 4);
}
