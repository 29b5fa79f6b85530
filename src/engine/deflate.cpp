/*
 * Compresses bytes to a raw deflate stream and expands such streams again. Writing first turns the
 * whole input into literals and matches, then splits these into blocks; for each block it counts
 * symbols, derives limited code lengths and canonical codes, and sends the lengths ahead of the
 * data. Reading rebuilds the same codes from the lengths alone and appends to one output string,
 * which also serves as the window that matches copy from. Both directions share the length and
 * distance tables, so a change there affects writer and reader together.
 */
#include "engine/deflate.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace horodisk {

namespace {

constexpr int kMaxBits = 15;
constexpr int kLitLenCodes = 288;  // 286 used; the fixed code defines 288
constexpr int kDistCodes = 30;
constexpr int kEndOfBlock = 256;

// The four tables are indexed by length symbol minus 257 and by distance symbol. A value is its
// base plus the extra bits that follow the code: distance 6 is symbol 4, base 5, with one extra
// bit set.
constexpr std::array<std::uint16_t, 29> kLengthBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                       15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                       67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                       2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<std::uint16_t, 30> kDistBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<std::uint8_t, 30> kDistExtra = {0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                     4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                     9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which a dynamic block sends the code lengths' own code lengths.
constexpr std::array<std::uint8_t, 19> kCodeLengthOrder = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                           11, 4,  12, 3, 13, 2, 14, 1, 15};

// ---- Writing ------------------------------------------------------------------------

class BitWriter {
  public:
    // Fields are packed from the low end of each byte upwards. Fewer than 8 bits stay in acc_
    // between calls. The value must have no bits set above count, or they would be ORed into the
    // fields that follow.
    void Bits(std::uint32_t value, int count) {
        acc_ |= static_cast<std::uint64_t>(value) << used_;
        used_ += count;
        while (used_ >= 8) {
            out_ += static_cast<char>(acc_ & 0xFF);
            acc_ >>= 8;
            used_ -= 8;
        }
    }
    // A Huffman code goes most significant bit first.
    void Code(std::uint32_t code, int length) {
        // Bits sends the low bit first, so the code is mirrored beforehand: 110 of length 3 is
        // passed on as 011.
        std::uint32_t reversed = 0;
        for (int i = 0; i < length; ++i) reversed |= ((code >> i) & 1) << (length - 1 - i);
        Bits(reversed, length);
    }
    // Flushes a partial byte with its unused high bits zero and moves the buffer out, so this is
    // the last call on a writer.
    std::string Finish() {
        if (used_ > 0) out_ += static_cast<char>(acc_ & 0xFF);
        acc_ = 0;
        used_ = 0;
        return std::move(out_);
    }

  private:
    std::string out_;
    std::uint64_t acc_ = 0;
    int used_ = 0;
};

// Code lengths of at most `limit` bits for the frequencies, by package-merge, which gives
// the best lengths under the limit. At least two symbols get a code, so that every code is
// complete (a lone code would be a prefix code with a hole, which some readers refuse).
std::vector<std::uint8_t> CodeLengths(const std::vector<std::uint32_t>& freq, int limit) {
    std::vector<std::uint8_t> lengths(freq.size(), 0);
    std::vector<std::pair<std::uint64_t, int>> leaves;
    for (std::size_t i = 0; i < freq.size(); ++i)
        if (freq[i] > 0) leaves.push_back({freq[i], static_cast<int>(i)});
    // Unused symbols of weight 1 fill up to two leaves. A block without matches thus still gets
    // two one-bit distance codes. The loop needs freq to have at least two entries.
    for (int i = 0; leaves.size() < 2; ++i)
        if (freq[i] == 0) leaves.push_back({1, i});
    std::sort(leaves.begin(), leaves.end());

    // A leaf, or a package of leaves with their summed weight. A symbol may occur several times in
    // a list, through different packages.
    struct Item {
        std::uint64_t weight;
        std::vector<int> symbols;
    };
    std::vector<Item> base;
    for (const auto& [w, s] : leaves) base.push_back({w, {s}});
    std::vector<Item> current = base;
    // Each round pairs neighbours of the sorted list, dropping an odd last item, and merges the
    // pairs with the original leaves by weight. After limit - 1 rounds no symbol can have been
    // packed deeper than the limit allows.
    for (int level = 1; level < limit; ++level) {
        std::vector<Item> packages;
        for (std::size_t i = 0; i + 1 < current.size(); i += 2) {
            Item p{current[i].weight + current[i + 1].weight, current[i].symbols};
            p.symbols.insert(p.symbols.end(), current[i + 1].symbols.begin(),
                             current[i + 1].symbols.end());
            packages.push_back(std::move(p));
        }
        std::vector<Item> merged;
        std::size_t a = 0, b = 0;
        while (a < base.size() || b < packages.size()) {
            if (b == packages.size() || (a < base.size() && base[a].weight <= packages[b].weight))
                merged.push_back(base[a++]);
            else
                merged.push_back(std::move(packages[b++]));
        }
        current = std::move(merged);
    }
    // A symbol's length is how often it occurs in the first 2n - 2 items, n being the number of
    // leaves. For weights 1, 1, 2 and limit 2 the final list is the three leaves and the package
    // of the first two; taking all four gives lengths 2, 2, 1.
    for (std::size_t i = 0; i < 2 * leaves.size() - 2; ++i)
        for (int s : current[i].symbols) ++lengths[s];
    return lengths;
}

// Canonical codes for the lengths (RFC 1951, 3.2.2).
std::vector<std::uint16_t> CanonicalCodes(const std::vector<std::uint8_t>& lengths) {
    std::array<std::uint16_t, kMaxBits + 2> count{}, next{};
    for (std::uint8_t l : lengths) ++count[l];
    // Unused symbols have length 0 and must not count, or they would shift the first code of every
    // length.
    count[0] = 0;
    std::uint16_t code = 0;
    for (int bits = 1; bits <= kMaxBits; ++bits) {
        // The first code of a length follows the last one of the length before, with a zero
        // appended. Lengths 2, 2, 1 give the codes 10, 11 and 0.
        code = static_cast<std::uint16_t>((code + count[bits - 1]) << 1);
        next[bits] = code;
    }
    std::vector<std::uint16_t> codes(lengths.size(), 0);
    for (std::size_t i = 0; i < lengths.size(); ++i)
        if (lengths[i] != 0) codes[i] = next[lengths[i]]++;
    return codes;
}

// One LZ77 symbol: a literal (length 0) or a match.
struct Token {
    std::uint16_t length;  // 0 for a literal
    std::uint16_t value;   // the literal byte, or the match's distance
};

// Searches from the top for the largest base not above the length, so 258 gets its own symbol
// without extra bits, while 257 is base 227 plus 30. The length must be at least 3, or the index
// would run below the table; DistCode likewise needs a distance of at least 1.
int LengthCode(int length) {
    int c = 28;
    while (kLengthBase[c] > length) --c;
    return c;
}
int DistCode(int dist) {
    int c = 29;
    while (kDistBase[c] > dist) --c;
    return c;
}

std::vector<Token> Matches(std::string_view data) {
    constexpr int kWindow = 32768, kMaxMatch = 258, kMinMatch = 3, kChain = 256;
    constexpr int kHashBits = 15;
    const auto* p = reinterpret_cast<const unsigned char*>(data.data());
    const int n = static_cast<int>(data.size());
    // head holds the latest position for each hash and prev links a position to the earlier one
    // with the same hash; -1 ends a chain.
    std::vector<int> head(1 << kHashBits, -1), prev(n > 0 ? n : 1, -1);
    const auto hash = [&](int i) {
        return ((p[i] << 10) ^ (p[i + 1] << 5) ^ p[i + 2]) & ((1 << kHashBits) - 1);
    };
    const auto insert = [&](int i) {
        // The hash reads three bytes, so the last two positions of the data are never entered.
        if (i + kMinMatch > n) return;
        const int h = hash(i);
        prev[i] = head[h];
        head[h] = i;
    };
    std::vector<Token> tokens;
    int i = 0;
    while (i < n) {
        int best = 0, bestDist = 0;
        if (i + kMinMatch <= n) {
            const int limit = std::min(kMaxMatch, n - i);
            int chain = kChain;
            // The chain runs from near to far, so the walk can stop at the first position outside
            // the window. It also stops after kChain candidates, which bounds the time on
            // repetitive data.
            for (int j = head[hash(i)]; j >= 0 && i - j <= kWindow && chain-- > 0; j = prev[j]) {
                // Equal hashes don't prove equal bytes, so the bytes are compared. The match may
                // run past i into the bytes it describes: "aaaaa" becomes one literal and a match
                // of length 4 at distance 1.
                int len = 0;
                while (len < limit && p[j + len] == p[i + len]) ++len;
                // Strictly longer, so among equal lengths the nearest one wins, which needs no
                // more extra bits than a farther one.
                if (len > best) {
                    best = len;
                    bestDist = i - j;
                    if (len == limit) break;
                }
            }
        }
        if (best >= kMinMatch) {
            tokens.push_back(
                {static_cast<std::uint16_t>(best), static_cast<std::uint16_t>(bestDist)});
            // Positions inside the match are entered too, so that later matches can start there.
            for (int k = 0; k < best; ++k) insert(i + k);
            i += best;
        } else {
            tokens.push_back({0, p[i]});
            insert(i);
            ++i;
        }
    }
    return tokens;
}

// The code-length alphabet's run-length symbols for the concatenated lengths.
struct LengthSymbol {
    std::uint8_t symbol;
    // The repeat count less its minimum, sent in 2, 3 or 7 bits after symbols 16, 17 and 18; 0 for
    // a plain length.
    std::uint8_t extra;
};
std::vector<LengthSymbol> RunLengths(const std::vector<std::uint8_t>& lengths) {
    std::vector<LengthSymbol> out;
    for (std::size_t i = 0; i < lengths.size();) {
        const std::uint8_t l = lengths[i];
        std::size_t run = 1;
        while (i + run < lengths.size() && lengths[i + run] == l) ++run;
        if (l == 0 && run >= 3) {
            // Symbol 18 covers 11 to 138 zeros and 17 covers 3 to 10. A longer run is taken up
            // again by the next pass: 140 zeros become one symbol 18 and two plain zeros.
            const std::size_t take = std::min<std::size_t>(run, 138);
            if (take >= 11)
                out.push_back({18, static_cast<std::uint8_t>(take - 11)});
            else
                out.push_back({17, static_cast<std::uint8_t>(take - 3)});
            i += take;
        } else if (l != 0 && run >= 4) {
            out.push_back({l, 0});
            // Symbol 16 repeats the length before it 3 to 6 times, so the length itself goes
            // first. Eight fives become a 5, a repeat of six, and another 5.
            const std::size_t take = std::min<std::size_t>(run - 1, 6);
            out.push_back({16, static_cast<std::uint8_t>(take - 3)});
            i += 1 + take;
        } else {
            out.push_back({l, 0});
            ++i;
        }
    }
    return out;
}

// ---- Reading ------------------------------------------------------------------------

class BitReader {
  public:
    explicit BitReader(std::string_view data) : data_(data) {}
    // False once the data is used up; the value is then meaningless.
    bool Bits(int count, std::uint32_t& value) {
        value = 0;
        for (int i = 0; i < count; ++i) {
            if (pos_ >= data_.size()) return false;
            const auto byte = static_cast<unsigned char>(data_[pos_]);
            value |= static_cast<std::uint32_t>((byte >> bit_) & 1) << i;
            if (++bit_ == 8) {
                bit_ = 0;
                ++pos_;
            }
        }
        return true;
    }
    // Needed before Byte, which ignores bit_ and takes the whole byte at pos_. At a byte boundary
    // nothing is skipped.
    void AlignToByte() {
        if (bit_ != 0) {
            bit_ = 0;
            ++pos_;
        }
    }
    bool Byte(unsigned char& b) {
        if (pos_ >= data_.size()) return false;
        b = static_cast<unsigned char>(data_[pos_++]);
        return true;
    }
    // Every byte read (the last one perhaps in part).
    bool AtEnd() const { return pos_ + (bit_ != 0 ? 1 : 0) >= data_.size(); }

  private:
    std::string_view data_;
    std::size_t pos_ = 0;
    int bit_ = 0;
};

// A canonical code read bit by bit: how many codes of each length, and the symbols in
// code order.
struct Decoder {
    std::array<std::uint16_t, kMaxBits + 1> count{};
    std::vector<std::uint16_t> symbols;

    // False for lengths that over-subscribe the code, or leave it incomplete (other than a
    // single code of one bit, which the format allows for distances).
    bool Build(const std::uint8_t* lengths, int n) {
        count.fill(0);
        for (int i = 0; i < n; ++i) ++count[lengths[i]];
        const int used = n - count[0];
        int left = 1;
        for (int bits = 1; bits <= kMaxBits; ++bits) {
            // left is the number of codes still free at this length: it doubles with each added
            // bit and loses the codes assigned. Lengths 1, 2, 2 give 1, then 0, a complete code;
            // below zero there are more codes than room.
            left = (left << 1) - count[bits];
            if (left < 0) return false;
        }
        if (left > 0 && !(used == 1 && count[1] == 1)) return false;
        std::array<std::uint16_t, kMaxBits + 2> offsets{};
        // offsets is where each length's symbols begin in the table. Filling it in symbol order
        // gives the same order as CanonicalCodes.
        for (int bits = 1; bits <= kMaxBits; ++bits)
            offsets[bits + 1] = offsets[bits] + count[bits];
        symbols.assign(n, 0);
        for (int i = 0; i < n; ++i)
            if (lengths[i] != 0) symbols[offsets[lengths[i]]++] = static_cast<std::uint16_t>(i);
        return true;
    }

    // first is the lowest code of the current length and index the place of its symbol. With
    // lengths 2, 2, 1 the table is 2, 0, 1. On reading 11, the first bit is past the single
    // one-bit code, so first becomes 2 and index 1; code 3 then gives entry 2, symbol 1.
    bool Decode(BitReader& in, int& symbol) const {
        int code = 0, first = 0, index = 0;
        for (int bits = 1; bits <= kMaxBits; ++bits) {
            std::uint32_t b;
            if (!in.Bits(1, b)) return false;
            code |= static_cast<int>(b);
            const int c = count[bits];
            if (code - first < c) {
                symbol = symbols[index + code - first];
                return true;
            }
            index += c;
            first = (first + c) << 1;
            code <<= 1;
        }
        return false;
    }
};

bool InflateCodes(BitReader& in, const Decoder& litlen, const Decoder& dist, std::string& out,
                  std::size_t maxOut) {
    for (;;) {
        int symbol;
        if (!litlen.Decode(in, symbol)) return false;
        if (symbol < 256) {
            if (out.size() >= maxOut) return false;
            out += static_cast<char>(symbol);
            continue;
        }
        if (symbol == kEndOfBlock) return true;
        symbol -= 257;
        // The fixed code also defines symbols 286 and 287, which have no entry in the length
        // tables; the check on d below does the same for distances 30 and 31.
        if (symbol >= 29) return false;
        std::uint32_t extra;
        if (!in.Bits(kLengthExtra[symbol], extra)) return false;
        const std::size_t length = kLengthBase[symbol] + extra;
        int d;
        if (!dist.Decode(in, d) || d >= kDistCodes) return false;
        if (!in.Bits(kDistExtra[d], extra)) return false;
        const std::size_t distance = kDistBase[d] + extra;
        // A match may not reach back before the start of the output. The subtraction can't wrap,
        // because out never grows beyond maxOut.
        if (distance > out.size() || length > maxOut - out.size()) return false;
        const std::size_t from = out.size() - distance;
        // Copied byte by byte, since a distance shorter than the length reads bytes this same loop
        // has just appended.
        for (std::size_t k = 0; k < length; ++k) out += out[from + k];
    }
}

bool FixedDecoders(Decoder& litlen, Decoder& dist) {
    std::array<std::uint8_t, kLitLenCodes> l{};
    for (int i = 0; i < kLitLenCodes; ++i) l[i] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
    // All 32 five-bit codes, so that the code is complete; 30 and 31 never occur.
    std::array<std::uint8_t, 32> d{};
    d.fill(5);
    return litlen.Build(l.data(), kLitLenCodes) && dist.Build(d.data(), 32);
}

bool DynamicDecoders(BitReader& in, Decoder& litlen, Decoder& dist) {
    std::uint32_t hlit, hdist, hclen;
    if (!in.Bits(5, hlit) || !in.Bits(5, hdist) || !in.Bits(4, hclen)) return false;
    const int nlen = static_cast<int>(hlit) + 257, ndist = static_cast<int>(hdist) + 1;
    // The 5-bit fields could ask for up to 288 and 32 lengths; these limits keep them within the
    // lengths array.
    if (nlen > 286 || ndist > kDistCodes) return false;
    std::array<std::uint8_t, 19> cl{};
    for (std::uint32_t i = 0; i < hclen + 4; ++i) {
        std::uint32_t v;
        if (!in.Bits(3, v)) return false;
        cl[kCodeLengthOrder[i]] = static_cast<std::uint8_t>(v);
    }
    Decoder lengthCode;
    if (!lengthCode.Build(cl.data(), 19)) return false;
    std::array<std::uint8_t, 286 + kDistCodes> lengths{};
    // Both codes' lengths are one sequence, so a repeat may run from the literal lengths into the
    // distance lengths, as RunLengths may produce when given the joined list.
    for (int i = 0; i < nlen + ndist;) {
        int symbol;
        if (!lengthCode.Decode(in, symbol)) return false;
        if (symbol < 16) {
            lengths[i++] = static_cast<std::uint8_t>(symbol);
            continue;
        }
        std::uint8_t value = 0;
        std::uint32_t repeat;
        if (symbol == 16) {
            if (i == 0) return false;
            value = lengths[i - 1];
            if (!in.Bits(2, repeat)) return false;
            repeat += 3;
        } else if (symbol == 17) {
            if (!in.Bits(3, repeat)) return false;
            repeat += 3;
        } else {
            if (!in.Bits(7, repeat)) return false;
            repeat += 11;
        }
        if (i + static_cast<int>(repeat) > nlen + ndist) return false;
        while (repeat-- > 0) lengths[i++] = value;
    }
    // Without a code for the end symbol, the block could never end properly.
    if (lengths[kEndOfBlock] == 0) return false;
    return litlen.Build(lengths.data(), nlen) && dist.Build(lengths.data() + nlen, ndist);
}

// One block of tokens, final or not, with codes made for its own symbols.
void WriteBlock(BitWriter& out, std::span<const Token> tokens, bool last) {
    std::vector<std::uint32_t> litFreq(286, 0), distFreq(kDistCodes, 0);
    for (const Token& t : tokens) {
        if (t.length == 0) {
            ++litFreq[t.value];
        } else {
            ++litFreq[257 + LengthCode(t.length)];
            ++distFreq[DistCode(t.value)];
        }
    }
    // The end symbol is in no token but is written once per block, so it needs a code as well.
    litFreq[kEndOfBlock] = 1;
    const std::vector<std::uint8_t> litLen = CodeLengths(litFreq, kMaxBits);
    const std::vector<std::uint8_t> distLen = CodeLengths(distFreq, kMaxBits);
    const std::vector<std::uint16_t> litCode = CanonicalCodes(litLen),
                                     distCode = CanonicalCodes(distLen);

    // Trailing zero lengths are not sent, down to the 257 and 1 that the header's count fields can
    // express as least.
    int nlen = 286, ndist = kDistCodes;
    while (nlen > 257 && litLen[nlen - 1] == 0) --nlen;
    while (ndist > 1 && distLen[ndist - 1] == 0) --ndist;
    std::vector<std::uint8_t> all(litLen.begin(), litLen.begin() + nlen);
    all.insert(all.end(), distLen.begin(), distLen.begin() + ndist);
    const std::vector<LengthSymbol> runs = RunLengths(all);
    std::vector<std::uint32_t> clFreq(19, 0);
    for (const LengthSymbol& r : runs) ++clFreq[r.symbol];
    const std::vector<std::uint8_t> clLen = CodeLengths(clFreq, 7);
    const std::vector<std::uint16_t> clCode = CanonicalCodes(clLen);
    int nclen = 19;
    while (nclen > 4 && clLen[kCodeLengthOrder[nclen - 1]] == 0) --nclen;

    // DynamicDecoders reads the counts and lengths in exactly this order, after Inflate has taken
    // the final-block flag and the type.
    out.Bits(last ? 1 : 0, 1);
    out.Bits(2, 2);  // dynamic codes
    out.Bits(static_cast<std::uint32_t>(nlen - 257), 5);
    out.Bits(static_cast<std::uint32_t>(ndist - 1), 5);
    out.Bits(static_cast<std::uint32_t>(nclen - 4), 4);
    for (int i = 0; i < nclen; ++i) out.Bits(clLen[kCodeLengthOrder[i]], 3);
    for (const LengthSymbol& r : runs) {
        out.Code(clCode[r.symbol], clLen[r.symbol]);
        if (r.symbol == 16) out.Bits(r.extra, 2);
        if (r.symbol == 17) out.Bits(r.extra, 3);
        if (r.symbol == 18) out.Bits(r.extra, 7);
    }
    for (const Token& t : tokens) {
        if (t.length == 0) {
            out.Code(litCode[t.value], litLen[t.value]);
            continue;
        }
        const int lc = LengthCode(t.length), dc = DistCode(t.value);
        out.Code(litCode[257 + lc], litLen[257 + lc]);
        // Extra bits are plain numbers and go low bit first through Bits, not mirrored like the
        // codes around them.
        out.Bits(t.length - kLengthBase[lc], kLengthExtra[lc]);
        out.Code(distCode[dc], distLen[dc]);
        out.Bits(t.value - kDistBase[dc], kDistExtra[dc]);
    }
    out.Code(litCode[kEndOfBlock], litLen[kEndOfBlock]);
}

}  // namespace

std::string Deflate(std::string_view data, std::span<const std::size_t> blockEnds) {
    const std::vector<Token> tokens = Matches(data);
    BitWriter out;
    // at is the data offset where token i starts, first the first token not yet written, and next
    // the coming entry of blockEnds. A match across a block end stays whole in the earlier block:
    // with an end at 10 and a match covering 8 to 12, the new block starts at 13. Repeated ends
    // write no empty block.
    std::size_t at = 0, first = 0, next = 0;
    for (std::size_t i = 0; i <= tokens.size(); ++i) {
        // A block ends before the first token that starts at or after its end.
        while (next < blockEnds.size() && blockEnds[next] <= at && i < tokens.size()) {
            if (i > first) WriteBlock(out, std::span(tokens).subspan(first, i - first), false);
            first = i;
            ++next;
        }
        if (i < tokens.size()) at += tokens[i].length == 0 ? 1 : tokens[i].length;
    }
    // Runs for empty data too, giving a final block with just the end symbol.
    WriteBlock(out, std::span(tokens).subspan(first), true);
    return out.Finish();
}

std::optional<std::string> Inflate(std::string_view data, std::size_t maxOut) {
    BitReader in(data);
    std::string out;
    for (;;) {
        std::uint32_t last, type;
        if (!in.Bits(1, last) || !in.Bits(2, type)) return std::nullopt;
        if (type == 0) {
            in.AlignToByte();
            unsigned char b[4];
            for (unsigned char& c : b)
                if (!in.Byte(c)) return std::nullopt;
            const unsigned len = b[0] | (b[1] << 8), nlen = b[2] | (b[3] << 8);
            // The second number must be the bitwise complement of the length, which exposes a
            // damaged header before any byte is copied.
            if (len != (~nlen & 0xFFFF) || len > maxOut - out.size()) return std::nullopt;
            for (unsigned k = 0; k < len; ++k) {
                unsigned char c;
                if (!in.Byte(c)) return std::nullopt;
                out += static_cast<char>(c);
            }
        } else if (type == 1 || type == 2) {
            Decoder litlen, dist;
            const bool built =
                type == 1 ? FixedDecoders(litlen, dist) : DynamicDecoders(in, litlen, dist);
            if (!built || !InflateCodes(in, litlen, dist, out, maxOut)) return std::nullopt;
        } else {
            return std::nullopt;
        }
        if (last) break;
    }
    // Nothing may follow the final block but the padding of its last byte.
    if (!in.AtEnd()) return std::nullopt;
    return out;
}

}  // namespace horodisk
