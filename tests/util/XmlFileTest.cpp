#include "util/XmlFile.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <string>

TEST(XmlFile, ReadsUtf8AndConvertsLatin1Text)
{
    CTempFolder folder;
    folder.Write("utf8.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\" ?><a label=\"Caf\xC3\xA9\">x</a>");
    folder.Write("latin1.xml", "<?xml version=\"1.0\" ?><a label=\"Caf\xE9\">Caf\xE9 &amp; Bar</a>");
    TiXmlDocument document;
    ASSERT_TRUE(ReadXmlFile(folder.Path() / "utf8.xml", document));
    EXPECT_STREQ("Caf\xC3\xA9", document.RootElement()->Attribute("label"));
    ASSERT_TRUE(ReadXmlFile(folder.Path() / "latin1.xml", document));
    EXPECT_STREQ("Caf\xC3\xA9", document.RootElement()->Attribute("label"));
    EXPECT_STREQ("Caf\xC3\xA9 & Bar", document.RootElement()->GetText());
}

TEST(XmlFile, AFileEndingInsideACharacterIsRefusedWithoutReadingPastIt)
{
    CTempFolder folder;
    folder.Write("cut.xml", std::string("<?xml version=\"1.0\" ?><a>") + "\xED");
    folder.Write("cutname.xml", std::string("<?xml version=\"1.0\" ?><\xED"));
    TiXmlDocument document;
    std::string error;
    EXPECT_FALSE(ReadXmlFile(folder.Path() / "cut.xml", document, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(ReadXmlFile(folder.Path() / "cutname.xml", document, &error));
    EXPECT_EQ(nullptr, document.RootElement());
}

TEST(XmlFile, FailuresSayWhy)
{
    CTempFolder folder;
    folder.Write("empty.xml", "");
    folder.Write("broken.xml", "<a><b></a>");
    folder.Write("comment.xml", "<!-- nothing -->");
    for (const char* name : {"missing.xml", "empty.xml", "broken.xml", "comment.xml"})
    {
        TiXmlDocument document;
        std::string error;
        EXPECT_FALSE(ReadXmlFile(folder.Path() / name, document, &error)) << name;
        EXPECT_FALSE(error.empty()) << name;
        EXPECT_EQ(nullptr, document.RootElement()) << name;
    }
}

TEST(XmlFile, ParseXmlTextTakesBytesWithZerosInside)
{
    TiXmlDocument document;
    // The text ends at the first zero byte, as it does for a file.
    EXPECT_TRUE(ParseXmlText(std::string("<a/>\0<b>", 8), document));
    EXPECT_STREQ("a", document.RootElement()->Value());
}
