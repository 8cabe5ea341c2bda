/*
 * Tests how cue, stream, change and target elements are read from and written to XML. The
 * round-trip tests read golden files and compare the printed result with the file text exactly, so
 * attribute order and layout are part of what is checked. Other tests feed absent, malformed or
 * unusual input. They check that earlier values are kept, that each refused text appears in the
 * captured log, and that odd text comes back byte for byte. CThreeTargets supplies an engine-free
 * list with three targets and one cue.
 */
#include "engine/cues/Cue.h"

#include "engine/core/Fx.h"
#include "support/CueTestSupport.h"
#include "support/CueValueCheck.h"

// The cue, stream and change elements of the show file.

namespace
{
// The three labelled targets and one appended cue give reading and writing a list to work in
// without any engine.
struct CThreeTargets
{
    CThreeTargets()
    {
        for (const char* label : {"Spot", "Wash", "Dimmer"})
        {
            list.AddTarget(label, true);
        }
        cue = list.InsertCue(-1, false, true);
    }
    CCueList list{nullptr, nullptr};
    CCue* cue = nullptr;
};

// Writes into a fresh "cue" element and prints it, the same form the goldens are compared in.
std::string Write(CCue* cue)
{
    TiXmlElement element("cue");
    cue->WriteXml(&element);
    return PrintXml(element);
}

// Returns true when any captured log line contains the part, so tests can check that each refused
// text is named.
bool Logged(const CCapturedLogger& log, const std::string& part)
{
    for (const std::string& line : log.Texts())
    {
        if (line.find(part) != std::string::npos)
        {
            return true;
        }
    }
    return false;
}
} // namespace

TEST(CueXml, TheCueElementRoundTrips)
{
    const std::string golden = ReadCueGolden("cue.xml");
    ASSERT_FALSE(golden.empty());
    CThreeTargets bench;
    TiXmlDocument document;
    bench.cue->ReadXml(ParseRoot(document, golden));

    EXPECT_EQ("Opening", bench.cue->GetLabel());
    EXPECT_EQ(ccondFollow, bench.cue->GetCondition());
    EXPECT_EQ(Secs(2.5), bench.cue->GetWait());
    EXPECT_EQ(Secs(61.5), bench.cue->GetFadeOut());
    // The Follow condition with a 2.5 s wait puts the position at -2.5 s after reading.
    EXPECT_EQ(Secs(-2.5), bench.cue->GetPosition());
    ASSERT_EQ(3u, bench.cue->GetCountStream());
    EXPECT_EQ(0u, bench.cue->GetStream(1)->GetCountChange());
    const CCueChange* position = bench.cue->GetStream(0)->FindChange(utPosition);
    ASSERT_NE(nullptr, position);
    EXPECT_FALSE(position->GetGlobalDelay());
    EXPECT_FALSE(position->GetGlobalFadeIn());
    EXPECT_TRUE(position->GetGlobalFadeOut());
    // The change keeps its own 4 s fade-in but takes the cue's 61.5 s fade-out, because only its
    // global fade-out flag is set.
    EXPECT_EQ(Secs(4), position->GetEffectiveFadeIn());
    EXPECT_EQ(Secs(61.5), position->GetEffectiveFadeOut());
    EXPECT_TRUE(bench.cue->GetStream(0)->FindChange(utShape)->GetArgument().GetShape() ==
                CFx(fxCircle, 0.5f, 0.25f, 0.1f));
    EXPECT_EQ(CValue("text"), bench.cue->GetStream(2)->FindChange(utCustom1)->GetArgument());
    // The changes across the three streams put six attributes into the list.
    EXPECT_EQ(6u, bench.list.GetCountAttribute());

    EXPECT_EQ(golden, Write(bench.cue));
}

TEST(CueXml, TheStreamAndChangeElementsRoundTrip)
{
    const std::string stream = ReadCueGolden("stream.xml");
    CThreeTargets bench;
    TiXmlDocument document;
    CCueStream* target = bench.cue->GetStream(0);
    target->ReadXml(ParseRoot(document, stream));
    ASSERT_EQ(3u, target->GetCountChange());
    TiXmlElement written("stream");
    target->WriteXml(&written);
    EXPECT_EQ(stream, PrintXml(written));

    const std::string change = ReadCueGolden("change.xml");
    // The change is created as utParked and takes its real attribute, Frost, from the element.
    CCueChange* frost = bench.cue->GetStream(1)->GetChange(utParked, true);
    TiXmlDocument changeDocument;
    frost->ReadXml(ParseRoot(changeDocument, change));
    EXPECT_EQ(utFrost, frost->GetAttribute());
    // An hour and 0.05 s check that long and sub-second times survive the time format.
    EXPECT_EQ(Secs(3600), frost->GetFadeOut());
    EXPECT_EQ(Secs(0.05), frost->GetFadeIn());
    TiXmlElement element("change");
    frost->WriteXml(&element);
    EXPECT_EQ(change, PrintXml(element));
}

TEST(CueXml, AbsentAttributesKeepWhatTheCueHad)
{
    CThreeTargets bench;
    bench.cue->SetDelay(Secs(7), true);
    TiXmlDocument document;
    // The element has no attributes, so the Halt condition and empty label stay the cue's own, and
    // so does the 7 s delay set before reading.
    bench.cue->ReadXml(ParseRoot(document, "<cue><stream /></cue>"));
    EXPECT_EQ(ccondHalt, bench.cue->GetCondition());
    EXPECT_EQ("", bench.cue->GetLabel());
    EXPECT_EQ(Secs(7), bench.cue->GetDelay());
    // No label is written back as no label.
    EXPECT_EQ("<cue condition=\"Halt\" wait=\"00-00-00-00\" delay=\"00-00-07-00\" fade_in=\"00-00-00-00\" "
              "fade_out=\"00-00-00-00\">\n    <stream />\n</cue>\n",
              Write(bench.cue));
}

TEST(CueXml, CommentsAndTextInsideACueAreNoStreams)
{
    CThreeTargets bench;
    TiXmlDocument document;
    bench.cue->ReadXml(
        ParseRoot(document, "<cue><!-- one --><stream><!-- none --></stream>text<other /></cue>"));
    // Every element is a stream, whatever its name; nothing else is.
    ASSERT_EQ(2u, bench.cue->GetCountStream());
    // The comment inside the stream element adds no change.
    EXPECT_EQ(0u, bench.cue->GetStream(0)->GetCountChange());
    EXPECT_EQ(0u, bench.cue->GetStream(1)->GetCountChange());
}

TEST(CueXml, MalformedTimesAndValuesKeepWhatWasThereWithALogLine)
{
    CCapturedLogger log;
    CThreeTargets bench;
    bench.cue->SetDelay(Secs(1), true);
    bench.cue->SetFadeOut(Secs(2), true);
    TiXmlDocument document;
    bench.cue->ReadXml(ParseRoot(document,
                                 "<cue condition=\"Sometimes\" wait=\"soon\" delay=\"00-99-00-00\" "
                                 "fade_in=\"-00-00-01-00\" fade_out=\"XX-00-00-00\">"
                                 "<stream><change attribute=\"Brightness\" delay=\"1.5\" fade_in=\"\" "
                                 "global_delay=\"false\" global_fade_in=\"yes\">"
                                 "<argument type=\"Float\">bright</argument>"
                                 "<argument type=\"Nonsense\">1</argument></change></stream></cue>"));
    // Each unreadable text leaves the earlier value: Halt, no wait, 1 s delay and 2 s fade-out.
    EXPECT_EQ(ccondHalt, bench.cue->GetCondition());
    EXPECT_EQ(Secs(0), bench.cue->GetWait());
    EXPECT_EQ(Secs(1), bench.cue->GetDelay());
    // A negative time in the file is a time; it stays as it is.
    EXPECT_EQ(Secs(-1), bench.cue->GetFadeIn());
    EXPECT_EQ(Secs(2), bench.cue->GetFadeOut());
    // A change whose attribute name is unknown is still read, as utParked. Its refused delay and
    // empty fade-in leave both at 1 s.
    const CCueChange* change = bench.cue->GetStream(0)->GetChangeAt(0);
    ASSERT_NE(nullptr, change);
    EXPECT_EQ(utParked, change->GetAttribute());
    EXPECT_EQ(Secs(1), change->GetDelay());
    EXPECT_EQ(Secs(1), change->GetFadeIn());
    // The "yes" in global_fade_in does not set the flag.
    EXPECT_FALSE(change->GetGlobalDelay());
    EXPECT_FALSE(change->GetGlobalFadeIn());
    // Neither argument is readable, so the change has no argument.
    EXPECT_EQ(CValue(), change->GetArgument());
    EXPECT_TRUE(Logged(log, "\"Sometimes\""));
    EXPECT_TRUE(Logged(log, "\"soon\""));
    EXPECT_TRUE(Logged(log, "\"00-99-00-00\""));
    EXPECT_TRUE(Logged(log, "\"XX-00-00-00\""));
    EXPECT_TRUE(Logged(log, "\"1.5\""));
    EXPECT_TRUE(Logged(log, "\"Brightness\""));
    EXPECT_TRUE(Logged(log, "unreadable value"));
    // A change that names no attribute drives nothing.
    bench.cue->Advance(0.025f);
    EXPECT_EQ(0u, bench.list.GetTarget(0)->GetCountStored());
}

TEST(CueXml, ANamedChangeNeverInheritsFromABrokenOne)
{
    CThreeTargets bench;
    CCueStream* stream = bench.cue->GetStream(0);
    TiXmlDocument document;
    // The first change names no attribute and sets a 5 s delay with global_delay off. The Dimmer
    // change after it must start from its own defaults.
    stream->ReadXml(ParseRoot(document, "<stream>"
                                        "<change global_delay=\"false\" delay=\"00-00-05-00\">"
                                        "<argument type=\"Float\">0.9</argument></change>"
                                        "<change attribute=\"Dimmer\" />"
                                        "</stream>"));
    ASSERT_EQ(2u, stream->GetCountChange());
    const CCueChange* dimmer = stream->FindChange(utDimmer);
    ASSERT_NE(nullptr, dimmer);
    // Global delay on, a 1 s delay and no argument: nothing from the broken change carries over.
    EXPECT_TRUE(dimmer->GetGlobalDelay());
    EXPECT_EQ(Secs(1), dimmer->GetDelay());
    EXPECT_EQ(CValue(), dimmer->GetArgument());
}

TEST(CueXml, HostileTextRoundTrips)
{
    // The text mixes multibyte UTF-8, XML markup characters and both kinds of quote, and 4000 more
    // digits make it long.
    std::string hostile = "Gr\xc3\xbc\xc3\x9f"
                          "e & <Licht> \"quoted\" 'single' \xe2\x98\x80 ;";
    for (int i = 0; i < 400; ++i)
    {
        hostile += "0123456789";
    }
    CThreeTargets bench;
    bench.cue->SetLabel(hostile);
    // Kind 53 is used as a raw UnitType, and its change's argument holds the same text as the
    // label.
    bench.cue->GetStream(2)->GetChange(static_cast<UnitType>(53), true)->SetArgument(CValue(hostile));
    CCueTarget* target = bench.list.GetTarget(1);
    target->SetLabel(hostile, true);

    TiXmlElement cue("cue");
    bench.cue->WriteXml(&cue);
    TiXmlElement element("target");
    target->WriteXml(&element);

    CThreeTargets again;
    TiXmlDocument document;
    // Reading the printed elements into a second bench must give back exactly the same bytes.
    again.cue->ReadXml(ParseRoot(document, PrintXml(cue)));
    EXPECT_EQ(hostile, again.cue->GetLabel());
    EXPECT_EQ(CValue(hostile), again.cue->GetStream(2)->FindChange(static_cast<UnitType>(53))->GetArgument());
    TiXmlDocument targetDocument;
    CCueTarget* copy = again.list.GetTarget(1);
    copy->ReadXml(ParseRoot(targetDocument, PrintXml(element)));
    EXPECT_EQ(hostile, copy->GetLabel());

    // Latin-1 bytes in a file are read as the characters they stand for.
    CThreeTargets latin;
    TiXmlDocument latinDocument;
    // The input bytes are single-byte Latin-1, and the expected label holds their two-byte UTF-8
    // forms. Writing that label and reading it again keeps it.
    latin.cue->ReadXml(ParseRoot(latinDocument, "<cue label=\"Caf\xe9 \xbd\" />"));
    EXPECT_EQ("Caf\xc3\xa9 \xc2\xbd", latin.cue->GetLabel());
    TiXmlDocument rewritten;
    CThreeTargets copyOfLatin;
    copyOfLatin.cue->ReadXml(ParseRoot(rewritten, Write(latin.cue)));
    EXPECT_EQ(latin.cue->GetLabel(), copyOfLatin.cue->GetLabel());
}

TEST(CueXml, ReadingAnnouncesNothingButTheStreamsItReplaces)
{
    CCueBench bench;
    bench.list->AddTarget("A", true);
    CCue* cue = bench.AddCue();
    // Clearing the flag and draining output means only what the read sends is counted.
    bench.list->SetModified(false);
    bench.Outgoing();
    TiXmlDocument document;
    cue->ReadXml(ParseRoot(document,
                           "<cue label=\"L\" condition=\"Wait\" wait=\"00-00-01-00\"><stream>"
                           "<change attribute=\"Dimmer\"><argument type=\"Float\">1</argument></change>"
                           "</stream></cue>"));
    // Only the stream the reading replaced announces that it is gone.
    std::vector<CMacro> notifications;
    // Only Notify macros are kept, and any other output is left out of the count.
    for (const CMacro& macro : bench.Outgoing())
    {
        if (macro.GetCommand() == TCmdCommand::Notify)
        {
            notifications.push_back(macro);
        }
    }
    ASSERT_EQ(1u, notifications.size());
    // The one notification comes from the CueStream class and carries NOTIFY_RELEASE.
    EXPECT_EQ(TCmdClass::CueStream, notifications[0].GetClassId());
    EXPECT_EQ(CValue(static_cast<uint32_t>(NOTIFY_RELEASE)), notifications[0].GetValue());
    EXPECT_EQ("L", cue->GetLabel());
}
