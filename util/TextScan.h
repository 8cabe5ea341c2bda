#pragma once

// A bounded stand-in for sscanf over the few conversions the value readers
// use: "%d" (signed decimal), "%i" (signed, base from the prefix: 0x hex,
// leading 0 octal), "%u" (unsigned decimal, kept modulo 2^32) and "%f"
// (floating point). Literal characters must match; a blank in the format
// matches any run of white space, and each conversion skips leading white
// space, as sscanf does. Unlike sscanf, numbers out of range saturate
// (%d, %i) or wrap (%u) instead of being undefined.
//
// Returns the number of conversions stored in values, in format order;
// stops at the first mismatch or failed conversion.
int ScanText(const char* text, const char* format, double* values, int maxValues);

// The same; outOfRange tells whether any number stored did not fit its
// conversion (saturated, wrapped, or a negative number for "%u"), for
// readers that refuse such input rather than take the bound.
int ScanText(const char* text, const char* format, double* values, int maxValues, bool& outOfRange);
