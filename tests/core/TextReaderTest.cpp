// The reader takes the file in blocks of 1 MB: lines, line ends and items that straddle the end
// of a block must read as in a small file, and the bytes left must follow the reading.
#include "TestSupport.h"
#include "core/TextReader.h"

#include <gtest/gtest.h>

namespace {

// Lines of every length around the block size, ended by LF, CRLF and CR in turn.
std::string ManyLines(std::vector<std::string>& lines) {
    const char* ends[] = {"\n", "\r\n", "\r"};
    std::string text;
    for (int k = 0; text.size() < 3u * 1024 * 1024; ++k) {
        std::string line(size_t(k * 7919 % 300000), char('a' + k % 26));
        lines.push_back(line);
        text += line + ends[k % 3];
    }
    lines.push_back("last line without an end");
    return text + lines.back();
}

TEST(TextReader, LinesAcrossBlocksReadAsWritten) {
    std::vector<std::string> lines;
    const std::string text = ManyLines(lines);
    TempDir dir;
    WriteWholeFile(dir.file("lines.txt"), text);
    for (bool fromFile : {true, false}) {
        TextReader f = fromFile ? TextReader(dir.file("lines.txt")) : TextReader::FromString(text);
        EXPECT_EQ(f.bytesLeft(), static_cast<long long>(text.size()));
        std::string line;
        for (size_t k = 0; k < lines.size(); ++k) {
            ASSERT_FALSE(f.eof()) << k;
            f.readLine(line);
            ASSERT_EQ(line, lines[k]) << k;
            EXPECT_EQ(f.lineNo(), int(k) + 1);
        }
        EXPECT_TRUE(f.eof());
        EXPECT_EQ(f.bytesLeft(), 0);
        EXPECT_EQ(f.readLine(), "");
    }
}

TEST(TextReader, ItemsAndSkippedLines) {
    std::string text = std::string(1024 * 1024 - 3, ' ') + "12 345\r\n 6\n\nrest of it\nx y";
    TempDir dir;
    WriteWholeFile(dir.file("items.txt"), text);
    TextReader f(dir.file("items.txt"));
    std::string item;
    ASSERT_TRUE(f.readItem(item));
    EXPECT_EQ(item, "12");
    ASSERT_TRUE(f.readItem(item));
    EXPECT_EQ(item, "345");
    ASSERT_TRUE(f.readItem(item));
    EXPECT_EQ(item, "6");
    f.skipLine();
    EXPECT_EQ(f.readLine(), "");
    EXPECT_EQ(f.readLine(), "rest of it");
    EXPECT_EQ(f.bytesLeft(), 3);
    ASSERT_TRUE(f.readItem(item));
    EXPECT_EQ(item, "x");
    ASSERT_TRUE(f.readItem(item));
    EXPECT_EQ(item, "y");
    EXPECT_FALSE(f.readItem(item));
}

} // namespace
