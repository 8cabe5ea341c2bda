/*
 * Checks the macro, a command addressed by class, command and a path of index levels, carrying two
 * values. Also checks the macro list, which batches macros with an optional undo part. A default
 * macro is unknown everywhere with every index at -1; ExpectDefault checks this, and list reads
 * out of range return the same. Invert swaps the do and undo parts and keeps their order, so two
 * inverts restore the list.
 */
#include "engine/core/Macro.h"
#include "engine/core/MacroList.h"

#include <gtest/gtest.h>

namespace
{
// Builds a macro with one index and an unsigned value.
CMacro MakeMacro(TCmdClass classId, TCmdCommand command, int32_t index0, uint32_t value)
{
    CMacro macro(classId, command);
    macro.SetIndex0(index0);
    macro.SetValue(CValue(value));
    return macro;
}

void ExpectDefault(const CMacro& macro)
{
    EXPECT_EQ(TCmdClass::Unknown, macro.GetClassId());
    EXPECT_EQ(TCmdCommand::Unknown, macro.GetCommand());
    // Every one of the kLevels indexes starts at -1.
    for (int level = 0; level < CMacro::kLevels; ++level)
    {
        EXPECT_EQ(-1, macro.GetIndex(level)) << "level " << level;
    }
    EXPECT_EQ(vtUnknown, macro.GetValue().GetType());
    EXPECT_EQ(vtUnknown, macro.GetSecondValue().GetType());
}
} // namespace

TEST(Macro, DefaultIsUnknownEverywhere)
{
    ExpectDefault(CMacro());
}

TEST(Macro, SingleArgumentConstructorsFillOnlyTheirField)
{
    const CMacro byClass(TCmdClass::CueList);
    EXPECT_EQ(TCmdClass::CueList, byClass.GetClassId());
    EXPECT_EQ(TCmdCommand::Unknown, byClass.GetCommand());

    const CMacro byCommand(TCmdCommand::GetLabel);
    EXPECT_EQ(TCmdClass::Unknown, byCommand.GetClassId());
    EXPECT_EQ(TCmdCommand::GetLabel, byCommand.GetCommand());
}

TEST(Macro, SetIndexIgnoresLevelsOutsideThePath)
{
    struct Case
    {
        int level;
        bool changes;
    } cases[] = {{-1, false}, {0, true}, {3, true}, {6, true}, {7, false}, {100, false}};
    for (const Case& c : cases)
    {
        CMacro macro;
        macro.SetIndex(c.level, 42);
        // Counting every level that holds 42 catches a write to the wrong level as well as a
        // missing write.
        int changed = 0;
        for (int level = 0; level < CMacro::kLevels; ++level)
        {
            if (macro.GetIndex(level) == 42)
            {
                ++changed;
                EXPECT_EQ(c.level, level);
            }
        }
        EXPECT_EQ(c.changes ? 1 : 0, changed) << "level " << c.level;
    }
    CMacro macro;
    macro.SetIndex6(9);
    EXPECT_EQ(9, macro.GetIndex6());
}

TEST(Macro, ArgumentAndValueAreOneField)
{
    CMacro macro;
    // SetArgument and SetValue write the same field, and GetArgument and GetValue read it.
    macro.SetArgument(CValue(0.5f));
    EXPECT_EQ(CValue(0.5f), macro.GetValue());
    macro.SetValue(CValue(std::string("Front")));
    EXPECT_EQ(CValue(std::string("Front")), macro.GetArgument());
}

TEST(Macro, ClearValuesKeepsAddressing)
{
    CMacro macro = MakeMacro(TCmdClass::Cue, TCmdCommand::SetFadeIn, 3, 7);
    macro.SetIndex1(2);
    macro.SetSecondValue(CValue(true));
    // Both values become unknown, while the class, the command and every index stay.
    macro.ClearValues();
    EXPECT_EQ(vtUnknown, macro.GetValue().GetType());
    EXPECT_EQ(vtUnknown, macro.GetSecondValue().GetType());
    EXPECT_EQ(TCmdClass::Cue, macro.GetClassId());
    EXPECT_EQ(TCmdCommand::SetFadeIn, macro.GetCommand());
    EXPECT_EQ(3, macro.GetIndex0());
    EXPECT_EQ(2, macro.GetIndex1());
}

TEST(Macro, CopyEqualsSourceFieldByField)
{
    CMacro source = MakeMacro(TCmdClass::PlaybackFader, TCmdCommand::SetLevel, 12, 1);
    source.SetSecondValue(CValue(std::string("second")));
    const CMacro copy(source);
    EXPECT_EQ(source, copy);
    CMacro assigned;
    assigned = source;
    EXPECT_EQ(source, assigned);
    // The copy does not follow later changes to the source.
    source.SetIndex0(13);
    EXPECT_NE(source, copy);
}

TEST(MacroList, NewBatchIsEmptyAndNotUndoable)
{
    const CMacroList list;
    EXPECT_EQ(0u, list.GetCount());
    EXPECT_FALSE(list.IsUndoable());
    // Reading an empty list returns a default macro.
    ExpectDefault(list.GetMacro(0));
}

TEST(MacroList, OutOfRangeIndexGivesDefaultMacro)
{
    CMacroList list;
    list.Add(MakeMacro(TCmdClass::Group, TCmdCommand::SetLabel, 0, 1));
    ExpectDefault(list.GetMacro(1));
    // -1 cast to unsigned is the largest index, and it also returns a default macro.
    ExpectDefault(list.GetMacro(static_cast<unsigned int>(-1)));
}

TEST(MacroList, InvertSwapsPartsKeepingTheirOrder)
{
    const CMacro a = MakeMacro(TCmdClass::Group, TCmdCommand::SetLabel, 0, 1);
    const CMacro b = MakeMacro(TCmdClass::Group, TCmdCommand::SetLabel, 1, 2);
    const CMacro c = MakeMacro(TCmdClass::Group, TCmdCommand::SetLabel, 0, 3);
    const CMacro d = MakeMacro(TCmdClass::Group, TCmdCommand::SetLabel, 1, 4);
    CMacroList list;
    list.Add(a);
    list.Add(b);
    // Undo macros are neither counted nor returned by GetMacro, but they make the list undoable.
    list.AddUndo(c);
    list.AddUndo(d);
    const CMacroList original = list;

    EXPECT_EQ(2u, list.GetCount());
    EXPECT_EQ(a, list.GetMacro(0));
    EXPECT_EQ(b, list.GetMacro(1));
    EXPECT_TRUE(list.IsUndoable());

    // c and d become the visible macros in the order they were added, while a and b become the
    // undo part, so the list stays undoable.
    list.Invert();
    EXPECT_EQ(2u, list.GetCount());
    EXPECT_EQ(c, list.GetMacro(0));
    EXPECT_EQ(d, list.GetMacro(1));
    EXPECT_TRUE(list.IsUndoable());

    list.Invert();
    EXPECT_EQ(original, list);
}

TEST(MacroList, UndoOnlyBatchBecomesPlainAfterInvert)
{
    CMacroList list;
    list.AddUndo(MakeMacro(TCmdClass::Cue, TCmdCommand::SetWait, 0, 5));
    EXPECT_EQ(0u, list.GetCount());
    EXPECT_TRUE(list.IsUndoable());
    // The single undo macro becomes visible and the undo part is left empty, so the list is no
    // longer undoable.
    list.Invert();
    EXPECT_EQ(1u, list.GetCount());
    EXPECT_FALSE(list.IsUndoable());
}

TEST(MacroList, InvertingACopyLeavesTheSource)
{
    CMacroList source;
    source.Add(MakeMacro(TCmdClass::Cue, TCmdCommand::SetWait, 0, 5));
    source.AddUndo(MakeMacro(TCmdClass::Cue, TCmdCommand::SetWait, 0, 6));
    // The copy gets its own parts, so inverting it leaves the source's visible value at 5.
    CMacroList copy(source);
    copy.Invert();
    EXPECT_EQ(CValue(5u), source.GetMacro(0).GetValue());
    EXPECT_EQ(CValue(6u), copy.GetMacro(0).GetValue());
}
