// PlayText.cpp: texture-font lines of the play objects.
#include "PlayText.h"

#include <cstdarg>
#include <cstdio>

#include "QXFontEx.h"

// ---- functions -------------------------------------------------------------

// The text is formatted here and handed to the font through "%s", so the
// font sees no conversion of its own.
void DrawPlayText(CQXFontEx* font, const PlayTextStyle_t& look, int x, int y, const char* format, ...)
{
    if (font == nullptr)
        return;
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);

    font->SetTexture();
    font->SetColorFG(look.r, look.g, look.b, look.a);
    font->SetSize(look.width, look.height);
    if (look.gap != 0)
        font->SetGap(look.gap);
    if (look.style != PLAY_TEXT_STYLE_KEEP)
        font->SetOutLineGap((short)look.style);
    font->DrawString(x, y, "%s", text);
}
