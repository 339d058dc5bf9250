// QXImage.h: the decoded image and the abstract image holder.
//
// Every image file of the engine (TGA, BMP, SGI, JPEG and the engine's own
// packed 2D image file) decodes into one RGBImage_t: rows from the bottom
// row up, pixels of `channels` bytes each (one byte for the alpha-only
// images of 2 channels), no gaps between rows.
#ifndef QX_IMAGE_H
#define QX_IMAGE_H

#include <cstdint>
#include <string>

// The decoded image.
struct RGBImage_t {
    uint16_t channels;   // 4 RGBA, 3 RGB, 2 alpha only (one byte per pixel)
    uint16_t width;      // pixels
    uint16_t height;     // pixels
    uint8_t* pixels;     // rows from the bottom row up
};

// Load codes: the answer of every Load.
enum {
    QX_IMAGE_OK = 0,         // loaded
    QX_IMAGE_NOTFOUND = 1,   // the file cannot be opened
    QX_IMAGE_BADTYPE = 2,    // not a file of the expected type
    QX_IMAGE_BADDIM = 3,     // unsupported dimensions
    QX_IMAGE_BADBITS = 4,    // unsupported bits per pixel
    QX_IMAGE_FAILED = 5      // reading or decoding failed, or out of memory
};

// The abstract image holder: owns one RGBImage_t and its pixel buffer.
class CQXImage {
public:
    CQXImage();

    // Writes image to path as a packed 2D image file; 0 written, 1 failed.
    virtual int Save(const char* path, RGBImage_t* image, unsigned char compress) = 0;
    // Decodes the file at path into the object's image; a load code.
    virtual int Load(const char* path) = 0;
    // The object's image.
    virtual RGBImage_t* GetImage();
    virtual ~CQXImage();

    // Sets the channel count of the object's image.
    void SetChannels(unsigned short channels);
    // Replaces the image by a new one; takes ownership of pixels (allocated
    // with new[]) and frees the old buffer.
    void SetImage(unsigned short channels, unsigned short width, unsigned short height,
                  uint8_t* pixels);

    // Why the last Load failed, in a few words for the loader's stderr
    // line ("the file is empty", "cut short at byte 7 (...)", "not a TGA
    // image (...)", "unsupported TGA type 10 (...)"); empty after a load
    // that worked and when a reader gives no reason.
    const std::string& GetProblem() const { return m_sProblem; }

    RGBImage_t* m_pImage;   // allocated by the constructor

protected:
    // Keeps why the load fails and answers its code.
    int Fail(int code, const std::string& why);
    // Code 5 for a file of size bytes that ends before what it holds ends
    // (at byte end): "the file is empty", or "cut short at byte <size> of
    // <end> (<what>)".
    int FailShort(uint64_t size, const char* what, uint64_t end);

    std::string m_sProblem;   // why the last Load failed

private:
    CQXImage(const CQXImage&);   // owns a buffer: not copied
    CQXImage& operator=(const CQXImage&);
};

#endif
