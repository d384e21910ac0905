// The platform's heap defaults to the C allocator.
#include "TelaText/Engine/Base/TePlatform.h"

#include <cstdlib>

TePlatform::~TePlatform() = default;

void* TePlatform::AllocateCell(std::size_t bytes, bool zero)
{
    if (bytes == 0)
        bytes = 1;
    return zero ? std::calloc(1, bytes) : std::malloc(bytes);
}

void* TePlatform::ResizeCell(void* data, std::size_t bytes)
{
    // realloc to 0 would free the data.
    return std::realloc(data, bytes == 0 ? 1 : bytes);
}

void TePlatform::FreeCell(void* data)
{
    std::free(data);
}
