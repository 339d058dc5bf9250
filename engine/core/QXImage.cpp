// QXImage.cpp: the abstract image holder and its owned pixel buffer.
#include "QXImage.h"

#include <cstdio>

// An empty image (no channels, no size, no pixels).
CQXImage::CQXImage()
{
    m_pImage = new RGBImage_t;
    m_pImage->channels = 0;
    m_pImage->width = 0;
    m_pImage->height = 0;
    m_pImage->pixels = nullptr;
}

// Frees the pixel buffer and the image record.
CQXImage::~CQXImage()
{
    delete[] m_pImage->pixels;
    delete m_pImage;
}

// The object's image.
RGBImage_t* CQXImage::GetImage()
{
    return m_pImage;
}

// Sets the channel count only.
void CQXImage::SetChannels(unsigned short channels)
{
    m_pImage->channels = channels;
}

// Replaces the whole image.
void CQXImage::SetImage(unsigned short channels, unsigned short width, unsigned short height,
                        uint8_t* pixels)
{
    if (m_pImage->pixels != pixels) delete[] m_pImage->pixels;
    m_pImage->channels = channels;
    m_pImage->width = width;
    m_pImage->height = height;
    m_pImage->pixels = pixels;
}

// Keeps the reason of a failed load.
int CQXImage::Fail(int code, const std::string& why)
{
    m_sProblem = why;
    return code;
}

// A file too short for what it should hold: "cut short at byte 7 of 18
// (the header)", the file ending at byte 7 and the header at byte 18.
int CQXImage::FailShort(uint64_t size, const char* what, uint64_t end)
{
    if (size == 0) return Fail(QX_IMAGE_FAILED, "the file is empty");
    char text[160];
    std::snprintf(text, sizeof text, "cut short at byte %llu of %llu (%s)", static_cast<unsigned long long>(size),
                  static_cast<unsigned long long>(end), what);
    return Fail(QX_IMAGE_FAILED, text);
}
