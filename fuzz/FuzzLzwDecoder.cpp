// The LZW byte decoder on any codes: the first byte picks the code width
// (1..16), the rest are the packed codes. Decoding stops within its output
// limit; what it decodes, encoded again at 16 bits, decodes back to itself.

#include "FuzzCheck.h"

#include "util/LzwCodec.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
    {
        return 0;
    }
    const uint32_t width = data[0] % 16 + 1;
    const std::vector<uint8_t> input(data + 1, data + size);
    const size_t limit = 1024 * 1024;
    CLzwCodec decoder;
    std::vector<uint8_t> decoded;
    decoder.Decode(input, decoded, width, limit);
    FUZZ_CHECK(decoded.size() <= limit, "decoded beyond the limit");
    FUZZ_CHECK(decoder.GetCount() <= CLzwCodec::kMaxCodes, "dictionary beyond 65536 codes");

    CLzwCodec encoder;
    std::vector<uint8_t> packed;
    if (!encoder.Encode(decoded, packed, 16))
    {
        // Only an input needing more codes than 16 bits name is refused.
        FUZZ_CHECK(decoded.size() > 65536 - 256, "a short input was refused");
        return 0;
    }
    CLzwCodec check;
    std::vector<uint8_t> back;
    FUZZ_CHECK(check.Decode(packed, back, 16, decoded.size() + 1), "encoded codes do not decode");
    FUZZ_CHECK(back == decoded, "round trip changed the bytes");
    return 0;
}
