#pragma once

namespace quillon {

// The console's document holds its text in one buffer that it copies and regrows, tens of MiB
// at a time, while a fast stream scrolls through the line cap. By default the C library hands
// blocks that large back to the kernel when they are freed, so every page of the next one costs
// a page fault, and on a virtual machine the faults cost more than the copying (half the time of
// a hex stream). This keeps such blocks in the process's heap for reuse. Call it once, at the
// start of main().
void KeepLargeBlocksInHeap();

}  // namespace quillon
