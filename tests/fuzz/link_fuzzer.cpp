// libFuzzer target for the link reader: any input, read as a link's text and as the bytes a
// link carries (deflated and encoded here), is refused with a fault, or gives a sketch that
// passes a sketch file's checks and whose own link reads back to the same saved bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/base64url.h"
#include "engine/deflate.h"
#include "engine/link_codec.h"
#include "sketch/construction_file.h"
#include "sketch/sketch_checks.h"
#include "sketch/sketch_file.h"

namespace {

using namespace horodisk;

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "link_fuzzer: %s\n", what);
    std::abort();
}

std::string Saved(const LinkedSketch& s) {
    return WriteSketchText(s.tables) + WriteConstructionSection(s.construction, s.log);
}

void Check(std::string_view link) {
    const LinkRead read = DecodeLink(link);
    if (!read.sketch) {
        if (read.fault == LinkFault::None) Fail("refused without a fault");
        return;
    }
    if (read.fault != LinkFault::None) Fail("a sketch with a fault");
    const LinkedSketch& s = *read.sketch;
    if (!SketchFault(s.tables).empty()) Fail("tables a file could not hold");
    if (s.construction.Validate(s.tables) != ConstructionFault::None)
        Fail("a construction a file could not hold");
    const std::string again = EncodeLink(s.tables, s.construction, s.withLog ? &s.log : nullptr);
    const LinkRead back = DecodeLink(again);
    if (!back.sketch) Fail("the sketch's own link is refused");
    if (Saved(*back.sketch) != Saved(s)) Fail("the sketch's own link saves other bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Check(bytes);
    Check(std::string(kLinkPrefix) + Base64UrlEncode(Deflate(bytes)));
    return 0;
}
