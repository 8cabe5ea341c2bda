#pragma once

#include <cstddef>
#include <string>

// How deeply the XML reader would nest elements when it parses the text,
// found without parsing it. The reader descends one call per element level,
// so text from outside the program (a download) is measured first and
// refused when it is deeper than the caller allows; a parse can then never
// exhaust the stack.
//
// The count follows the reader's own way of telling apart element tags,
// end tags, comments, CDATA sections, declarations, other markup and quoted
// attribute values, and never counts less than the reader would descend.
// The scan stops as soon as the depth exceeds stopAbove and then answers
// stopAbove + 1.
size_t MeasureXmlNesting(const std::string& text, size_t stopAbove);
