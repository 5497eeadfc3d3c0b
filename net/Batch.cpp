#include "net/Batch.h"

#include "net/Tokens.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cstring>
#include <exception>

namespace {
// Keeps the bytes SplitTokens left at the front of the work buffer as the new carry-over.
// Bytes in front of the first "[" are outside any token and would be skipped by the next
// split anyway; an unfinished token that fills the buffer alone can never complete.
void KeepCarry(BatchLink& link, const char* buffer, int length, int bufferSize) {
    const char* open = static_cast<const char*>(std::memchr(buffer, '[', static_cast<size_t>(length)));
    if (open == nullptr) {
        link.StoreCarry(buffer, 0);
        return;
    }
    const int kept = length - static_cast<int>(open - buffer);
    link.StoreCarry(open, kept >= bufferSize ? 0 : kept);
}

struct ReattachOnExit {
    BatchLink& link;
    ~ReattachOnExit() { link.AttachRead(); }
};
} // namespace

void ReadBatches(BatchLink& link, std::vector<char>& work, const TokenHandler& take) {
    link.DetachRead();
    ReattachOnExit reattach{link};
    const int size = static_cast<int>(work.size());
    char* buffer = work.data();
    while (link.Alive()) {
        std::memset(buffer, 0, static_cast<size_t>(size));
        int length = std::clamp(link.LoadCarry(buffer, size - 1), 0, size - 1);
        const qint64 room = size - length;
        const qint64 waiting = link.Waiting();
        if (waiting <= 0)
            break;
        const qint64 got = link.Read(buffer + length, std::min(waiting, room));
        if (got <= 0)
            break;
        length += static_cast<int>(got);
        const std::vector<std::string> tokens = SplitTokens(buffer, length);
        KeepCarry(link, buffer, length, size);
        for (const std::string& token : tokens) {
            TokenVerdict verdict = TokenVerdict::EndBatch;
            try {
                verdict = take(token);
            } catch (const std::exception& e) {
                ShowStandardError(QString::fromUtf8(e.what()));
            }
            if (verdict == TokenVerdict::EndBatch || !link.Alive())
                break;
        }
    }
}
