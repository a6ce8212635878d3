#pragma once

// Frames, remap tables and screen-sized images are megabytes each. The C
// library maps such blocks on their own and unmaps them when they are freed,
// but after freeing one it raises that limit to the block's size: from then
// on blocks up to that size come from the heap and stay resident once freed,
// so that memory given back by one slot or pool is still counted long after.
namespace LargeBlocks {

// Keeps every block of a megabyte or more mapped on its own, for the whole
// process: call once at start, before the cameras open.
void returnWhenFreed();

} // namespace LargeBlocks
