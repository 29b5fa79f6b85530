#pragma once
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace horodisk {

// Raw deflate (RFC 1951, no zlib or gzip wrapper), small enough to live in both builds:
// links carry a sketch compressed with it, and the browser has no zlib of ours to call.

// LZ77 over a 32 KB window, with Huffman codes made for each block: one block per part of
// the data that blockEnds marks (ascending offsets; the last block runs to the end), so
// that parts of unlike bytes (numbers, text) each get codes of their own.
std::string Deflate(std::string_view data, std::span<const std::size_t> blockEnds = {});

// Any valid raw deflate stream, read to its final block; nullopt for a stream that is
// damaged, cut short, followed by more bytes, or that would inflate beyond maxOut bytes.
std::optional<std::string> Inflate(std::string_view data, std::size_t maxOut);

}  // namespace horodisk
