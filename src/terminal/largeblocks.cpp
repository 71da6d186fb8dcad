#include "terminal/largeblocks.h"

#include <cstdlib>  // tells whether this is the GNU C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace quillon {

void KeepLargeBlocksInHeap()
{
#if defined(__GLIBC__)
    // Above the document's largest buffer (32 MiB at the line cap), and twice that may stay free
    // at the top of the heap.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
#endif
}

}  // namespace quillon
