#pragma once

#include "util/KelmarImage.h"

#include <string>
#include <vector>

// A named picture of the interface in one or more pixel sizes: one image per
// size file, in the order the files were added.
class CGlyph
{
public:
    CGlyph() = default;
    virtual ~CGlyph() = default;
    CGlyph(const CGlyph&) = default;
    CGlyph& operator=(const CGlyph&) = default;

    void SetName(const std::string& name) { m_name = name; }
    std::string GetName() const { return m_name; }

    // Appends the file's picture, or an empty image when it does not load.
    virtual void AddImageFile(const std::string& path);
    // Copies the stored image whose width is nearest to the wish (the
    // earlier one on a tie) into the output; a wish of 5000 or more may
    // leave the output untouched.
    void GetNearest(CKelmarImage& output, int32_t wanted) const;
    size_t GetImageCount() const { return m_images.size(); }
    void ClearImages() { m_images.clear(); }
    // Carried with copies of the glyph; nothing reads it.
    bool GetFlag() const { return m_flag; }

private:
    std::vector<CKelmarImage> m_images;
    bool m_flag = false;
    std::string m_name;
};
