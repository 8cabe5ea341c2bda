/*
 * Tests the XML file helpers against temporary files: ReadXmlFile and ParseXmlText turn bytes into
 * a TinyXML document, WriteXmlFile and PrintXmlText turn it back into UTF-8 text, and CopyXmlFile
 * copies a file as raw bytes. A failed read returns false, fills the optional error string and
 * leaves the document without a root element. A write goes through a sibling ".tmp" file that is
 * checked to read back before it replaces the target, and an optional callback runs just before
 * that replacement. The size limit, 64 MiB by default, can be lowered for a scope with
 * CScopedXmlLimit, and nesting deeper than kMaxXmlDepth is refused before the parser runs.
 */
#include "util/XmlFile.h"

#include "support/TempFolder.h"
#include "support/XmlFileTestSupport.h"
#include "util/Utf8.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>
#include <tinyxml.h>

#include <fstream>
#include <iterator>
#include <string>

TEST(XmlFile, ReadsUtf8AndConvertsLatin1Text)
{
    CTempFolder folder;
    folder.Write("utf8.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\" ?><a label=\"Caf\xC3\xA9\">x</a>");
    // This file has no encoding in its declaration, and the lone byte 0xE9 is not valid UTF-8, so
    // the reader must take it as Latin-1 and store it as the two bytes C3 A9.
    folder.Write("latin1.xml", "<?xml version=\"1.0\" ?><a label=\"Caf\xE9\">Caf\xE9 &amp; Bar</a>");
    TiXmlDocument document;
    ASSERT_TRUE(ReadXmlFile(folder.Path() / "utf8.xml", document));
    EXPECT_STREQ("Caf\xC3\xA9", document.RootElement()->Attribute("label"));
    // The same document object is read a second time, so the second file's content must replace
    // the first file's content.
    ASSERT_TRUE(ReadXmlFile(folder.Path() / "latin1.xml", document));
    EXPECT_STREQ("Caf\xC3\xA9", document.RootElement()->Attribute("label"));
    // The entity is decoded as well, so the text comes back as "Café & Bar" in UTF-8.
    EXPECT_STREQ("Caf\xC3\xA9 & Bar", document.RootElement()->GetText());
}

TEST(XmlFile, AFileEndingInsideACharacterIsRefusedWithoutReadingPastIt)
{
    CTempFolder folder;
    // 0xED starts a three-byte UTF-8 sequence, but the file ends right after it, so the reader
    // must fail instead of reading bytes past the end.
    folder.Write("cut.xml", std::string("<?xml version=\"1.0\" ?><a>") + "\xED");
    // The same cut byte sits inside a tag name, where it takes a different path through the
    // parser.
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
    // Each input fails in a different way: no file, zero bytes, mismatched end tag, and a comment
    // with no element at all.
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
    // Because the text stops at the zero, the unclosed <b> is never seen and the root is a.
    EXPECT_STREQ("a", document.RootElement()->Value());
}

TEST(XmlFile, WrittenTextIsValidUtf8DeclaresItAndReadsBackTheSame)
{
    CTempFolder folder;
    CScopedWhiteSpaceKept whiteSpace;
    TiXmlDocument document;
    TiXmlElement* root = new TiXmlElement("root");
    root->SetAttribute("label", HostileText(100000));
    root->LinkEndChild(new TiXmlText(HostileText(100000)));
    document.LinkEndChild(root);
    std::string error;
    ASSERT_TRUE(WriteXmlFile(folder.Path() / "out.xml", document, &error)) << error;

    const std::string written = folder.Read("out.xml");
    EXPECT_TRUE(IsValidUtf8(written));
    // A find result of 0 means the UTF-8 declaration, a newline and the root tag start the file.
    EXPECT_EQ(0u, written.find("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<root "));
    // After a successful write, the temporary file has been renamed away and no longer exists.
    EXPECT_FALSE(boost::filesystem::exists(folder.Path() / "out.xml.tmp"));

    TiXmlDocument read;
    ASSERT_TRUE(ReadXmlFile(folder.Path() / "out.xml", read, &error)) << error;
    // The Latin-1 bytes come back converted, everything else as it was.
    const std::string expected = ToValidUtf8(HostileText(100000));
    EXPECT_EQ(expected, read.RootElement()->Attribute("label"));
    EXPECT_EQ(expected, read.RootElement()->GetText());
    // And what was read is written again to the same text.
    EXPECT_EQ(written, PrintXmlText(read));
}

TEST(XmlFile, TheDeclarationIsAddedOrMendedToNameUtf8)
{
    struct Case
    {
        const char* in;
        const char* declaration;
    };
    // The four cases are: a declaration is added, an encoding is added, another encoding is
    // replaced while standalone is kept, and a UTF-8 declaration is left unchanged.
    const Case cases[] = {
        {"<a/>", "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>"},
        {"<?xml version=\"1.0\" ?><a/>", "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>"},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"no\" ?><a/>",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>"},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?><a/>",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>"},
    };
    for (const Case& c : cases)
    {
        TiXmlDocument document;
        ASSERT_TRUE(ParseXmlText(c.in, document)) << c.in;
        // PrintXmlText writes the declaration, a newline, the empty element as "<a />", and a
        // final newline.
        EXPECT_EQ(std::string(c.declaration) + "\n<a />\n", PrintXmlText(document)) << c.in;
    }
}

TEST(XmlFile, AWriteThatWouldNotReadBackLeavesTheOldFile)
{
    CTempFolder folder;
    const boost::filesystem::path path = folder.Write("kept.xml", "<old/>");
    TiXmlDocument document;
    TiXmlElement* root = new TiXmlElement("new");
    root->LinkEndChild(new TiXmlText(std::string(2000, 'x')));
    document.LinkEndChild(root);
    bool ranBeforeReplace = false;
    std::string error;
    {
        // The 2000-character text makes the written file larger than this 1000-byte limit, so the
        // read-back check fails after the temporary file has been written.
        CScopedXmlLimit limit(1000);
        EXPECT_FALSE(WriteXmlFile(path, document, &error, [&]() { ranBeforeReplace = true; }));
    }
    EXPECT_NE(std::string::npos, error.find("does not read back")) << error;
    // The callback does not run because the check failed, and the old file is not replaced.
    EXPECT_FALSE(ranBeforeReplace);
    EXPECT_EQ("<old/>", folder.Read("kept.xml"));
    EXPECT_FALSE(boost::filesystem::exists(folder.Path() / "kept.xml.tmp"));

    // A folder in the temporary file's place: nothing is written, and the
    // folder is none of the writer's business.
    boost::filesystem::create_directory(folder.Path() / "kept.xml.tmp");
    // The writer cannot create its temporary file where a folder already stands, so it fails
    // before touching the target.
    EXPECT_FALSE(WriteXmlFile(path, document, &error));
    EXPECT_NE(std::string::npos, error.find("cannot create")) << error;
    // The folder that blocked the write is still there afterwards.
    EXPECT_TRUE(boost::filesystem::is_directory(folder.Path() / "kept.xml.tmp"));
    EXPECT_EQ("<old/>", folder.Read("kept.xml"));
}

TEST(XmlFile, BeforeReplaceRunsBetweenTheCheckAndTheRename)
{
    CTempFolder folder;
    const boost::filesystem::path path = folder.Write("show.xml", "<old/>");
    TiXmlDocument document;
    document.LinkEndChild(new TiXmlElement("new"));
    std::string seen;
    bool temporaryThere = false;
    // The callback records the target and the temporary file at the moment it runs, which shows
    // where the writer calls it.
    ASSERT_TRUE(WriteXmlFile(path, document, nullptr,
                             [&]()
                             {
                                 seen = folder.Read("show.xml");
                                 temporaryThere = boost::filesystem::exists(folder.Path() / "show.xml.tmp");
                             }));
    // The target still holds the old content, and the checked temporary file exists, so the
    // callback runs after the check and before the rename.
    EXPECT_EQ("<old/>", seen);
    EXPECT_TRUE(temporaryThere);
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<new />\n", folder.Read("show.xml"));
}

TEST(XmlFile, TheSizeLimitIsSixtyFourMebibytesUnlessLowered)
{
    // 64 × 1024 × 1024 is 67,108,864 bytes.
    EXPECT_EQ(64u * 1024u * 1024u, GetMaxXmlFileBytes());
    CTempFolder folder;
    // The file is 2007 bytes: the 3-byte open tag, 2000 x's and the 4-byte close tag. That is well
    // under the default limit but over the 1000-byte limit used below.
    folder.Write("big.xml", "<a>" + std::string(2000, 'x') + "</a>");
    TiXmlDocument document;
    std::string error;
    EXPECT_TRUE(ReadXmlFile(folder.Path() / "big.xml", document, &error));
    {
        CScopedXmlLimit limit(1000);
        EXPECT_FALSE(ReadXmlFile(folder.Path() / "big.xml", document, &error));
        EXPECT_EQ("the file is too large", error);
    }
    // Once the scope ends, the limit returns to its default.
    EXPECT_EQ(kMaxXmlFileBytes, GetMaxXmlFileBytes());
}

TEST(XmlFile, CharacterReferencesThatUtf8CannotHoldAreMadeValid)
{
    TiXmlDocument document;
    // D800 and DFFF are surrogate code points, which UTF-8 cannot encode. The test only requires
    // that what is stored is valid UTF-8, whether it sits in an attribute or in text.
    ASSERT_TRUE(ParseXmlText("<a b=\"x&#xD800;y\"><c>&#xDFFF;</c>&#x41;&#xE9;</a>", document));
    const TiXmlElement* root = document.RootElement();
    EXPECT_TRUE(IsValidUtf8(root->Attribute("b")));
    EXPECT_EQ('x', root->Attribute("b")[0]);
    EXPECT_TRUE(IsValidUtf8(root->FirstChildElement("c")->GetText()));
    // The node after <c> is one text node holding both references: "A" and then é as C3 A9.
    EXPECT_STREQ("A\xC3\xA9", root->FirstChild()->NextSibling()->Value());
}

TEST(XmlFile, CopiesAreWholeByteForByteAndWorkAcrossDrives)
{
    CTempFolder folder;
    COtherDriveFolder other(folder.Path());
    // The Latin-1 byte and the CRLF must survive unchanged, because copying does no conversion at
    // all.
    const std::string bytes = std::string("<a>Caf\xE9</a>\r\n") + std::string(100000, 'x');
    const boost::filesystem::path source = folder.Write("source.xml", bytes);
    // Whatever the copy replaces stays until the copy is whole.
    const boost::filesystem::path near = folder.Write("near.xml", "old");
    std::string error;
    ASSERT_TRUE(CopyXmlFile(source, near, &error)) << error;
    EXPECT_EQ(bytes, folder.Read("near.xml"));
    EXPECT_FALSE(boost::filesystem::exists(folder.Path() / "near.xml.tmp"));
    // COtherDriveFolder gives an empty path when it has no other place to offer, and then the
    // cross-drive copy is skipped.
    if (!other.Path().empty())
    {
        ASSERT_TRUE(CopyXmlFile(source, other.Path() / "far.xml", &error)) << error;
        std::ifstream far((other.Path() / "far.xml").string(), std::ios::binary);
        EXPECT_EQ(bytes, std::string(std::istreambuf_iterator<char>(far), std::istreambuf_iterator<char>()));
    }
    // A copy from a missing source fails and leaves the destination as it was.
    EXPECT_FALSE(CopyXmlFile(folder.Path() / "missing.xml", near, &error));
    EXPECT_EQ("cannot open the file", error);
    EXPECT_EQ(bytes, folder.Read("near.xml"));
    {
        // Copying checks the same size limit, and the destination keeps its old bytes.
        CScopedXmlLimit limit(1000);
        EXPECT_FALSE(CopyXmlFile(source, near, &error));
    }
    EXPECT_EQ("the file is too large", error);
    EXPECT_EQ(bytes, folder.Read("near.xml"));
}

TEST(XmlFile, DocumentsNestedBeyondTheLimitAreRefusedBeforeParsing)
{
    // Each level's attribute value holds a '>', so a measure that ended a tag at the first '>'
    // would get the depth wrong.
    auto nested = [](size_t levels, const std::string& inner)
    {
        std::string text;
        for (size_t i = 0; i < levels; ++i)
        {
            text += "<a x='>'>";
        }
        text += inner;
        for (size_t i = 0; i < levels; ++i)
        {
            text += "</a>";
        }
        return text;
    };
    TiXmlDocument document;
    std::string error;
    // At the limit, with empty elements, comments, character data and
    // quoted markup that do not nest.
    EXPECT_TRUE(ParseXmlText(nested(kMaxXmlDepth, "<b/><!-- <c> --><![CDATA[<d>]]><e y=\"<f>\" />"), document,
                             &error))
        << error;
    // One level more is refused, and the error mentions nesting.
    EXPECT_FALSE(ParseXmlText(nested(kMaxXmlDepth + 1, ""), document, &error));
    EXPECT_NE(std::string::npos, error.find("nested")) << error;
    // Deep enough to run the parser out of stack, and never closed.
    CTempFolder folder;
    std::string deep;
    // 200,000 unclosed "<a>" make 600,000 bytes, well under the size limit, so only the depth
    // check can refuse this file.
    for (int i = 0; i < 200000; ++i)
    {
        deep += "<a>";
    }
    folder.Write("deep.xml", deep);
    EXPECT_FALSE(ReadXmlFile(folder.Path() / "deep.xml", document, &error));
    EXPECT_NE(std::string::npos, error.find("nested")) << error;
    EXPECT_EQ(nullptr, document.RootElement());
}
