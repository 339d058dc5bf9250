// Helper.cpp: the helper (dummy) record of a scene node.
#include "Helper.h"

#include <cstring>

// ---------------------------------------------------------------------------
// Functions
// ---------------------------------------------------------------------------

// A helper without box or type (zeroed until their chunks are read).
CHelper::CHelper()
    : m_usHelperType(0)
{
    std::memset(m_fBBox, 0, sizeof(m_fBBox));
}

// Only the base's work.
CHelper::~CHelper()
{
}
