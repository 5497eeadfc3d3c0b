#pragma once
// Reading what a connection has sent, batch by batch, and handing the complete tokens to the
// state machine of the reading side. The host (for each client connection) and the client
// (for its connection to the host) read the same way.

#include <QtGlobal>

#include <functional>
#include <string>
#include <vector>

// What a side's state machine answers for one token.
enum class TokenVerdict {
    Next,     // go on with the next token of the batch
    EndBatch, // drop the rest of this batch (a refused move, a refused game start)
};

// Takes one token; may throw (a token that is no number), which ends the batch as well.
using TokenHandler = std::function<TokenVerdict(const std::string& token)>;

// A connection as the batch procedure sees it, together with its carry-over: the bytes after
// the last complete token of its previous batch.
class BatchLink {
public:
    virtual ~BatchLink() = default;
    // False once the connection has been closed or let go of, also in the middle of a batch
    // (a handler that ends the game closes the sockets); nothing of it is touched then.
    virtual bool Alive() const = 0;
    virtual qint64 Waiting() const = 0;
    virtual qint64 Read(char* buffer, qint64 maxLength) = 0;
    // Detach and attach the read event of the socket.
    virtual void DetachRead() = 0;
    virtual void AttachRead() = 0;
    // Copies the carry-over, at most `maxLength` bytes of it, to `buffer`; answers the count.
    virtual int LoadCarry(char* buffer, int maxLength) const = 0;
    virtual void StoreCarry(const char* bytes, int length) = 0;
};

// Reads everything waiting on `link` and hands the tokens, in order, one at a time to `take`:
// 1. the read event is detached;
// 2. the work buffer is zero-filled and gets the carry-over at its front;
// 3. as many waiting bytes are read behind it as fit;
// 4. SplitTokens takes the complete tokens out;
// 5. the bytes left become the new carry-over (stray bytes in front of an unfinished token go,
//    and an unfinished token that fills the whole work buffer alone can never complete, so it
//    goes too and the stream goes on behind it);
// 6. the tokens go to `take`. A token that `take` fails on (EConvertError or any other error)
//    is shown by the standard error dialog; that and EndBatch drop the rest of the batch;
// then the next batch follows as long as bytes are waiting, since the socket does not
// announce bytes again that were already waiting. The read event is attached again on every
// way out. Nothing is touched any more once the link is no longer alive.
void ReadBatches(BatchLink& link, std::vector<char>& work, const TokenHandler& take);
