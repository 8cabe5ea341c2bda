/*
 * Implements ScanText by walking the format and the text side by side. Blanks skip white space,
 * literals must match, and each conversion calls one reader that moves the text pointer only on
 * success. ReadInteger handles the sign, base and digits for %d, %i and %u, and the callers then
 * bound or wrap the magnitude; %f goes to strtod. The outOfRange flag is cleared on entry and
 * collects the result of every conversion.
 */
#include "util/TextScan.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace
{
const char* SkipSpace(const char* text)
{
    while (*text != '\0' && std::isspace(static_cast<unsigned char>(*text)))
    {
        ++text;
    }
    return text;
}

int DigitValue(char c)
{
    if (c >= '0' && c <= '9')
    {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f')
    {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F')
    {
        return c - 'A' + 10;
    }
    // The value lies above any base, so the digit loop stops at a non-digit.
    return 99;
}

// Reads an integer with optional sign. base 0 chooses from the prefix.
// Returns false when no digit was read.
bool ReadInteger(const char*& text, int base, bool& negative, uint64_t& magnitude, bool& overflow)
{
    const char* p = SkipSpace(text);
    negative = false;
    if (*p == '+' || *p == '-')
    {
        negative = (*p == '-');
        ++p;
    }
    // For example, "0x1F" reads as hex 31, while a "0x" with no hex digit after it reads only the
    // 0, as octal, and stops at the x.
    if (base == 0)
    {
        if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && DigitValue(p[2]) < 16)
        {
            base = 16;
            p += 2;
        }
        else if (p[0] == '0')
        {
            base = 8;
        }
        else
        {
            base = 10;
        }
    }
    magnitude = 0;
    overflow = false;
    const char* start = p;
    while (DigitValue(*p) < base)
    {
        // The base-16 bound is used for every base, so magnitude * base + digit cannot wrap. Once
        // overflow is set, the remaining digits are still consumed but not added.
        if (magnitude > (UINT64_MAX - 15) / 16)
        {
            overflow = true;
        }
        else
        {
            magnitude = magnitude * static_cast<uint64_t>(base) + static_cast<uint64_t>(DigitValue(*p));
        }
        ++p;
    }
    // A sign with no digit after it fails without moving text.
    if (p == start)
    {
        return false;
    }
    text = p;
    return true;
}

bool ConvertSigned(const char*& text, int base, double& value, bool& outOfRange)
{
    bool negative = false;
    bool overflow = false;
    uint64_t magnitude = 0;
    if (!ReadInteger(text, base, negative, magnitude, overflow))
    {
        return false;
    }
    if (negative)
    {
        // The negative bound is one larger, so "-2147483648" stays in range and reads as INT_MIN.
        outOfRange = overflow || magnitude > static_cast<uint64_t>(INT_MAX) + 1;
        value = outOfRange ? INT_MIN : -static_cast<double>(magnitude);
    }
    else
    {
        outOfRange = overflow || magnitude > static_cast<uint64_t>(INT_MAX);
        value = outOfRange ? INT_MAX : static_cast<double>(magnitude);
    }
    return true;
}

bool ConvertUnsigned(const char*& text, double& value, bool& outOfRange)
{
    bool negative = false;
    bool overflow = false;
    uint64_t magnitude = 0;
    if (!ReadInteger(text, 10, negative, magnitude, overflow))
    {
        return false;
    }
    // Values that are too large wrap modulo 2^32 through the cast, and a negative one is negated
    // in 32 bits: "-5" gives 4294967291 with outOfRange set.
    outOfRange = overflow || magnitude > UINT32_MAX || (negative && magnitude != 0);
    uint32_t result = overflow ? UINT32_MAX : static_cast<uint32_t>(magnitude);
    if (negative)
    {
        result = 0u - result;
    }
    value = result;
    return true;
}

bool ConvertFloat(const char*& text, double& value)
{
    const char* p = SkipSpace(text);
    char* end = nullptr;
    const double result = std::strtod(p, &end);
    if (end == p)
    {
        return false;
    }
    value = result;
    text = end;
    return true;
}
} // namespace

int ScanText(const char* text, const char* format, double* values, int maxValues)
{
    bool outOfRange = false;
    return ScanText(text, format, values, maxValues, outOfRange);
}

int ScanText(const char* text, const char* format, double* values, int maxValues, bool& outOfRange)
{
    outOfRange = false;
    if (text == nullptr || format == nullptr)
    {
        return 0;
    }
    int count = 0;
    const char* t = text;
    for (const char* f = format; *f != '\0'; ++f)
    {
        // "%%" falls to the literal branch, which steps over the first % and matches a single % in
        // the text.
        if (*f == '%' && f[1] != '\0' && f[1] != '%')
        {
            ++f;
            // A full values array ends the scan before reading, so maxValues bounds the writes.
            if (count >= maxValues)
            {
                return count;
            }
            double value = 0.0;
            bool ok = false;
            bool beyond = false;
            switch (*f)
            {
            case 'd':
                ok = ConvertSigned(t, 10, value, beyond);
                break;
            case 'i':
                ok = ConvertSigned(t, 0, value, beyond);
                break;
            case 'u':
                ok = ConvertUnsigned(t, value, beyond);
                break;
            case 'f':
                ok = ConvertFloat(t, value);
                break;
            default:
                break;
            }
            // An unknown conversion letter also fails here.
            if (!ok)
            {
                return count;
            }
            outOfRange = outOfRange || beyond;
            values[count++] = value;
        }
        else if (std::isspace(static_cast<unsigned char>(*f)))
        {
            t = SkipSpace(t);
        }
        else
        {
            if (*f == '%')
            {
                ++f;
            }
            if (*t != *f)
            {
                return count;
            }
            ++t;
        }
    }
    return count;
}
