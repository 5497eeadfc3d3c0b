#pragma once
// Splitting a received byte stream into bracketed tokens.

#include <string>
#include <vector>

// Takes the complete tokens ("[" ... "]") from the first `length` bytes of `buffer`, in order.
// A second "[" inside a token is dropped, a "]" that closes nothing and bytes outside brackets
// are dropped, zero bytes are skipped. The bytes after the last complete token (an unfinished
// token or stray bytes) are moved to the front of the buffer, the rest of the first `length`
// bytes is zero-filled, and `length` becomes their number.
std::vector<std::string> SplitTokens(char* buffer, int& length);
