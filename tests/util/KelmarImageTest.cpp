#include "util/KelmarImage.h"

#include <gtest/gtest.h>

TEST(KelmarImage, DefaultIsEmptyAndAllocatesNothing)
{
    CKelmarImage image;
    EXPECT_EQ(0, image.GetWidth());
    EXPECT_EQ(0, image.GetHeight());
    EXPECT_TRUE(image.IsEmpty());
    EXPECT_EQ(0u, image.GetPixelCount());
    EXPECT_EQ(CKelmarImage::kTransparentBlack, image.GetPixel(0, 0));
    image.SetPixel(0, 0, 0xFFFFFFFFu);
    EXPECT_EQ(CKelmarImage(), image);
}

TEST(KelmarImage, NewPixelsOpaqueBlackAndSidesClamped)
{
    struct Case
    {
        uint32_t width, height;
        uint16_t expectWidth, expectHeight;
    } cases[] = {
        {3, 2, 3, 2}, {5120, 1, 5120, 1}, {6000, 1, 5120, 1}, {1, 0xFFFFFFFFu, 1, 5120}, {7, 0, 7, 0}};
    for (const Case& c : cases)
    {
        CKelmarImage image(c.width, c.height);
        EXPECT_EQ(c.expectWidth, image.GetWidth());
        EXPECT_EQ(c.expectHeight, image.GetHeight());
        EXPECT_EQ(static_cast<uint32_t>(c.expectWidth) * c.expectHeight, image.GetPixelCount());
        if (image.GetPixelCount())
        {
            EXPECT_EQ(CKelmarImage::kOpaqueBlack, image.GetPixel(0, 0));
            EXPECT_EQ(CKelmarImage::kOpaqueBlack, image.GetPixel(c.expectWidth - 1, c.expectHeight - 1));
        }
    }
}

TEST(KelmarImage, PixelAccessInsideAndOutside)
{
    CKelmarImage image(4, 3);
    image.SetPixel(3, 2, 0x112233FFu);
    image.SetPixel(0, 1, 0xAABBCCDDu);
    image.SetPixel(4, 0, 0x12345678u);
    image.SetPixel(0, 3, 0x12345678u);
    EXPECT_EQ(0x112233FFu, image.GetPixel(3, 2));
    EXPECT_EQ(0xAABBCCDDu, image.GetPixel(0, 1));
    EXPECT_EQ(CKelmarImage::kOpaqueBlack, image.GetPixel(1, 0));
    // Rows do not overlap: the pixel after the end of row 0 is row 1's first.
    EXPECT_EQ(CKelmarImage::kOpaqueBlack, image.GetPixel(3, 0));
    EXPECT_EQ(CKelmarImage::kTransparentBlack, image.GetPixel(4, 0));
    EXPECT_EQ(CKelmarImage::kTransparentBlack, image.GetPixel(0, 3));
}

TEST(KelmarImage, CopiesAreIndependent)
{
    CKelmarImage original(2, 2);
    original.SetPixel(1, 1, 0x80FF0000u);
    CKelmarImage copy(original);
    EXPECT_EQ(original, copy);
    copy.SetPixel(1, 1, 0xFF00FF00u);
    EXPECT_NE(original, copy);
    EXPECT_EQ(0x80FF0000u, original.GetPixel(1, 1));

    CKelmarImage assigned(5, 5);
    assigned = original;
    EXPECT_EQ(2, assigned.GetWidth());
    EXPECT_EQ(original, assigned);
    assigned.SetPixel(0, 0, 1);
    EXPECT_EQ(CKelmarImage::kOpaqueBlack, original.GetPixel(0, 0));

    EXPECT_NE(CKelmarImage(2, 3), CKelmarImage(3, 2));
}
