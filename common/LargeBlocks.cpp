#include "LargeBlocks.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

void LargeBlocks::returnWhenFreed()
{
#ifdef M_MMAP_THRESHOLD
    // Setting the limit also stops the library from moving it.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}
