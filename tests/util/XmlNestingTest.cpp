/*
 * Tests MeasureXmlNesting, which scans XML text without recursion and returns how deeply elements
 * nest, stopping once the count passes the given limit. Each case states the expected count. When
 * the text also parses, the test checks that the count is never below the real depth of the parsed
 * tree. DocumentDepth finds that real depth with an explicit stack, so even a very deep tree
 * cannot overflow the call stack.
 */
#include "util/XmlNesting.h"

#include "util/XmlFile.h"

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace
{
// How deep the parsed document really is, found without recursion.
size_t DocumentDepth(const TiXmlDocument& document)
{
    // Top-level elements start at depth 1, and each child is one deeper than its parent, so
    // "<a><b/></a>" gives 2. Only elements are counted, never text, comments or declarations.
    size_t deepest = 0;
    std::vector<std::pair<const TiXmlNode*, size_t>> pending;
    for (const TiXmlElement* top = document.FirstChildElement(); top; top = top->NextSiblingElement())
    {
        pending.push_back({top, 1});
    }
    while (!pending.empty())
    {
        // Copying the pair before pop_back keeps it valid while its children are pushed onto the
        // same vector.
        const std::pair<const TiXmlNode*, size_t> node = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, node.second);
        for (const TiXmlElement* child = node.first->FirstChildElement(); child;
             child = child->NextSiblingElement())
        {
            pending.push_back({child, node.second + 1});
        }
    }
    return deepest;
}

std::string Repeat(const std::string& text, size_t count)
{
    std::string all;
    for (size_t i = 0; i < count; ++i)
    {
        all += text;
    }
    return all;
}

struct NestingCase
{
    const char* what;
    std::string text;
    size_t depth;
};
} // namespace

TEST(XmlNesting, CountsWhatTheReaderWouldDescendAndNeverLess)
{
    const std::vector<NestingCase> cases = {
        {"empty", "", 0},
        {"one empty element", "<a/>", 1},
        {"nested", "<a><b><c/></b></a>", 3},
        {"siblings do not add up", "<a><b/><b/><b><c/></b></a>", 3},
        {"declaration first", "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?><a><b/></a>", 2},
        {"tags inside an attribute value", "<a b='<c><d><e>' f=\"<g><h>\"><i/></a>", 2},
        {"a '>' inside an attribute value", "<a b='>' ><c/></a>", 2},
        {"tags inside a comment", "<a><!-- <b><c><d> --><e/></a>", 2},
        {"tags inside CDATA", "<a><![CDATA[<b><c><d>]]></a>", 1},
        {"doctype up to its first '>'", "<!DOCTYPE a \"x>\"><a/>", 1},
        {"an unknown declaration attribute ends at its first '>'", "<?xml foo='><b><b><b/></b></b>' ?>", 3},
        {"a version value hides what it quotes", "<?xml version='><!--' ?><a><a><a/></a></a><b c='-->'/>", 3},
        {"a byte-order mark before the version is white space",
         "<?xml \xEF\xBB\xBFversion='><b><b><b>' ?><a/>", 1},
        {"a name cannot start with a digit", "<1><1><1>", 0},
        {"nor with a blank", "< a>< a>", 0},
        {"an end tag at the top is skipped", "</a><b/>", 1},
        {"the reader stops at a zero byte", std::string("<a>\0<b><c><d></d></c></b></a>", 30), 1},
        {"names may start with any byte from 127", "<\xC3\xA9t\xC3\xA9><\xC3\xA9/></\xC3\xA9t\xC3\xA9>", 2},
        {"a self-closing tag with quotes", "<a><b c=\"/>\"/><d/></a>", 2},
        {"processing instruction up to its first '>'", "<?pi <a><b> ?><c/>", 2},
        {"Latin-1 bytes", "<a n=\"\xE9\"><b>\xE9</b></a>", 2},
    };
    for (const NestingCase& testCase : cases)
    {
        // Every case uses a limit of 256, well above any expected depth here, so the counts are
        // exact rather than capped.
        EXPECT_EQ(testCase.depth, MeasureXmlNesting(testCase.text, 256)) << testCase.what;
        TiXmlDocument document;
        // Inputs that do not parse, such as "<1><1><1>", are checked only against their expected
        // count.
        if (ParseXmlText(testCase.text, document))
        {
            EXPECT_GE(MeasureXmlNesting(testCase.text, 256), DocumentDepth(document)) << testCase.what;
        }
    }
}

TEST(XmlNesting, StopsAsSoonAsTheLimitIsPassed)
{
    // A depth of exactly the limit is reported as is, while one level more comes back as limit +
    // 1, here 257, which is all a caller needs to refuse the text.
    EXPECT_EQ(256u, MeasureXmlNesting(Repeat("<a>", 256) + Repeat("</a>", 256), 256));
    EXPECT_EQ(257u, MeasureXmlNesting(Repeat("<a>", 257) + Repeat("</a>", 257), 256));
    // A megabyte of openings is measured without a stack to overflow.
    EXPECT_EQ(257u, MeasureXmlNesting(Repeat("<a>", 350000), 256));
    EXPECT_EQ(257u, MeasureXmlNesting(Repeat("<a b='x'>", 100000), 256));
    // Wide is not deep.
    EXPECT_EQ(2u, MeasureXmlNesting("<s>" + Repeat("<f label='x.xml' revision='1'/>", 50000) + "</s>", 256));
}
