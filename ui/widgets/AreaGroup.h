#pragma once

#include "ui/graphics/Area.h"
#include "util/KelmarImage.h"

#include <cstdint>
#include <string>

// A framed group box with its caption set into the top border. Views place
// controls inside it and may react to a click on it (a press and a release
// over it). 200 x 300 by default, font size 11.
class CAreaGroup : public CArea
{
public:
    typedef void (*Callback)(void* context, CAreaGroup* group);

    explicit CAreaGroup(CArea* parent);
    CAreaGroup(CArea* parent, int32_t width, int32_t height);

    // A translated caption is always in capitals; an untranslated one is
    // taken as it is.
    void SetCaption(const std::string& text, bool translate = false);
    const std::string& GetCaption() const { return m_caption; }
    void SetCaptionVisible(bool visible);
    void SetClickCallback(void* context, Callback function);
    // The rectangle the caption box covers; empty without a caption.
    CRect GetCaptionBox() const;

    // Both colours rebuild the frames.
    void SetForegroundColour(const CRgba& colour) override;
    void SetBackgroundColour(const CRgba& colour) override;
    void Layout() override;
    void Draw() override;
    void OnMouseDown(const CPoint& point, int button, bool& consumed) override;
    void OnMouseUp(const CPoint& point, bool& consumed) override;
    // (6, 14, width - 12, height - 19): inside the frame, below the caption.
    CRect GetContentRect() const override;

private:
    void Initialise();

    std::string m_caption;
    bool m_captionVisible = true;
    CKelmarImage m_skinnedFrame;
    CKelmarImage m_plainFrame;
    // 1 the skinned frame; nothing changes it, 0 would draw the plain one.
    int32_t m_frameStyle = 1;
    void* m_context = nullptr;
    Callback m_function = nullptr;
    bool m_pressed = false;
};
