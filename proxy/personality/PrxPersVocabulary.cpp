/*
 * Compares labels without regard to case; only ASCII a to z are folded, and other bytes stay as
 * they are.
 */
#include "proxy/personality/PrxPersVocabulary.h"

namespace
{
signed char Upper(char c)
{
    return static_cast<signed char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
}
} // namespace

namespace PrxPers
{
bool IsLabelLess(const std::string& a, const std::string& b)
{
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    {
        const signed char ca = Upper(a[i]);
        const signed char cb = Upper(b[i]);
        if (ca != cb)
        {
            // Bytes compare as signed chars, so bytes above 127 sort before ASCII. "abc" sorts
            // before "ABD" because C precedes D.
            return ca < cb;
        }
    }
    // When one label is a prefix of the other, the shorter one sorts first.
    return a.size() < b.size();
}

bool IsSameLabel(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
    {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i)
    {
        if (Upper(a[i]) != Upper(b[i]))
        {
            return false;
        }
    }
    return true;
}
} // namespace PrxPers
