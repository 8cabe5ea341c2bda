#include "ui/graphics/Glyph.h"

#include "ui/graphics/ImageFiles.h"

#include <cstdlib>

void CGlyph::AddImageFile(const std::string& path)
{
    CSize size;
    size.path = path;
    uint32_t width = 0;
    uint32_t height = 0;
    if (ReadImageFileSize(path, width, height))
    {
        size.width = width;
        size.lazy = true;
    }
    else
    {
        // No size without decoding: decoded now, as the choice of the
        // nearest size needs every width.
        size.image.LoadFromFile(path);
        size.width = size.image.GetWidth();
        size.decoded = true;
    }
    m_images.push_back(std::move(size));
}

int32_t CGlyph::FindNearest(int32_t wanted) const
{
    int64_t best = 10000;
    int32_t found = -1;
    for (size_t i = 0; i < m_images.size(); ++i)
    {
        const int64_t width = m_images[i].width;
        if (std::llabs(width - wanted) < std::llabs(best - wanted))
        {
            best = width;
            found = static_cast<int32_t>(i);
        }
    }
    return found;
}

void CGlyph::GetNearest(CKelmarImage& output, int32_t wanted) const
{
    // A file that no longer decodes, or decodes to another width than its
    // header said, takes its real width (0 when empty, as an unreadable file
    // always had) and the choice is made again; every round decodes one
    // more size, so this ends.
    for (;;)
    {
        const int32_t found = FindNearest(wanted);
        if (found < 0)
        {
            return;
        }
        CSize& size = m_images[static_cast<size_t>(found)];
        if (!size.decoded)
        {
            size.decoded = true;
            size.image.LoadFromFile(size.path);
            const int64_t width = size.image.GetWidth();
            if (width != size.width)
            {
                size.width = width;
                continue;
            }
        }
        output = size.image;
        return;
    }
}

size_t CGlyph::GetDecodedCount() const
{
    size_t count = 0;
    for (const CSize& size : m_images)
    {
        count += size.decoded && !size.image.IsEmpty() ? 1 : 0;
    }
    return count;
}

size_t CGlyph::ReleaseUnused()
{
    size_t released = 0;
    for (CSize& size : m_images)
    {
        // Only a size known without decoding (its width is by now the
        // decoded one) and that decoded: the next choice of the nearest size
        // is then the same as the last.
        if (size.lazy && size.decoded && !size.image.IsEmpty() && !size.image.IsPixelsShared())
        {
            size.image = CKelmarImage();
            size.decoded = false;
            ++released;
        }
    }
    return released;
}
