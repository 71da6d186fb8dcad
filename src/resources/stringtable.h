#pragma once
#include <span>

namespace quillon {

struct StringEntry {
    int id;
    const char* english;  // UTF-8; empty where only the Chinese table has the text
    const char* chinese;  // UTF-8
};

// Sorted by id.
std::span<const StringEntry> StringTable();

}  // namespace quillon
