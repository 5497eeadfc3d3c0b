/*
 * Splits complete bracketed tokens out of a receive buffer in two passes. The first pass counts
 * the complete tokens and the second copies their bytes. The unread tail then moves to the front
 * of the buffer.
 */
#include "net/Tokens.h"

#include <cstring>

namespace {
int CountCompleteTokens(const char* buffer, int length) {
    bool inside = false;
    int count = 0;
    for (int i = 0; i < length; ++i) {
        if (buffer[i] == '[') {
            inside = true;
        } else if (buffer[i] == ']' && inside) {
            ++count;
            inside = false;
        }
    }
    return count;
}
} // namespace

std::vector<std::string> SplitTokens(char* buffer, int& length) {
    const int count = CountCompleteTokens(buffer, length);
    std::vector<std::string> tokens(static_cast<size_t>(count));
    bool inside = false;
    int index = 0;
    int i = 0;
    for (; i < length && index < count; ++i) {
        const char byte = buffer[i];
        if (byte == '[') {
            inside = true;
        } else if (byte == ']' && inside) {
            inside = false;
            ++index;
        } else if (inside && byte != '\0') {
            tokens[static_cast<size_t>(index)].push_back(byte);
        }
    }
    // i stops just after the last closing bracket: for "[ab][c" with length 6, i is 4 and rest is
    // 2, so "[c" moves to the front, the next 4 bytes are zeroed and length becomes 2.
    const int rest = length - i;
    if (rest > 0)
        std::memmove(buffer, buffer + i, static_cast<size_t>(rest));
    std::memset(buffer + rest, 0, static_cast<size_t>(length - rest));
    length = rest;
    return tokens;
}
