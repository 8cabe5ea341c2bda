/*
 * Thin helpers over the skin manager and image resampling used by the main screen's areas. Load
 * fetches a skin picture at size 32; ScaledBy multiplies each side by a factor and truncates it
 * before resampling. LoadEnlarged and LoadXgaPlus chain the two, so a 100 x 40 picture becomes 111
 * x 44 (111.25 and 44.5, truncated). ScreenKind replaces an unknown program kind with Tavrik.
 */
#include "ui/widgets/SkinPictures.h"

#include "ui/graphics/SkinManager.h"

namespace SkinPictures
{
CRect Box(int32_t x, int32_t y, int32_t width, int32_t height)
{
    CRect rect;
    rect.Set(x, y, width, height);
    return rect;
}

CKelmarImage Load(const std::string& name)
{
    CKelmarImage image;
    GetSkinManager().GetImage(image, name, 32);
    return image;
}

CKelmarImage ScaledTo(const CKelmarImage& source, int width, int height)
{
    CKelmarImage target;
    target.Resize(static_cast<uint32_t>(width), static_cast<uint32_t>(height), true);
    target.ScaleFrom(source, true);
    return target;
}

CKelmarImage ScaledBy(const CKelmarImage& source, double factor)
{
    return ScaledTo(source, static_cast<int>(source.GetWidth() * factor),
                    static_cast<int>(source.GetHeight() * factor));
}

CKelmarImage LoadEnlarged(const std::string& name, bool enlarge)
{
    const CKelmarImage image = Load(name);
    return enlarge ? ScaledBy(image, kXgaPlusFactor) : image;
}

CKelmarImage LoadXgaPlus(const std::string& name)
{
    return ScaledBy(Load(name), kXgaPlusFactor);
}

ApplicationKind ScreenKind()
{
    const ApplicationKind kind = GetProgramKind();
    return kind == kApplicationUnknown ? kApplicationTavrik : kind;
}
} // namespace SkinPictures
