#include "EmfReader.h"
#include "EmfTestPicture.h"
#include "TestSupport.h"

#include "core/ElmkException.h"
#include "plot/devices/EmfDevice.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {
constexpr uint32_t Signature = 0x464D4520; // " EMF"

const QString PintaroDescription =
    QString("Pintaro") + QChar(0) + "Scatter plot" + QChar(0) + QChar(0);

TEST(EmfHeader, DescribesTheWholeFile) {
    const QByteArray data = PaintEmf(300, 200, DrawKnownPicture);
    const EmfFile f = ReadEmf(data);
    ASSERT_TRUE(f.problems.empty()) << f.problems.front();
    ASSERT_GE(f.records.size(), 3u);
    const EmfRecord& h = f.records.front();
    EXPECT_EQ(h.type, emr::Header);
    EXPECT_EQ(h.u32(40), Signature);
    EXPECT_EQ(h.u32(44), 0x10000u);
    EXPECT_EQ(h.u32(48), static_cast<uint32_t>(data.size()));
    EXPECT_EQ(h.u32(52), f.records.size());
    uint32_t sum = 0;
    for (const EmfRecord& r : f.records) {
        EXPECT_EQ(r.size() % 4, 0u);
        sum += r.size();
    }
    EXPECT_EQ(sum, static_cast<uint32_t>(data.size()));
    EXPECT_EQ(f.records.back().type, emr::Eof);
    EXPECT_EQ(f.records.back().size(), 20u);
    EXPECT_EQ(f.count(emr::Eof), 1u);
    EXPECT_EQ(f.count(emr::Header), 1u);

    // Bounds in pixels (inclusive), frame in hundredths of a millimetre at 96 dpi.
    EXPECT_EQ(h.rect(8), (std::vector<int32_t>{0, 0, 299, 199}));
    EXPECT_EQ(h.rect(24), (std::vector<int32_t>{0, 0, 7938, 5292}));
    // The reference device is 96 dpi: pixels / millimetres * 25.4.
    EXPECT_DOUBLE_EQ(h.i32(72) * 25.4 / h.i32(80), 96.0);
    EXPECT_DOUBLE_EQ(h.i32(76) * 25.4 / h.i32(84), 96.0);
    EXPECT_EQ(h.i32(100), h.i32(80) * 1000);

    ASSERT_EQ(h.u32(60), 22u);
    ASSERT_EQ(h.u32(64), 108u);
    EXPECT_EQ(h.utf16(108, 22), PintaroDescription);
    EXPECT_EQ(h.size(), 108u + 44u);

    // Every object is created in the table the header announces and released at the end.
    const auto faults = PlayObjects(f);
    EXPECT_TRUE(faults.empty()) << faults.front();
}

TEST(EmfHeader, NoDescriptionWhenBothNamesAreEmpty) {
    EmfDevice device(10, 10, "", "");
    {
        QPainter p(&device);
        p.drawLine(0, 0, 9, 9);
    }
    const EmfFile f = ReadEmf(device.data());
    ASSERT_TRUE(f.problems.empty());
    const EmfRecord& h = f.records.front();
    EXPECT_EQ(h.u32(60), 0u);
    EXPECT_EQ(h.u32(64), 0u);
    EXPECT_EQ(h.size(), 108u);
}

TEST(EmfHeader, BoundsCoverWhatIsDrawnWithinThePicture) {
    struct Case {
        const char* name;
        std::function<void(QPainter&)> draw;
        std::vector<int32_t> bounds;
    };
    const std::vector<Case> cases = {
        {"nothing", [](QPainter&) {}, {0, 0, -1, -1}},
        {"circle", [](QPainter& p) { p.drawEllipse(QRect(10, 20, 20, 10)); }, {10, 20, 30, 30}},
        {"wide line",
         [](QPainter& p) {
             p.setPen(QPen(Qt::black, 4));
             p.drawLine(10, 50, 60, 50);
         },
         {8, 48, 62, 52}},
        {"beyond the edge",
         [](QPainter& p) { p.drawRect(QRect(50, 50, 100, 100)); },
         {50, 50, 99, 99}},
    };
    for (const Case& c : cases) {
        const EmfFile f = ReadEmf(PaintEmf(100, 100, c.draw));
        EXPECT_EQ(f.records.front().rect(8), c.bounds) << c.name;
    }
}

TEST(EmfHeader, PaintingSessionsAddUp) {
    EmfDevice device(100, 100, "Pintaro", "Scatter plot");
    for (int i = 0; i < 2; ++i) {
        QPainter p(&device);
        p.setBrush(i == 0 ? Qt::red : Qt::blue);
        p.drawEllipse(QRect(10 + 40 * i, 10, 20, 20));
    }
    const QByteArray data = device.data();
    const EmfFile f = ReadEmf(data);
    ASSERT_TRUE(f.problems.empty());
    EXPECT_EQ(f.count(emr::Ellipse), 2u);
    EXPECT_EQ(f.count(emr::CreateBrushIndirect), 2u);
    EXPECT_EQ(f.records.front().u32(48), static_cast<uint32_t>(data.size()));
    EXPECT_EQ(f.records.front().u32(52), f.records.size());
    const auto faults = PlayObjects(f);
    EXPECT_TRUE(faults.empty()) << faults.front();
}

TEST(EmfHeader, ObjectSlotsAreReused) {
    const QByteArray data = PaintEmf(400, 400, [](QPainter& p) {
        for (int i = 0; i < 200; ++i) {
            p.setPen(QColor(i, 0, 0));
            p.setBrush(QColor(0, i, 0));
            p.drawEllipse(QRect(i, i, 10, 10));
        }
        p.setBrush(Qt::blue);
        for (int i = 0; i < 50; ++i)
            p.drawRect(QRect(i, 0, 5, 5));
    });
    const EmfFile f = ReadEmf(data);
    EXPECT_EQ(f.count(emr::CreateBrushIndirect), 201u);
    EXPECT_EQ(f.count(emr::ExtCreatePen), 200u);
    EXPECT_LE(f.records.front().u16(56), 5u); // slot 0 and a few live objects
    const auto faults = PlayObjects(f);
    EXPECT_TRUE(faults.empty()) << faults.front();
}

TEST(EmfHeader, SaveWritesTheFileOrNothing) {
    TempDir dir;
    EmfDevice device(50, 40, "Pintaro", "Scatter plot");
    {
        QPainter p(&device);
        p.drawEllipse(QRect(5, 5, 10, 10));
    }
    const std::string path = dir.file("plot.emf");
    WriteWholeFile(path, "old contents");
    device.save(path);
    const std::string written = ReadWholeFile(path);
    EXPECT_EQ(QByteArray::fromStdString(written), device.data());

    const std::string missing = dir.file("no such folder/plot.emf");
    EXPECT_THROW(device.save(missing), ElmkException);
    EXPECT_EQ(dir.files(), std::vector<std::string>{"plot.emf"});
}
} // namespace
