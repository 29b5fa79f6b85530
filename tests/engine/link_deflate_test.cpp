// The links' byte codecs: raw deflate (checked against zlib where the system has it) and
// base64url, each reading back what it wrote and refusing what no writer writes.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/base64url.h"
#include "engine/deflate.h"

#if HORODISK_TEST_ZLIB
#include <zlib.h>
#endif

namespace horodisk::test {
namespace {

// The name is more than a trace label: RepetitiveInputShrinks picks its samples by it, so a
// renamed sample would drop out of that test without a failure.
struct Sample {
    const char* name;
    std::string bytes;
};

// Gives n bytes with values 0 to alphabet - 1, so 256 allows every byte value and 3 gives only 0,
// 1 and 2. The same seed gives the same bytes in each run, and alphabet must not be zero.
std::string RandomBytes(std::size_t n, std::uint64_t seed, int alphabet) {
    std::mt19937_64 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng() % alphabet);
    return s;
}

// The order matters: DamagedStreamsAreRefused takes the log text by its index, 6, so a new sample
// belongs after it. In the last sample the copy lies log.size() + 20000 bytes back, about 31,400,
// which is still inside deflate's window of 32768.
std::vector<Sample> Samples() {
    std::string log;
    // The three remainders repeat together only after 12600 lines, so no two of these 400 are
    // equal: matches must be found inside lines, not as whole copies.
    for (int i = 0; i < 400; ++i)
        log += "Plot A" + std::to_string(i % 7) + "     r=0." + std::to_string(i * 37 % 100) +
               ", a=" + std::to_string(i * 53 % 360) + "\xC2\xB0\r\n";
    return {
        {"empty", ""},
        {"one byte", "x"},
        {"one byte repeated past the longest match", std::string(1000, 'a')},
        {"every byte value", RandomBytes(300, 1, 256)},
        {"random bytes, larger than the window", RandomBytes(70000, 2, 256)},
        {"few symbols, long", RandomBytes(50000, 3, 3)},
        {"log text", log},
        {"text then its copy far back", log + RandomBytes(20000, 4, 256) + log},
    };
}

TEST(LinkDeflateTest, EveryInputInflatesBackToItself) {
    for (const Sample& s : Samples()) {
        SCOPED_TRACE(s.name);
        const std::string packed = Deflate(s.bytes);
        // The bound is exactly the input's size, so output that just fits must pass, and the empty
        // sample must inflate with a bound of 0.
        const auto back = Inflate(packed, s.bytes.size());
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, s.bytes);
        // One byte less room than it needs is refused, not cut.
        if (!s.bytes.empty()) {
            EXPECT_FALSE(Inflate(packed, s.bytes.size() - 1));
        }
    }
}

// Only samples with something to gain are held to half their size. Three equally likely symbols
// need about 1.6 bits each, so even without long matches that sample can fall to about a fifth;
// random bytes over all 256 values cannot shrink.
TEST(LinkDeflateTest, RepetitiveInputShrinks) {
    for (const Sample& s : Samples()) {
        const std::string name = s.name;
        if (name != "log text" && name != "few symbols, long" && !name.starts_with("one byte rep"))
            continue;
        SCOPED_TRACE(s.name);
        EXPECT_LT(Deflate(s.bytes).size(), s.bytes.size() / 2);
    }
}

TEST(LinkDeflateTest, DamagedStreamsAreRefused) {
    const std::string text = Samples()[6].bytes;
    const std::string packed = Deflate(text);
    // Cut anywhere before its end.
    for (std::size_t n : {std::size_t{0}, std::size_t{1}, packed.size() / 2, packed.size() - 1})
        EXPECT_FALSE(Inflate(packed.substr(0, n), 1 << 20)) << "cut to " << n;
    // Bytes after the final block.
    EXPECT_FALSE(Inflate(packed + '\0', 1 << 20));
    // Block type 3 does not exist.
    EXPECT_FALSE(Inflate(std::string("\x07", 1), 1 << 20));
    // A stored block whose length and its complement disagree.
    EXPECT_FALSE(Inflate(std::string("\x01\x05\x00\xfa\xfe"
                                     "abcde",
                                     10),
                         1 << 20));
    // A fixed block whose first match reaches back before the start: length 3, distance 1.
    EXPECT_FALSE(Inflate(std::string("\x03\x02\x00", 3), 1 << 20));
    // Random bytes either fail or inflate within the bound; they never read outside.
    std::mt19937_64 rng(7);
    // Each junk string has 1 to 64 bytes. The bound is a real limit even for these: a match of 258
    // bytes takes 13 bits or fewer in the fixed codes, so 64 bytes could ask for more than 4096.
    for (int i = 0; i < 2000; ++i) {
        const std::string junk = RandomBytes(1 + rng() % 64, rng(), 256);
        const auto out = Inflate(junk, 4096);
        if (out) {
            EXPECT_LE(out->size(), 4096u);
        }
    }
}

TEST(LinkDeflateTest, AStoredBlockReads) {
    // 01 is the final-block bit with type 0, 05 00 the length with its low byte first, and fa ff
    // its complement. The size 10 is passed because the zero byte would otherwise end the string,
    // and the literal is split so that "abcde" is not read as more digits of \xff.
    const std::string stored(
        "\x01\x05\x00\xfa\xff"
        "abcde",
        10);
    const auto out = Inflate(stored, 100);
    ASSERT_TRUE(out);
    EXPECT_EQ(*out, "abcde");
}

#if HORODISK_TEST_ZLIB
// The negative window bits ask zlib for raw deflate, without its header and checksum. With
// deflateBound's room one call with Z_FINISH must reach the end of the stream.
std::string ZlibDeflate(const std::string& in, int level, int strategy) {
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, level, Z_DEFLATED, -15, 9, strategy), Z_OK);
    std::string out(deflateBound(&z, in.size()) + 16, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// The buffer has one byte more than expected, so a stream that gives too much shows as a longer
// result or as no end at all. Input left over after the end also counts as failure.
std::optional<std::string> ZlibInflate(const std::string& in, std::size_t size) {
    z_stream z{};
    EXPECT_EQ(inflateInit2(&z, -15), Z_OK);
    std::string out(size + 1, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int r = inflate(&z, Z_FINISH);
    const bool whole = r == Z_STREAM_END && z.avail_in == 0;
    out.resize(z.total_out);
    inflateEnd(&z);
    if (!whole) return std::nullopt;
    return out;
}

TEST(LinkDeflateTest, ZlibReadsOursAndWeReadZlibs) {
    struct Way {
        const char* name;
        int level, strategy;
    };
    // Z_FIXED keeps zlib to the fixed codes and Z_RLE to matches at distance 1. At level 0 the
    // sample of 70000 bytes needs several stored blocks, as one holds at most 65535.
    const Way ways[] = {{"stored", 0, Z_DEFAULT_STRATEGY},
                        {"fastest", 1, Z_DEFAULT_STRATEGY},
                        {"best", 9, Z_DEFAULT_STRATEGY},
                        {"fixed codes", 6, Z_FIXED},
                        {"runs only", 6, Z_RLE}};
    for (const Sample& s : Samples()) {
        SCOPED_TRACE(s.name);
        const auto theirs = ZlibInflate(Deflate(s.bytes), s.bytes.size());
        ASSERT_TRUE(theirs);
        EXPECT_EQ(*theirs, s.bytes);
        for (const Way& w : ways) {
            SCOPED_TRACE(w.name);
            const auto ours = Inflate(ZlibDeflate(s.bytes, w.level, w.strategy), s.bytes.size());
            ASSERT_TRUE(ours);
            EXPECT_EQ(*ours, s.bytes);
        }
    }
}
#endif

TEST(LinkBase64UrlTest, BytesComeBackAndTheTextStaysInTheUrlAlphabet) {
    // Lengths 0 to 11 meet each remainder modulo 3. The expected size is 4n/3 rounded up, without
    // padding: 1 byte gives 2 letters, 2 give 3 and 3 give 4.
    for (std::size_t n = 0; n < 12; ++n) {
        const std::string bytes = RandomBytes(n, 10 + n, 256);
        const std::string text = Base64UrlEncode(bytes);
        EXPECT_EQ(text.size(), (4 * n + 2) / 3);
        EXPECT_EQ(text.find_first_not_of(
                      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
                  std::string::npos);
        const auto back = Base64UrlDecode(text);
        ASSERT_TRUE(back) << n;
        EXPECT_EQ(*back, bytes);
    }
    // RFC 4648's own examples, with its URL alphabet's two letters.
    EXPECT_EQ(Base64UrlEncode("foobar"), "Zm9vYmFy");
    EXPECT_EQ(Base64UrlEncode("fo"), "Zm8");
    EXPECT_EQ(Base64UrlEncode("\xfb\xff"), "-_8");
}

// Each byte string has one accepted spelling. "Zm9" would give the same two bytes as "Zm8", but
// its last letter is 61, binary 111101, and the two low bits belong to no byte. A single letter
// left over holds 6 bits, too few for a byte.
TEST(LinkBase64UrlTest, TextsNoWriterWritesAreRefused) {
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"padding", "Zm8="},
        {"the other alphabet's plus", "+_8"},
        {"slash", "-/8"},
        {"a blank", "Zm 8"},
        {"one letter left over", "Zm9vY"},
        {"unused bits set", "Zm9"},
        {"markup", "<script>alert(1)</script>"},
    };
    for (const auto& c : cases) EXPECT_FALSE(Base64UrlDecode(c.text)) << c.name;
}

}  // namespace
}  // namespace horodisk::test
