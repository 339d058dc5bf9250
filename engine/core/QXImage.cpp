// QXImage.cpp: the abstract image holder and its owned pixel buffer.
#include "QXImage.h"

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
