/*
 * Lays out a number dialog: the caption, a number control, an optional dipswitch with its label,
 * and Ok and Cancel along the bottom right.
 */
#include "ui/dialogs/DialogFrame.h"

#include "ui/widgets/SkinPictures.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/Dipswitch.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/UpDownTriple.h"

#include <algorithm>

namespace DialogFrame
{
void LayoutNumber(CArea* dialog, CCaptionBar* caption, CUpDownTriple* control, CDipswitch* dipswitch,
                  CLabel* dipLabel, CAreaButton* ok, CAreaButton* cancel)
{
    const int32_t width = dialog->GetWidth();
    const int32_t height = dialog->GetHeight();
    // Button height is a fifth of the height less 16, so a 250-high dialog gives 46-pixel buttons
    // at y 204.
    const int32_t b = (height - 16) / 5;
    caption->SetHeight(height);
    cancel->SetRect(SkinPictures::Box(width - 100, height - b, 100, b));
    ok->SetRect(SkinPictures::Box(cancel->GetX() - 100 - 4, cancel->GetY(), 100, b));
    const int32_t controlY = height / 2 - control->GetHeight() / 2;
    // Without a dipswitch, the control is centred horizontally. With one, the control sits after
    // the caption and the dipswitch takes the remaining width.
    const int32_t controlX =
        dipswitch ? caption->GetX() + caption->GetWidth() + 4 : (width - control->GetWidth()) / 2;
    control->SetRect(SkinPictures::Box(controlX, controlY, control->GetWidth(), control->GetHeight()));
    if (dipswitch)
    {
        const int32_t dipX = control->GetX() + control->GetWidth() + 4;
        dipswitch->SetRect(SkinPictures::Box(dipX, height / 2 - dipswitch->GetHeight() / 2,
                                             std::max(0, width - dipX), dipswitch->GetHeight()));
        // The label sits directly above the dipswitch and is clamped to the top edge.
        dipLabel->SetRect(SkinPictures::Box(dipswitch->GetX(),
                                            std::max(0, dipswitch->GetY() - dipLabel->GetHeight()),
                                            dipswitch->GetWidth(), dipLabel->GetHeight()));
    }
}
} // namespace DialogFrame
