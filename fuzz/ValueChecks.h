#pragma once

#include "FuzzCheck.h"

#include "engine/core/Value.h"

#include <tinyxml.h>

#include <string>

// Equal values; a number that is not a number equals itself here, as it
// prints the same.
inline bool Same(const CValue& a, const CValue& b)
{
    if (a == b)
    {
        return true;
    }
    const std::string text = a.GetStorageText();
    return a.GetType() == b.GetType() && text == b.GetStorageText() && text.find("nan") != std::string::npos;
}

inline std::string Describe(const CValue& value)
{
    return CValue::GetTypeName(value.GetType()) + " " + Quoted(value.GetStorageText());
}

// The document as the program writes it to a file.
inline std::string PrintDocument(const TiXmlDocument& document)
{
    TiXmlPrinter printer;
    document.Accept(&printer);
    return printer.Str();
}
