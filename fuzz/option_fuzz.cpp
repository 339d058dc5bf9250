// option_fuzz.cpp: a placement file as the game runs it, on any bytes.
//
// The input is loaded as a placement file and grouped by object type
// (Init, whatever the load answered, as the play scene does); then every
// type is asked for and every entry of each group read, and each resolved
// link followed to the instance it names, as the play objects do. The
// input is loaded and grouped a second time into the same object, as a
// reload does. One input in three is padded past 64 KiB, so the byte
// reader maps it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "FuzzInput.h"
#include "QXOption.h"

// Reads every entry of every group; aborts on a link to no instance.
static float ReadGroups(CQXOption& option)
{
    float sum = 0.0f;
    for (unsigned type = 0; type <= 0xFFFF; type++) {
        QX_OPT_POS_t* group = option.GetTypePosition((unsigned short)type);
        if (group == nullptr)
            continue;
        if (group->type != type) {
            std::fprintf(stderr, "the group of type %u holds type %u\n", type, group->type);
            std::abort();
        }
        for (unsigned i = 0; i < group->count; i++) {
            sum += group->pos[i].x + group->vector[i].z + (float)group->attribute[i] + (float)group->id[i] +
                   (float)group->extra[i] + (float)group->name[i].name[QX_OPT_NAME_SIZE - 1];
            if (group->linkIndex[i] == 0xFFFFFFFFu)
                continue;
            QX_OPT_POS_t* target = option.GetTypePosition((unsigned short)group->linkType[i]);
            if (target == nullptr || group->linkType[i] > 0xFFFF || group->linkIndex[i] >= target->count ||
                target->id[group->linkIndex[i]] != group->linkID[i]) {
                std::fprintf(stderr, "a link of type %u resolved to an instance that is not its target\n", type);
                std::abort();
            }
            sum += target->pos[group->linkIndex[i]].y;
        }
    }
    return sum;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* path = size % 3 == 2 ? qxf_InputFilePadded(data, size, QXF_MAPPED_SIZE, true)
                                     : qxf_InputFile(data, size);
    CQXOption option;
    option.LoadFile(path);
    option.Init();
    volatile float sum = ReadGroups(option);
    option.LoadFile(path);
    option.Init();
    sum = sum + ReadGroups(option);
    return 0;
}
