// Placement groups on files made by the placement writer: one record per
// object type in ascending type order, instances in list order with every
// field in its array, links resolved to instance numbers, and the records
// no group can hold.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "MapWriter.h"
#include "MessageCapture.h"
#include "QXMath.h"
#include "QXOption.h"
#include "TempDir.h"

namespace {

const uint32_t NO_LINK = 0xFFFFFFFFu;

class OptionTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        init_math();
    }
    // Loads the writer's file into opt and groups it.
    void Group(CQXOption& opt, OptWriter& w, const char* path = "gl/map/test.opt")
    {
        ASSERT_TRUE(w.save(path));
        ASSERT_EQ(1, opt.LoadFile(path));
        opt.Init();
    }
};

TEST_F(OptionTest, AFreshGroupHasNoType)
{
    CQXOption opt;
    EXPECT_TRUE(opt.m_pPosVector->empty());
    for (uint32_t t = 0; t < QX_OPT_TYPE_MAX; t++)
        ASSERT_EQ(0xFFFF, opt.m_pTypeIndex[t]) << t;
    opt.Init();   // nothing loaded: still nothing
    EXPECT_TRUE(opt.m_pPosVector->empty());
    EXPECT_EQ(nullptr, opt.GetTypePosition(0));
}

// Types 7 and 3 mixed in the file: record 0 is type 3, record 1 type 7,
// every other type absent; each instance's fields where they belong.
TEST_F(OptionTest, OneRecordPerTypeInAscendingTypeOrderWithEveryField)
{
    OptWriter w;
    w.place(7, { 1, 2, 3 }, 0xA1, { 4, 5, 6 }, 11, 21, NO_LINK, 41)
        .place(3, { 7, 8, 9 }, 0xA2, { 10, 11, 12 }, 12, 22, NO_LINK, 42)
        .place(7, { -1, -2, -3 }, 0xA3, { 0, 0, 1 }, 13, 23, NO_LINK, 43);
    CQXOption opt;
    MessageCapture messages;
    Group(opt, w);
    EXPECT_TRUE(messages.Texts().empty());

    ASSERT_EQ(2u, opt.m_pPosVector->size());
    EXPECT_EQ(0, opt.m_pTypeIndex[3]);
    EXPECT_EQ(1, opt.m_pTypeIndex[7]);
    for (uint32_t t = 0; t < QX_OPT_TYPE_MAX; t++) {
        if (t != 3 && t != 7) {
            ASSERT_EQ(0xFFFF, opt.m_pTypeIndex[t]) << t;
        }
    }
    EXPECT_EQ(nullptr, opt.GetTypePosition(0));
    EXPECT_EQ(nullptr, opt.GetTypePosition(5));
    EXPECT_EQ(nullptr, opt.GetTypePosition(9999));

    QX_OPT_POS_t* three = opt.GetTypePosition(3);
    QX_OPT_POS_t* seven = opt.GetTypePosition(7);
    ASSERT_NE(nullptr, three);
    ASSERT_NE(nullptr, seven);
    EXPECT_EQ((*opt.m_pPosVector)[0], three);
    EXPECT_EQ(3, three->type);
    EXPECT_EQ(1, three->count);
    EXPECT_EQ(7, seven->type);
    ASSERT_EQ(2, seven->count);

    // Instances of type 7 in list order: the first and third records.
    EXPECT_EQ(1.0f, seven->pos[0].x);
    EXPECT_EQ(3.0f, seven->pos[0].z);
    EXPECT_EQ(-2.0f, seven->pos[1].y);
    EXPECT_EQ(0xA1u, seven->attribute[0]);
    EXPECT_EQ(0xA3u, seven->attribute[1]);
    EXPECT_EQ(5.0f, seven->vector[0].y);
    EXPECT_EQ(1.0f, seven->vector[1].z);
    EXPECT_EQ(11u, seven->id[0]);
    EXPECT_EQ(13u, seven->id[1]);
    EXPECT_EQ(21u, seven->linkID[0]);
    EXPECT_EQ(23u, seven->linkID[1]);
    EXPECT_EQ(NO_LINK, seven->linkType[1]);
    EXPECT_EQ(NO_LINK, seven->linkIndex[0]);
    EXPECT_EQ(41u, seven->extra[0]);
    EXPECT_EQ(43u, seven->extra[1]);
    EXPECT_EQ(12.0f, three->vector[0].z);
    EXPECT_EQ(42u, three->extra[0]);
    // Name buffers: 64 zero bytes each.
    for (int i = 0; i < seven->count; i++) {
        ASSERT_NE(nullptr, seven->name[i].name);
        const char zeros[QX_OPT_NAME_SIZE] = {};
        EXPECT_EQ(0, std::memcmp(zeros, seven->name[i].name, QX_OPT_NAME_SIZE));
    }
}

// Links name a type and an id: resolved to the first instance of that
// type holding the id; a missing type, a missing id and the no-link type
// leave -1.
TEST_F(OptionTest, LinksResolveToTheFirstInstanceOfTheLinkedTypeWithTheId)
{
    OptWriter w;
    // type 2: ids 50, 60, 50 (a repeated id)
    w.place(2, { 0, 0, 0 }, 0, { 0, 0, 0 }, 50)
        .place(2, { 1, 0, 0 }, 0, { 0, 0, 0 }, 60)
        .place(2, { 2, 0, 0 }, 0, { 0, 0, 0 }, 50, 60, 2);   // to 60 in its own type
    // type 5: links to check
    struct {
        uint32_t linkID, linkType, index;
        const char* what;
    } links[] = {
        { 60, 2, 1, "found" },
        { 50, 2, 0, "repeated id: the lower instance" },
        { 70, 2, NO_LINK, "id not among the type's instances" },
        { 50, 9, NO_LINK, "type without objects" },
        { 50, NO_LINK, NO_LINK, "no link, though an instance of every type has id 50" },
        { 50, 0x10002, NO_LINK, "the whole 32 bits compared with the type" },
        { 50, 12000, NO_LINK, "type past the last one" },
        { 101, 5, 1, "its own type, an earlier instance" },
    };
    uint32_t id = 100;
    for (const auto& l : links)
        w.place(5, { 0, 0, 0 }, 0, { 0, 0, 0 }, id++, l.linkID, l.linkType);
    CQXOption opt;
    Group(opt, w);

    QX_OPT_POS_t* two = opt.GetTypePosition(2);
    ASSERT_NE(nullptr, two);
    EXPECT_EQ(NO_LINK, two->linkIndex[0]);
    EXPECT_EQ(1u, two->linkIndex[2]);
    QX_OPT_POS_t* five = opt.GetTypePosition(5);
    ASSERT_NE(nullptr, five);
    ASSERT_EQ(sizeof(links) / sizeof(links[0]), five->count);
    for (uint32_t i = 0; i < five->count; i++) {
        EXPECT_EQ(links[i].index, five->linkIndex[i]) << links[i].what;
        EXPECT_EQ(links[i].linkType, five->linkType[i]) << links[i].what;
    }
}

TEST_F(OptionTest, SetTypePositionAnswersWhetherTheRecordsTypeIsPresent)
{
    OptWriter w;
    w.place(4, { 0, 0, 0 });
    CQXOption opt;
    Group(opt, w);
    QX_OPT_POS_t* four = opt.GetTypePosition(4);
    ASSERT_NE(nullptr, four);
    EXPECT_EQ(1, opt.SetTypePosition(four));
    QX_OPT_POS_t elsewhere4(4, 2), elsewhere6(6, 1), past(12000, 1);
    EXPECT_EQ(1, opt.SetTypePosition(&elsewhere4));
    EXPECT_EQ(0, opt.SetTypePosition(&elsewhere6));
    EXPECT_EQ(0, opt.SetTypePosition(&past));
    EXPECT_EQ(0, opt.SetTypePosition(nullptr));
    EXPECT_EQ(four, opt.GetTypePosition(4));   // nothing changed
    EXPECT_EQ(1, four->count);
}

// A record type past 9999 has no place in the type index: left out with a
// message, the others grouped as usual; asking for such a type answers none.
TEST_F(OptionTest, TypesPastTheLastOneAreLeftOutWithAMessage)
{
    OptWriter w;
    w.place(10000, { 0, 0, 0 }, 0, { 0, 0, 0 }, 1)
        .place(9999, { 1, 0, 0 }, 0, { 0, 0, 0 }, 2)
        .place(65535, { 2, 0, 0 }, 0, { 0, 0, 0 }, 3)
        .place(0, { 3, 0, 0 }, 0, { 0, 0, 0 }, 4, 2, 9999);
    CQXOption opt;
    MessageCapture messages;
    Group(opt, w);
    ASSERT_EQ(2u, opt.m_pPosVector->size());
    ASSERT_NE(nullptr, opt.GetTypePosition(0));
    ASSERT_NE(nullptr, opt.GetTypePosition(9999));
    EXPECT_EQ(0u, opt.GetTypePosition(0)->linkIndex[0]);
    EXPECT_EQ(nullptr, opt.GetTypePosition(10000));
    EXPECT_EQ(nullptr, opt.GetTypePosition(65535));
    ASSERT_EQ(1u, messages.Texts().size());
    EXPECT_NE(std::string::npos, messages.Texts()[0].find("2 object(s)"));
}

// A group counts its instances in 16 bits: the 65536th instance of one
// type and those after it are left out with a message, never written past
// the arrays.
TEST_F(OptionTest, InstancesPastWhatAGroupCanCountAreLeftOut)
{
    OptWriter w;
    const uint32_t n = 65537;
    for (uint32_t i = 0; i < n; i++)
        w.place(8, { (float)i, 0, 0 }, i, { 0, 0, 0 }, i);
    w.place(9, { 0, 0, 0 }, 0, { 0, 0, 0 }, 1, 65534, 8);
    CQXOption opt;
    MessageCapture messages;
    Group(opt, w);
    QX_OPT_POS_t* eight = opt.GetTypePosition(8);
    ASSERT_NE(nullptr, eight);
    EXPECT_EQ(65535, eight->count);
    EXPECT_EQ(65534u, eight->id[65534]);
    EXPECT_EQ(65534.0f, eight->pos[65534].x);
    QX_OPT_POS_t* nine = opt.GetTypePosition(9);
    ASSERT_NE(nullptr, nine);
    EXPECT_EQ(65534u, nine->linkIndex[0]);
    ASSERT_EQ(1u, messages.Texts().size());
    EXPECT_NE(std::string::npos, messages.Texts()[0].find("2 object(s)"));
}

// Init after a second load groups the records of both files once.
TEST_F(OptionTest, InitAgainAfterASecondLoadGroupsEverythingOnce)
{
    OptWriter a, b;
    a.place(1, { 0, 0, 0 }, 0, { 0, 0, 0 }, 10);
    b.place(1, { 0, 0, 0 }, 0, { 0, 0, 0 }, 11).place(6, { 0, 0, 0 }, 0, { 0, 0, 0 }, 12, 11, 1);
    CQXOption opt;
    Group(opt, a, "a.opt");
    ASSERT_EQ(1u, opt.m_pPosVector->size());
    EXPECT_EQ(nullptr, opt.GetTypePosition(6));
    Group(opt, b, "b.opt");
    ASSERT_EQ(2u, opt.m_pPosVector->size());
    ASSERT_EQ(2, opt.GetTypePosition(1)->count);
    EXPECT_EQ(11u, opt.GetTypePosition(1)->id[1]);
    EXPECT_EQ(1u, opt.GetTypePosition(6)->linkIndex[0]);
    EXPECT_EQ(1, opt.m_pTypeIndex[6]);
}

}   // namespace
