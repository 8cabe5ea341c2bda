#pragma once

#include "util/ApplicationKind.h"
#include "util/KelmarImage.h"
#include "util/Rect.h"

#include <string>

// Skin pictures as the main screen's areas load them: at size 32, enlarged
// for XGA+ by the screen's factor, or resampled to a fixed size.
namespace SkinPictures
{
// The XGA+ screens show the XGA pictures enlarged by this factor (each side
// truncated); it is 1.1125, not the 1.125 of the two screen sizes.
constexpr double kXgaPlusFactor = 1.1125;

// Application kinds with layouts of their own on the main screen.
const ApplicationKind kKindPindle = 4;
const ApplicationKind kKindDaskin = 5;

// A rectangle by its top-left corner and size (CRect's four-number
// constructor takes two corners).
CRect Box(int32_t x, int32_t y, int32_t width, int32_t height);
// The named picture of the current skin; empty when the skin lacks it.
CKelmarImage Load(const std::string& name);
// The picture resampled smoothly to the size.
CKelmarImage ScaledTo(const CKelmarImage& source, int width, int height);
// Each side multiplied by the factor and truncated, resampled smoothly.
CKelmarImage ScaledBy(const CKelmarImage& source, double factor);
// Load, enlarged by the XGA+ factor when enlarge is set.
CKelmarImage LoadEnlarged(const std::string& name, bool enlarge);
// The running application's kind; a program that never said which it is
// (tests, tools) counts as this program.
ApplicationKind ScreenKind();
// The named XGA picture as XGA+ shows it.
CKelmarImage LoadXgaPlus(const std::string& name);
} // namespace SkinPictures
