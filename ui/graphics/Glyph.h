#pragma once

#include "util/KelmarImage.h"

#include <cstdint>
#include <string>
#include <vector>

// A named picture of the interface in one or more pixel sizes: one image per
// size file, in the order the files were added.
//
// A size file whose header tells its width is decoded only when that size is
// first asked for: a skin holds every picture for every screen resolution,
// and most sizes are never shown at the one the program runs at, yet would
// hold their pixels for the whole run. A decoded size stays decoded.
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
    // How many of the sizes hold their pixels so far.
    size_t GetDecodedCount() const;
    void ClearImages() { m_images.clear(); }
    // Lets go of the decoded sizes that no picture on the screen holds any
    // more and that can be read again from their files; a later request
    // decodes them anew. Returns how many were let go.
    size_t ReleaseUnused();
    // Carried with copies of the glyph; nothing reads it.
    bool GetFlag() const { return m_flag; }

private:
    struct CSize
    {
        std::string path;
        // The header's width until decoded, then the image's own.
        int64_t width = 0;
        bool decoded = false;
        // Whether the width was known before decoding, so that letting the
        // pixels go keeps the choice of the nearest size the same.
        bool lazy = false;
        CKelmarImage image;
    };
    // The index of the size nearest to the wish, or -1.
    int32_t FindNearest(int32_t wanted) const;
    // Decoding happens on a const lookup: the skin is read by the interface
    // thread only.
    mutable std::vector<CSize> m_images;
    bool m_flag = false;
    std::string m_name;
};
