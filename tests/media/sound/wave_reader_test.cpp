// wave_reader_test.cpp: the bounded RIFF WAVE reader: formats converted to
// the output format, chunk layouts it accepts, damaged files it refuses, and
// data chunks that declare more than the file holds.
#include "WaveReader.h"

#include "AsNobody.h"
#include "TempDir.h"
#include "WavWriter.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <vector>

namespace {

class WaveReaderTest : public TempDirTest {
protected:
    // Writes bytes to "t.wav" and opens it.
    bool OpenBytes(const std::string& bytes)
    {
        WriteFile("t.wav", bytes);
        return m_reader.Open("t.wav");
    }
    // Reads all sample data and converts it.
    std::vector<int16_t> ReadOutput()
    {
        std::vector<uint8_t> data(m_reader.GetSize());
        EXPECT_EQ(m_reader.Read(data.data(), static_cast<uint32_t>(data.size())), data.size());
        std::vector<int16_t> out;
        EXPECT_TRUE(m_reader.ConvertToOutput(data.data(), static_cast<uint32_t>(data.size()), out));
        return out;
    }
    CWaveReader m_reader;
};

// 8- and 16-bit, mono and stereo at the output rate become stereo 16-bit.
TEST_F(WaveReaderTest, ConvertsSampleFormats)
{
    // 16-bit stereo: unchanged.
    std::vector<int16_t> st = {100, -100, 32767, -32768, 5, 6};
    ASSERT_TRUE(OpenBytes(qxt_Wav16(st, 2, 22050)));
    EXPECT_EQ(ReadOutput(), st);

    // 16-bit mono: each sample on both channels.
    ASSERT_TRUE(OpenBytes(qxt_Wav16({7, -8, 9}, 1, 22050)));
    EXPECT_EQ(ReadOutput(), (std::vector<int16_t>{7, 7, -8, -8, 9, 9}));

    // 8-bit: unsigned, 0x80 is silence, scaled to 16 bits.
    ASSERT_TRUE(OpenBytes(qxt_Wav8({0x80, 0xFF, 0x00}, 1, 22050)));
    EXPECT_EQ(ReadOutput(), (std::vector<int16_t>{0, 0, 32512, 32512, -32768, -32768}));
    ASSERT_TRUE(OpenBytes(qxt_Wav8({0x81, 0x7F}, 2, 22050)));
    EXPECT_EQ(ReadOutput(), (std::vector<int16_t>{256, -256}));
}

// Other rates are resampled linearly to 22050 Hz.
TEST_F(WaveReaderTest, ResamplesToTheOutputRate)
{
    ASSERT_TRUE(OpenBytes(qxt_Wav16({0, 1000, 3000}, 1, 11025)));
    EXPECT_EQ(m_reader.GetOutputFrames(m_reader.GetSize()), 6u);
    EXPECT_EQ(ReadOutput(), (std::vector<int16_t>{0, 0, 500, 500, 1000, 1000, 2000, 2000, 3000, 3000, 3000, 3000}));

    ASSERT_TRUE(OpenBytes(qxt_Wav16({10, -10, 20, -20, 30, -30, 40, -40}, 2, 44100)));
    EXPECT_EQ(ReadOutput(), (std::vector<int16_t>{10, -10, 30, -30}));

    std::vector<int16_t> one(8000, 1);   // 8000 Hz mono, one second
    ASSERT_TRUE(OpenBytes(qxt_Wav16(one, 1, 8000)));
    EXPECT_EQ(m_reader.GetOutputFrames(m_reader.GetSize()), 22050u);
}

// Chunks may come in any order, with other chunks and pad bytes between.
TEST_F(WaveReaderTest, AcceptsChunkLayouts)
{
    const std::string samples = qxt_SampleBytes16({1, 2, 3, 4});
    qxt_WavOptions o;
    o.chunksBefore = qxt_RiffChunk("LIST", "odd") + qxt_RiffChunk("junk", "");
    ASSERT_TRUE(OpenBytes(qxt_WavBytes(o, samples)));
    EXPECT_EQ(ReadOutput(), (std::vector<int16_t>{1, 2, 3, 4}));

    o = qxt_WavOptions();
    o.dataFirst = true;
    ASSERT_TRUE(OpenBytes(qxt_WavBytes(o, samples)));
    EXPECT_EQ(ReadOutput(), (std::vector<int16_t>{1, 2, 3, 4}));

    // A longer PCM format record is accepted; only its 16 bytes are kept.
    o = qxt_WavOptions();
    o.fmtSize = 18;
    ASSERT_TRUE(OpenBytes(qxt_WavBytes(o, samples)));
    EXPECT_EQ(m_reader.m_cbExtra, 0);
    EXPECT_EQ(m_reader.m_wfx.nChannels, 2);

    // A RIFF size past the end of the file is bounded by the file.
    o = qxt_WavOptions();
    o.riffSize = 0xFFFFFFF0u;
    ASSERT_TRUE(OpenBytes(qxt_WavBytes(o, samples)));
    EXPECT_EQ(m_reader.GetSize(), 8u);
}

// A non-PCM format record keeps its extra bytes; it opens but cannot be
// converted. Other formats the output cannot take are refused the same way.
TEST_F(WaveReaderTest, KeepsExtraBytesAndRefusesOtherFormats)
{
    qxt_WavOptions o;
    o.formatTag = 2;
    o.bits = 4;
    o.blockAlign = 256;
    o.fmtSize = 22;
    o.fmtExtra = std::string("\x04\x00"
                             "abcd",
                             6);
    ASSERT_TRUE(OpenBytes(qxt_WavBytes(o, std::string(512, 'x'))));
    EXPECT_EQ(m_reader.m_cbExtra, 4);
    EXPECT_EQ(std::string(m_reader.m_extra.begin(), m_reader.m_extra.end()), "abcd");
    EXPECT_FALSE(m_reader.IsConvertible());

    struct Case {
        uint16_t channels, bits;
        uint32_t rate;
        int align;
    };
    const Case refused[] = {{2, 24, 22050, -1}, {3, 16, 22050, -1}, {2, 16, 22050, 2}, {1, 16, 50, -1}, {1, 16, 300000, -1}};
    for (const Case& c : refused) {
        o = qxt_WavOptions();
        o.channels = c.channels;
        o.bits = c.bits;
        o.rate = c.rate;
        o.blockAlign = c.align;
        ASSERT_TRUE(OpenBytes(qxt_WavBytes(o, std::string(120, '\1'))));
        EXPECT_FALSE(m_reader.IsConvertible()) << c.channels << " " << c.bits << " " << c.rate;
        EXPECT_EQ(m_reader.GetOutputFrames(120), 0u);
    }
}

// Damaged files fail to open with a reason, without reading past their end.
TEST_F(WaveReaderTest, RefusesDamagedFiles)
{
    const std::string samples = qxt_SampleBytes16({1, 2, 3, 4});
    const std::string good = qxt_Wav16({1, 2, 3, 4}, 2, 22050);
    qxt_WavOptions o;
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", ""});
    cases.push_back({"short header", good.substr(0, 11)});
    o.riffId = "RIFX";
    cases.push_back({"not RIFF", qxt_WavBytes(o, samples)});
    o = qxt_WavOptions();
    o.formId = "AVI ";
    cases.push_back({"not WAVE", qxt_WavBytes(o, samples)});
    o = qxt_WavOptions();
    o.writeFmt = false;
    cases.push_back({"no fmt", qxt_WavBytes(o, samples)});
    o = qxt_WavOptions();
    o.writeData = false;
    cases.push_back({"no data", qxt_WavBytes(o, samples)});
    o = qxt_WavOptions();
    o.fmtSize = 14;
    cases.push_back({"fmt too short", qxt_WavBytes(o, samples)});
    cases.push_back({"cut inside fmt", good.substr(0, 30)});
    o = qxt_WavOptions();
    o.formatTag = 2;
    o.fmtSize = 18;
    o.fmtExtra = std::string("\xFF\x7F", 2);   // 32767 extra bytes that are not there
    o.writeData = false;
    cases.push_back({"extra bytes past the end", qxt_WavBytes(o, "")});
    o = qxt_WavOptions();
    o.chunksBefore = "LIST" + std::string("\xF0\xFF\xFF\xFF", 4);   // a chunk claiming 4 GB
    cases.push_back({"huge chunk before fmt", qxt_WavBytes(o, samples)});

    for (const Case& c : cases) {
        EXPECT_FALSE(OpenBytes(c.bytes)) << c.name;
        EXPECT_FALSE(m_reader.m_strError.empty()) << c.name;
        EXPECT_EQ(m_reader.m_pFile, nullptr) << c.name;
    }
    EXPECT_FALSE(m_reader.Open("missing.wav"));
    EXPECT_EQ(m_reader.m_strError, "file not found");
}

// A file that is there but cannot be read says why, not that it is
// missing or too short: a directory (it opens for reading), and a file
// this user may not read (mode 000 stops only a user who is not root: the
// reader runs as "nobody" in a child process).
TEST_F(WaveReaderTest, AFileThatCannotBeReadSaysWhy)
{
    MakeDir("folder.wav");
    EXPECT_FALSE(m_reader.Open("folder.wav"));
    EXPECT_EQ(m_reader.m_strError, "cannot read the file: Is a directory");
    EXPECT_EQ(m_reader.m_pFile, nullptr);

    qxt_OpenToNobody(m_dir);
    WriteFile("locked.wav", qxt_WavBytes(qxt_WavOptions(), std::string(64, '\x10')));
    chmod("locked.wav", 0000);
    const int code = qxt_RunAsNobody([] {
        CWaveReader reader;
        if (reader.Open("locked.wav")) return 1;
        return reader.m_strError == "cannot open the file: Permission denied" ? 0 : 2;
    });
    chmod("locked.wav", 0644);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(m_reader.Open("locked.wav"));   // and it is a good file
}

// A data chunk that declares more than the file holds is read as far as
// the file goes; its size is what the file holds.
TEST_F(WaveReaderTest, DataChunkIsBoundedByTheFile)
{
    for (uint32_t declared : {12u, 1000u, 0x7FFFFFF0u, 0xFFFFFFFFu}) {
        qxt_WavOptions o;
        o.declaredDataSize = declared;
        ASSERT_TRUE(OpenBytes(qxt_WavBytes(o, qxt_SampleBytes16({1, 2, 3, 4})))) << declared;
        EXPECT_EQ(m_reader.GetSize(), 8u);
        EXPECT_EQ(m_reader.m_ck.cksizeDeclared, declared);
        EXPECT_TRUE(m_reader.IsDataTruncated());
        uint8_t buf[64];
        EXPECT_EQ(m_reader.Read(buf, sizeof(buf)), 8u);
        EXPECT_EQ(m_reader.Read(buf, sizeof(buf)), 0u);
    }
    // The declared size is taken when the file holds it all.
    ASSERT_TRUE(OpenBytes(qxt_Wav16({1, 2}, 2, 22050)));
    EXPECT_FALSE(m_reader.IsDataTruncated());
}

// Reads come in pieces; ResetFile rewinds, also after the file was released.
TEST_F(WaveReaderTest, ReadsInPiecesAndRewinds)
{
    ASSERT_TRUE(OpenBytes(qxt_Wav16({1, 2, 3, 4, 5, 6}, 2, 22050)));
    uint8_t buf[12];
    EXPECT_EQ(m_reader.Read(buf, 5), 5u);
    EXPECT_EQ(m_reader.Read(buf, 12), 7u);
    EXPECT_EQ(m_reader.Read(buf, 12), 0u);
    EXPECT_TRUE(m_reader.ResetFile());
    EXPECT_EQ(m_reader.Read(buf, 12), 12u);
    EXPECT_EQ(buf[0], 1);
    m_reader.ReleaseFile();
    EXPECT_EQ(m_reader.m_pFile, nullptr);
    EXPECT_TRUE(m_reader.ResetFile());
    EXPECT_EQ(m_reader.Read(buf, 12), 12u);
    EXPECT_EQ(buf[10], 6);
    m_reader.Close();
    EXPECT_FALSE(m_reader.ResetFile());
    EXPECT_EQ(m_reader.Read(buf, 12), 0u);
}

}   // namespace
