// QXImageJPG.cpp: the JPEG reader, with libjpeg's standard decompression
// interface.
//
// libjpeg's default error handler ends the process; ours reports the message
// through libjpeg's output routine (ours too: it keeps the text for the
// loader's stderr line) and jumps back into Load, which destroys the
// decompressor and answers code 5. Corrupt-data warnings (a
// truncated or damaged file that libjpeg would otherwise pad with grey) fail
// the load as well.
#include "QXImageJPG.h"

#include "PlatformPath.h"   // qxp_fopen: asset names without letter case

#include <sys/stat.h>   // fstat: only a plain file is decoded

#include <csetjmp>
#include <cstdio>   // before jpeglib.h, which uses FILE and size_t
#include <cstring>
#include <new>

#include <jpeglib.h>
#include <jerror.h>   // the message codes of a file that is no JPEG or is cut short

// ---------------------------------------------------------------------------
// types

// Largest decoded image accepted: 64 MiB, a 4096 x 4096 RGBA picture.
static const uint64_t QX_JPG_MAX_BYTES = 64ull << 20;

// libjpeg's error manager with the place to jump back to and the text of
// the message that stopped the load.
struct QX_JpegError_t {
    struct jpeg_error_mgr base;
    jmp_buf jump;
    char text[JMSG_LENGTH_MAX];
};

// ---------------------------------------------------------------------------
// helpers

// libjpeg's output routine: keeps the message's text.
static void qxh_JPG_OutputMessage(j_common_ptr cinfo)
{
    QX_JpegError_t* err = reinterpret_cast<QX_JpegError_t*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->text);
}

// Reports the error and jumps back instead of ending the process.
static void qxh_JPG_ErrorExit(j_common_ptr cinfo)
{
    QX_JpegError_t* err = reinterpret_cast<QX_JpegError_t*>(cinfo->err);
    (*cinfo->err->output_message)(cinfo);
    std::longjmp(err->jump, 1);
}

// Stops the load on the first corrupt-data warning (level -1); trace
// messages (level >= 0) are ignored as libjpeg's default handler does.
static void qxh_JPG_EmitMessage(j_common_ptr cinfo, int level)
{
    if (level < 0) {
        cinfo->err->num_warnings++;
        qxh_JPG_ErrorExit(cinfo);
    }
}

// Decodes the whole file; everything that must be released after a jump
// lives outside the function that calls setjmp.
static int qxh_JPG_Decode(FILE* f, struct jpeg_decompress_struct* cinfo, QX_JpegError_t* err,
                          uint8_t** pixelsOut, unsigned* widthOut, unsigned* heightOut,
                          unsigned* channelsOut, char* why, size_t whyLength)
{
    if (setjmp(err->jump)) return QX_IMAGE_FAILED;

    jpeg_create_decompress(cinfo);
    jpeg_stdio_src(cinfo, f);
    jpeg_read_header(cinfo, TRUE);
    // One component is grey; two components have no colour model libjpeg
    // can turn into a picture.
    if (cinfo->num_components != 1 && cinfo->num_components != 3 && cinfo->num_components != 4) {
        std::snprintf(why, whyLength, "%d colour components; only 1, 3 and 4 are read", cinfo->num_components);
        return QX_IMAGE_BADBITS;
    }
    jpeg_start_decompress(cinfo);

    const unsigned width = cinfo->output_width;
    const unsigned height = cinfo->output_height;
    const unsigned comps = cinfo->output_components;
    const unsigned channels = comps == 1 ? 3 : comps;
    // A few hundred bytes of JPEG can claim 65500 x 65500 pixels (12 GB to
    // allocate and fill); no texture comes near the bound.
    if (width > 0xFFFF || height > 0xFFFF || static_cast<uint64_t>(width) * height * channels > QX_JPG_MAX_BYTES) {
        std::snprintf(why, whyLength, "%u x %u pixels; at most 64 MiB of pixels are read", width, height);
        return QX_IMAGE_BADDIM;
    }

    const size_t rowBytes = static_cast<size_t>(width) * channels;
    *pixelsOut = new (std::nothrow) uint8_t[rowBytes * height];
    if (!*pixelsOut) {
        std::snprintf(why, whyLength, "out of memory");
        return QX_IMAGE_FAILED;
    }
    JSAMPARRAY line = (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE,
                                                  width * comps, 1);

    // The first (top) scanline goes to the last row of the buffer. Colour
    // scanlines are decoded straight into their row; grey ones go through
    // the scanline buffer and are widened to RGB.
    while (cinfo->output_scanline < height) {
        const unsigned y = height - 1 - cinfo->output_scanline;
        uint8_t* dst = *pixelsOut + y * rowBytes;
        JSAMPROW target = comps == 1 ? line[0] : dst;
        if (jpeg_read_scanlines(cinfo, &target, 1) != 1) {
            std::snprintf(why, whyLength, "decoding stopped at row %u", cinfo->output_scanline);
            return QX_IMAGE_FAILED;
        }
        if (comps == 1)
            for (unsigned x = 0; x < width; ++x) dst[3 * x] = dst[3 * x + 1] = dst[3 * x + 2] = line[0][x];
    }
    jpeg_finish_decompress(cinfo);
    *widthOut = width;
    *heightOut = height;
    *channelsOut = channels;
    return QX_IMAGE_OK;
}

// ---------------------------------------------------------------------------
// CQXImageJPG

CQXImageJPG::CQXImageJPG()
{
}

CQXImageJPG::~CQXImageJPG()
{
}

// Opens the file read only and decodes it; the image changes only on success.
int CQXImageJPG::Load(const char* path)
{
    m_sProblem.clear();
    if (!path) return QX_IMAGE_NOTFOUND;
    FILE* f = qxp_fopen(path, "rb");
    if (!f) return QX_IMAGE_NOTFOUND;
    // A directory opens for reading but holds no bytes to decode: it is no
    // file of this name, not an empty picture.
    struct stat st;
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
        std::fclose(f);
        return QX_IMAGE_NOTFOUND;
    }
    if (st.st_size == 0) {
        std::fclose(f);
        return Fail(QX_IMAGE_FAILED, "the file is empty");
    }

    struct jpeg_decompress_struct cinfo;
    QX_JpegError_t err;
    std::memset(&cinfo, 0, sizeof cinfo);
    cinfo.err = jpeg_std_error(&err.base);
    err.base.error_exit = qxh_JPG_ErrorExit;
    err.base.emit_message = qxh_JPG_EmitMessage;
    err.base.output_message = qxh_JPG_OutputMessage;
    err.text[0] = '\0';

    uint8_t* pixels = nullptr;
    unsigned width = 0, height = 0, channels = 0;
    char why[JMSG_LENGTH_MAX + 64] = "";
    int code = qxh_JPG_Decode(f, &cinfo, &err, &pixels, &width, &height, &channels, why, sizeof why);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(f);

    if (code != QX_IMAGE_OK) {
        delete[] pixels;
        if (why[0] == '\0' && err.text[0] != '\0') {
            // libjpeg stopped the load: its own words, and what they mean.
            if (err.base.msg_code == JERR_NO_SOI)
                std::snprintf(why, sizeof why, "not a JPEG image (it starts with 0x%02x 0x%02x)",
                              err.base.msg_parm.i[0] & 0xFF, err.base.msg_parm.i[1] & 0xFF);
            else if (err.base.msg_code == JWRN_JPEG_EOF)
                std::snprintf(why, sizeof why, "cut short at byte %lld (libjpeg: %s)",
                              static_cast<long long>(st.st_size), err.text);
            else
                std::snprintf(why, sizeof why, "libjpeg: %s", err.text);
        }
        return Fail(code, why);
    }
    SetImage(static_cast<unsigned short>(channels), static_cast<unsigned short>(width),
             static_cast<unsigned short>(height), pixels);
    return QX_IMAGE_OK;
}
