// The wire protocol without sockets: splitting bytes into tokens, the batch procedure that both
// sides read with (carry-over, cuts, overrun, failing and closing handlers), and the exact bytes
// of every message.

#include "app/MainForm.h"
#include "net/Batch.h"
#include "net/Messages.h"
#include "net/Tokens.h"
#include "platform/Platform.h"

#include <QtTest>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using Tokens = std::vector<std::string>;
Q_DECLARE_METATYPE(Tokens)

namespace {
// A connection whose waiting bytes the test supplies. It checks that the batch procedure never
// reads past its work buffer, reads only while detached, and touches nothing once closed.
class FakeLink : public BatchLink {
public:
    // FakeLink keeps a reference to the work buffer so that Read can check that every target range
    // lies inside it.
    explicit FakeLink(std::vector<char>& work) : work_(work) {}

    bool Alive() const override { return alive; }
    qint64 Waiting() const override {
        Touch();
        return pending.size();
    }
    // Read hands out up to maxLength waiting bytes and removes them from pending. It records a
    // read outside the work buffer, or a read made while still attached, and counts every read.
    qint64 Read(char* buffer, qint64 maxLength) override {
        Touch();
        if (buffer < work_.data() || buffer + maxLength > work_.data() + work_.size())
            overrun = true;
        if (attached)
            readWhileAttached = true;
        const qint64 n = std::min<qint64>(maxLength, pending.size());
        std::memcpy(buffer, pending.constData(), static_cast<size_t>(n));
        pending.remove(0, n);
        ++reads;
        return n;
    }
    void DetachRead() override { attached = false; }
    // Counting attaches lets a test require that one read event detaches and re-attaches exactly
    // once.
    void AttachRead() override {
        attached = true;
        ++attaches;
    }
    // LoadCarry copies the kept bytes to the front of the buffer, stopping at maxLength.
    int LoadCarry(char* buffer, int maxLength) const override {
        Touch();
        const int n = std::min(static_cast<int>(carry.size()), maxLength);
        std::memcpy(buffer, carry.constData(), static_cast<size_t>(n));
        return n;
    }
    // StoreCarry replaces the kept bytes outright and records the largest length ever stored.
    void StoreCarry(const char* bytes, int length) override {
        Touch();
        carry = QByteArray(bytes, length);
        largestCarry = std::max(largestCarry, length);
    }

    // One read event with `bytes` newly arrived.
    void Deliver(const QByteArray& bytes, const TokenHandler& take) {
        pending += bytes;
        ReadBatches(*this, work_, take);
    }
    // The same, collecting every token.
    void Deliver(const QByteArray& bytes, Tokens& into) {
        Deliver(bytes, [&into](const std::string& t) {
            into.push_back(t);
            return TokenVerdict::Next;
        });
    }

    QByteArray pending;
    QByteArray carry;
    bool alive = true;
    bool attached = true;
    int attaches = 0;
    int reads = 0;
    int largestCarry = 0;
    bool overrun = false;
    bool readWhileAttached = false;
    // Touch is const and is called from the const members, so this flag has to be mutable.
    mutable bool touchedAfterClose = false;

private:
    void Touch() const {
        if (!alive)
            touchedAfterClose = true;
    }
    std::vector<char>& work_;
};

// SplitWhole splits a whole stream in one buffer to give the reference tokens. Any unfinished
// tail, which SplitTokens leaves in place, is ignored.
Tokens SplitWhole(const QByteArray& stream) {
    std::vector<char> buffer(stream.begin(), stream.end());
    buffer.push_back('\0');
    int length = static_cast<int>(stream.size());
    return SplitTokens(buffer.data(), length);
}

// Every message of the protocol, one after the other, as one stream.
QByteArray EveryMessage() {
    // EveryMessage yields 21 tokens: HELLO, one name, BUZY, three for the board size, two for the
    // seat number, four for the list, two for the first mover, START, and three for each of the
    // two moves.
    QByteArray s;
    s += msg::Hello();
    s += msg::Name(EncodeName(QStringLiteral("Борис")));
    s += msg::Busy();
    s += msg::BoardSize(50, 30);
    s += msg::NumberKeyword() + msg::Integer(3);
    s += msg::ListKeyword() + msg::Name("Host") + msg::Name(EncodeName(QStringLiteral("Ёж"))) + msg::Name("");
    s += msg::FirstMoveKeyword() + msg::Integer(2);
    s += msg::Start();
    s += msg::Move(49, 0);
    s += msg::Move(0, 29);
    return s;
}

// The tokens of a stream split with an unlimited buffer, each with the length of its span: from
// the first "[" after the previous token to its "]".
std::vector<std::pair<std::string, int>> TokensWithSpans(const QByteArray& stream) {
    // TokensWithSpans mirrors the splitting rules: a second '[' inside a token does not restart
    // it, a ']' outside a token is ignored, and zero bytes are skipped. In "[ab[cd]", the token
    // "abcd" spans 7 bytes.
    std::vector<std::pair<std::string, int>> out;
    bool inside = false;
    int firstOpen = -1;
    std::string current;
    for (int i = 0; i < stream.size(); ++i) {
        const char b = stream[i];
        if (b == '[') {
            inside = true;
            // Only the first '[' sets the start, because a later '[' before the ']' still belongs
            // to the same token and its bytes must fit in the buffer.
            if (firstOpen < 0)
                firstOpen = i;
        } else if (b == ']' && inside) {
            out.emplace_back(current, i - firstOpen + 1);
            current.clear();
            inside = false;
            firstOpen = -1;
        } else if (inside && b != '\0') {
            current.push_back(b);
        }
    }
    return out;
}

QByteArray RandomStream(std::mt19937& random, int length) {
    static const char alphabet[] = "abcXY0123456789- \r\n";
    QByteArray s;
    std::uniform_int_distribution<int> kind(0, 99);
    // The upper bound sizeof(alphabet) - 2 is the index of the last real character, so the array's
    // terminating zero is never drawn.
    std::uniform_int_distribution<int> letter(0, static_cast<int>(sizeof(alphabet)) - 2);
    for (int i = 0; i < length; ++i) {
        const int k = kind(random);
        // Out of each 100 draws, 9 give '[', 9 give ']', 2 give a zero byte, and 80 give a
        // character from the alphabet.
        s += k < 9 ? '[' : k < 18 ? ']' : k < 20 ? '\0' : alphabet[letter(random)];
    }
    return s;
}

// Cuts a stream into pieces of random sizes between 1 and `largest`.
std::vector<QByteArray> RandomPieces(std::mt19937& random, const QByteArray& stream, int largest) {
    std::vector<QByteArray> pieces;
    std::uniform_int_distribution<int> size(1, largest);
    for (qsizetype at = 0; at < stream.size();) {
        // The last piece is trimmed to the bytes that remain, so the pieces together are exactly
        // the stream.
        const qsizetype n = std::min<qsizetype>(size(random), stream.size() - at);
        pieces.push_back(stream.mid(at, n));
        at += n;
    }
    return pieces;
}
} // namespace

class TestProtocol : public QObject {
    Q_OBJECT
private slots:
    void init() {
        boxes_.clear();
        // The hook collects the text of each message box in boxes_ instead of showing it, and
        // cleanup removes the hook after every test.
        SetMessageBoxHook([this](MsgIcon, const QString& text, const QString&) { boxes_ << text; });
    }
    void cleanup() { SetMessageBoxHook(nullptr); }

    void splitTokens_data();
    void splitTokens();
    void messageBytes_data();
    void messageBytes();
    void namesTravelAsWindows1251();
    void streamCutAnywhereGivesTheSameTokens();
    void randomStreamsWithShortTokensLoseNothing();
    void randomStreamsWithLongTokensStayBounded();
    void hugeUnfinishedTokenIsDroppedAndTheStreamGoesOn_data();
    void hugeUnfinishedTokenIsDroppedAndTheStreamGoesOn();
    void strayBytesDoNotFillTheCarry();
    void failingTokenShowsTheErrorAndDropsTheRestOfTheBatch();
    void endBatchDropsTheRestAndTheNextReadWorks();
    void connectionClosedByAHandlerIsNotTouchedAgain();
    void everythingWaitingIsReadInOneEvent();

private:
    QStringList boxes_;
};

// The rest column is what SplitTokens leaves at the front of the buffer: every byte after the last
// ']' that closed a token.
void TestProtocol::splitTokens_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<Tokens>("tokens");
    QTest::addColumn<QByteArray>("rest");

    QTest::newRow("move") << QByteArray("[XY][12][7]") << Tokens{"XY", "12", "7"} << QByteArray();
    // The second '[' is dropped and the token goes on, giving "abcd".
    QTest::newRow("second [ inside a token is dropped") << QByteArray("[ab[cd][e]") << Tokens{"abcd", "e"} << QByteArray();
    // The first ']' and the final ']' close no token. The final one comes after the last closed
    // token, so it stays in the rest.
    QTest::newRow("stray ] closes nothing") << QByteArray("ab]c[d]]") << Tokens{"d"} << QByteArray("]");
    QTest::newRow("bytes outside brackets") << QByteArray(" x[A]\r\n  [B] ") << Tokens{"A", "B"} << QByteArray(" ");
    // The length 10 must be given explicitly, because the literal contains zero bytes. Zero bytes
    // vanish both inside and outside tokens, so "[\0]" becomes an empty token.
    QTest::newRow("zero bytes inside and outside")
        << QByteArray("\0[a\0b]\0[\0]", 10) << Tokens{"ab", ""} << QByteArray();
    QTest::newRow("empty token") << QByteArray("[][]") << Tokens{"", ""} << QByteArray();
    QTest::newRow("unfinished tail") << QByteArray("[A][B") << Tokens{"A"} << QByteArray("[B");
    QTest::newRow("unfinished tail with stray bytes before it") << QByteArray("[A]zz[B") << Tokens{"A"} << QByteArray("zz[B");
    QTest::newRow("only an unfinished token") << QByteArray("[XY][3") << Tokens{"XY"} << QByteArray("[3");
    QTest::newRow("no bracket at all") << QByteArray("hello") << Tokens{} << QByteArray("hello");
    QTest::newRow("keywords are taken byte for byte") << QByteArray("[start][ START ]") << Tokens{"start", " START "}
                                                       << QByteArray();
    // Name bytes come out exactly as they went in, with no decoding.
    QTest::newRow("cyrillic name bytes") << QByteArray("[\xc1\xee\xf0\xe8\xf1]") << Tokens{"\xc1\xee\xf0\xe8\xf1"}
                                         << QByteArray();
    QTest::newRow("nothing") << QByteArray() << Tokens{} << QByteArray();
}

void TestProtocol::splitTokens() {
    QFETCH(QByteArray, input);
    QFETCH(Tokens, tokens);
    QFETCH(QByteArray, rest);
    // SplitTokens takes the length by reference and returns it set to the size of the rest. Bytes
    // from the new length up to the old one must then be zero, and the sentinel past the old
    // length must be untouched.
    std::vector<char> buffer(input.begin(), input.end());
    buffer.push_back('\x7f'); // a byte beyond the length that must stay untouched
    int length = static_cast<int>(input.size());
    QCOMPARE(SplitTokens(buffer.data(), length), tokens);
    QCOMPARE(QByteArray(buffer.data(), length), rest);
    for (qsizetype i = length; i < input.size(); ++i)
        QCOMPARE(buffer[static_cast<size_t>(i)], '\0');
    QCOMPARE(buffer.back(), '\x7f');
}

void TestProtocol::messageBytes_data() {
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QByteArray>("expected");
    // Each message builder must produce exactly these bytes, compared byte for byte.
    QTest::newRow("hello") << msg::Hello() << QByteArray("[HELLO]");
    QTest::newRow("busy") << msg::Busy() << QByteArray("[BUZY]");
    QTest::newRow("name") << msg::Name("Ann") << QByteArray("[Ann]");
    QTest::newRow("empty name") << msg::Name("") << QByteArray("[]");
    QTest::newRow("board size") << msg::BoardSize(50, 30) << QByteArray("[WH][50][30]");
    QTest::newRow("seat number") << msg::NumberKeyword() + msg::Integer(2) << QByteArray("[NUMBER][2]");
    QTest::newRow("seat list") << msg::ListKeyword() + msg::Name("Host") + msg::Name("Bot") << QByteArray("[LIST][Host][Bot]");
    QTest::newRow("first mover") << msg::FirstMoveKeyword() + msg::Integer(0) << QByteArray("[FIRSTMOVE][0]");
    QTest::newRow("start") << msg::Start() << QByteArray("[START]");
    QTest::newRow("move") << msg::Move(10, 0) << QByteArray("[XY][10][0]");
    QTest::newRow("negative number") << msg::Integer(-1) << QByteArray("[-1]");
}

void TestProtocol::messageBytes() {
    QFETCH(QByteArray, written);
    QFETCH(QByteArray, expected);
    QCOMPARE(written, expected);
}

void TestProtocol::namesTravelAsWindows1251() {
    const QByteArray bytes = EncodeName(QStringLiteral("Борис Ёж"));
    // Encoding must give exactly these bytes and decoding must return the original text. Plain
    // ASCII names pass through unchanged.
    QCOMPARE(bytes, QByteArray("\xc1\xee\xf0\xe8\xf1 \xa8\xe6"));
    QCOMPARE(DecodeName(bytes.toStdString()), QStringLiteral("Борис Ёж"));
    QCOMPARE(EncodeName(QStringLiteral("Ann")), QByteArray("Ann"));
}

// Every message type, cut once and twice at every pair of byte positions and delivered as
// separate reads, gives the tokens of the whole stream, in order.
void TestProtocol::streamCutAnywhereGivesTheSameTokens() {
    const QByteArray stream = EveryMessage();
    const Tokens whole = SplitWhole(stream);
    QCOMPARE(whole.size(), size_t(21));
    std::vector<char> work(256); // more than the whole stream, so only the cuts matter
    // Taking j from i onwards covers every pair of cut points, including empty pieces and the
    // whole stream in one piece.
    for (int i = 0; i <= stream.size(); ++i) {
        for (int j = i; j <= stream.size(); ++j) {
            FakeLink link(work);
            Tokens got;
            link.Deliver(stream.left(i), got);
            link.Deliver(stream.mid(i, j - i), got);
            link.Deliver(stream.mid(j), got);
            if (got != whole)
                QFAIL(qPrintable(QStringLiteral("cut at %1 and %2").arg(i).arg(j)));
            // The stream ends on a closed token, so after the third delivery nothing may be kept,
            // and the link must be attached again.
            QVERIFY(link.carry.isEmpty());
            QVERIFY(!link.overrun);
            QVERIFY(!link.readWhileAttached);
            QVERIFY(link.attached);
        }
    }
}

// Random bytes in random pieces through a small work buffer: as long as no token spans more
// than the buffer, exactly the tokens of the whole stream come out.
void TestProtocol::randomStreamsWithShortTokensLoseNothing() {
    // A fixed seed makes the 400 rounds the same on every run.
    std::mt19937 random(20240611);
    constexpr int BufferSize = 64;
    std::vector<char> work(BufferSize);
    int checked = 0;
    for (int round = 0; round < 400; ++round) {
        const QByteArray stream = RandomStream(random, 1 + static_cast<int>(random() % 3000));
        const auto spans = TokensWithSpans(stream);
        // Streams with a token whose span exceeds the buffer are skipped here. The final check
        // that more than 300 rounds were used keeps the skipping from hollowing out the test.
        if (std::any_of(spans.begin(), spans.end(), [](const auto& t) { return t.second > BufferSize; }))
            continue;
        ++checked;
        FakeLink link(work);
        Tokens got;
        for (const QByteArray& piece : RandomPieces(random, stream, 1 + static_cast<int>(random() % 200)))
            link.Deliver(piece, got);
        QCOMPARE(got, SplitWhole(stream));
        QVERIFY(!link.overrun);
        // The kept bytes must always stay below the buffer size.
        QVERIFY(link.largestCarry < BufferSize);
    }
    QVERIFY(checked > 300);
}

// With tokens longer than the buffer as well: no read goes beyond the buffer, the carry-over
// stays below it, and every token that fits still comes out, in order.
void TestProtocol::randomStreamsWithLongTokensStayBounded() {
    std::mt19937 random(77);
    constexpr int BufferSize = 16;
    std::vector<char> work(BufferSize);
    int longTokens = 0;
    for (int round = 0; round < 400; ++round) {
        const QByteArray stream = RandomStream(random, 1 + static_cast<int>(random() % 3000));
        FakeLink link(work);
        Tokens got;
        for (const QByteArray& piece : RandomPieces(random, stream, 1 + static_cast<int>(random() % 100)))
            link.Deliver(piece, got);
        QVERIFY(!link.overrun);
        QVERIFY(link.largestCarry < BufferSize);
        size_t at = 0;
        for (const auto& [token, span] : TokensWithSpans(stream)) {
            if (span > BufferSize) {
                ++longTokens;
                continue;
            }
            // The scan runs only forward, so each token that fits must appear in got after the
            // previous one. Other tokens in between are allowed.
            while (at < got.size() && got[at] != token)
                ++at;
            QVERIFY2(at < got.size(), token.c_str());
            ++at;
        }
    }
    // This guards against a seed that never produces a long token, which would leave the
    // long-token path untested.
    QVERIFY(longTokens > 0);
}

void TestProtocol::hugeUnfinishedTokenIsDroppedAndTheStreamGoesOn_data() {
    QTest::addColumn<int>("pieceSize");
    QTest::newRow("all waiting at once") << 0;
    QTest::newRow("pieces of 30000") << 30000;
    QTest::newRow("pieces of 65536") << 65536;
    QTest::newRow("pieces of 1000") << 1000;
}

void TestProtocol::hugeUnfinishedTokenIsDroppedAndTheStreamGoesOn() {
    QFETCH(int, pieceSize);
    // The stream holds a 100000-byte token, three good tokens, and then an unfinished 70000-byte
    // token. Only the three good tokens may come out.
    const QByteArray stream = "[" + QByteArray(100000, 'a') + "][XY][1][2]" + "[" + QByteArray(70000, 'b');
    std::vector<char> work(ReceiveBufferSize);
    FakeLink link(work);
    Tokens got;
    if (pieceSize == 0) {
        link.Deliver(stream, got);
    } else {
        // A piece size of 0 selects the single delivery above. Any other size cuts the stream into
        // consecutive pieces of that size.
        for (qsizetype at = 0; at < stream.size(); at += pieceSize)
            link.Deliver(stream.mid(at, pieceSize), got);
    }
    QCOMPARE(got, (Tokens{"XY", "1", "2"}));
    QVERIFY(!link.overrun);
    QVERIFY(link.largestCarry < ReceiveBufferSize);
    QVERIFY(link.carry.size() < ReceiveBufferSize);
    // The stream goes on normally behind the dropped token.
    link.Deliver("][START]", got);
    QCOMPARE(got, (Tokens{"XY", "1", "2", "START"}));
}

// Bytes outside brackets never pile up in the carry-over: only an unfinished token is kept.
void TestProtocol::strayBytesDoNotFillTheCarry() {
    std::vector<char> work(ReceiveBufferSize);
    FakeLink link(work);
    Tokens got;
    link.Deliver(QByteArray(50000, ' ') + "[X", got);
    QCOMPARE(link.carry, QByteArray("[X"));
    // 50000 'z' bytes arrive inside the open token, so the kept bytes grow to 2 + 50000 = 50002.
    link.Deliver(QByteArray(50000, 'z'), got); // inside the unfinished token: kept
    QCOMPARE(link.carry.size(), 50002);
    link.Deliver("]" + QByteArray(40000, '\n'), got);
    QCOMPARE(got.size(), size_t(1));
    // The finished token is 'X' plus 50000 'z' bytes, 50001 in all. The newlines that follow are
    // dropped, leaving nothing kept.
    QCOMPARE(got[0].size(), size_t(50001));
    QVERIFY(link.carry.isEmpty());
}

void TestProtocol::failingTokenShowsTheErrorAndDropsTheRestOfTheBatch() {
    std::vector<char> work(ReceiveBufferSize);
    FakeLink link(work);
    Tokens taken;
    // StrToInt fails on "b". Its error text appears as a message box, and the rest of that batch,
    // "[3]", is dropped, while the unfinished "[4" is kept for the next read.
    const TokenHandler toInt = [&taken](const std::string& token) {
        taken.push_back(token);
        StrToInt(token);
        return TokenVerdict::Next;
    };
    link.Deliver("[1][b][3][4", toInt);
    QCOMPARE(taken, (Tokens{"1", "b"}));
    QCOMPARE(boxes_, QStringList{QStringLiteral("\"b\" is not a valid integer value")});
    QCOMPARE(link.carry, QByteArray("[4"));
    QVERIFY(link.attached);
    link.Deliver("][5]", toInt);
    QCOMPARE(taken, (Tokens{"1", "b", "4", "5"}));
    // The second delivery completes "4" and reads "5" without a new box, so reading goes on
    // normally after the failure.
    QCOMPARE(boxes_.size(), 1);
}

void TestProtocol::endBatchDropsTheRestAndTheNextReadWorks() {
    std::vector<char> work(ReceiveBufferSize);
    FakeLink link(work);
    Tokens taken;
    const TokenHandler refuseX = [&taken](const std::string& token) {
        taken.push_back(token);
        // EndBatch drops "[b][c]" just as a failure does, but shows no box. The open "[d" is still
        // kept.
        return token == "X" ? TokenVerdict::EndBatch : TokenVerdict::Next;
    };
    link.Deliver("[a][X][b][c][d", refuseX);
    QCOMPARE(taken, (Tokens{"a", "X"}));
    QVERIFY(link.attached);
    link.Deliver("][e]", refuseX);
    QCOMPARE(taken, (Tokens{"a", "X", "d", "e"}));
    QVERIFY(boxes_.isEmpty());
}

void TestProtocol::connectionClosedByAHandlerIsNotTouchedAgain() {
    std::vector<char> work(16);
    FakeLink link(work);
    Tokens taken;
    // More than one work buffer is waiting, so the procedure would go on reading if it could.
    link.Deliver("[a][stop][b][c][d][e][f][g][h]", [&](const std::string& token) {
        taken.push_back(token);
        if (token == "stop")
            link.alive = false;
        return TokenVerdict::Next;
    });
    QCOMPARE(taken, (Tokens{"a", "stop"}));
    QVERIFY(!link.touchedAfterClose);
    QVERIFY(link.attached); // the read event belongs to the socket component, which lives on
}

// Bytes already waiting are not announced again by the socket: one read event takes them all,
// batch after batch, even when they are far more than one work buffer.
void TestProtocol::everythingWaitingIsReadInOneEvent() {
    std::vector<char> work(32);
    FakeLink link(work);
    QByteArray stream;
    Tokens expected;
    for (int i = 0; i < 500; ++i) {
        // Each move adds three tokens: "XY", then i, then i + 1.
        stream += msg::Move(i, i + 1);
        expected.insert(expected.end(), {"XY", std::to_string(i), std::to_string(i + 1)});
    }
    Tokens got;
    link.Deliver(stream, got);
    QCOMPARE(got, expected);
    // 500 moves through a 32-byte buffer need well over 100 reads, yet all of them happen within
    // one read event, with a single re-attach at its end.
    QVERIFY(link.reads > 100);
    QCOMPARE(link.attaches, 1);
    QVERIFY(link.pending.isEmpty());
    QVERIFY(!link.overrun);
}

QTEST_MAIN(TestProtocol)
#include "test_protocol.moc"
