#pragma once

#include "support/TempFolder.h"
#include "support/UiHarness.h"

#include "ui/graphics/SkinManager.h"
#include "ui/widgets/AreaButton.h"
#include "util/KelmarImage.h"

#include <string>
#include <vector>

// What a button reports, in order, with the interface tick it came at.
struct CButtonRecorder
{
    static void Click(void* context, CAreaButton* button) { Note(context, button, "click"); }
    static void Released(void* context, CAreaButton* button) { Note(context, button, "release"); }
    static void Hold(void* context, CAreaButton* button) { Note(context, button, "hold"); }
    static void Pressed(void* context, CAreaButton* button, int mouseButton)
    {
        Note(context, button, "press " + std::to_string(mouseButton) + (button->IsOn() ? " on" : " off"));
    }
    static void Note(void* context, CAreaButton*, const std::string& what)
    {
        CButtonRecorder* recorder = static_cast<CButtonRecorder*>(context);
        recorder->events.push_back(what);
        if (what == "click")
        {
            recorder->clickTicks.push_back(recorder->tick);
        }
    }
    void Attach(CAreaButton* button, bool hold = true)
    {
        button->SetPressCallback(this, &CButtonRecorder::Pressed);
        button->SetReleaseCallback(this, &CButtonRecorder::Released);
        button->SetClickCallback(this, &CButtonRecorder::Click);
        if (hold)
        {
            button->SetHoldCallback(this, &CButtonRecorder::Hold);
        }
    }
    std::vector<std::string> events;
    std::vector<int> clickTicks;
    int tick = 0;
};

// A skin of the test's own for one test: the pictures given, written as
// "<name>-32.png", make a skin that is current until the test ends (any
// other picture still comes from the base skin).
class CTestSkin
{
public:
    explicit CTestSkin(const std::vector<std::pair<std::string, CKelmarImage>>& pictures)
    {
        for (const auto& picture : pictures)
        {
            picture.second.SavePng((m_folder.Path() / (picture.first + "-32.png")).string());
        }
        m_previous = GetSkinManager().GetSkin();
        GetSkinManager().LoadFolder(m_folder.Path());
        GetSkinManager().SetSkin(m_folder.Path().filename().string());
    }
    ~CTestSkin() { GetSkinManager().SetSkin(m_previous); }
    CTestSkin(const CTestSkin&) = delete;
    CTestSkin& operator=(const CTestSkin&) = delete;

private:
    CTempFolder m_folder;
    std::string m_previous;
};
