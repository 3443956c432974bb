/*
 * Presents a metafile of fixed pixel size to QPainter and assembles the finished bytes. Painting
 * goes to the engine, which gathers records; data() then puts a header in front and an end record
 * behind them. The header comes last in the making because it states totals known only after
 * painting.
 */
#include "plot/devices/EmfDevice.h"

#include "core/ElmkException.h"
#include "core/SafeFile.h"
#include "plot/devices/EmfPaintEngine.h"
#include "plot/devices/EmfRecords.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int Dpi = 96;
}

EmfDevice::EmfDevice(int width, int height, const QString& application, const QString& picture)
    : width_(std::max(1, width)), height_(std::max(1, height)), application_(application),
      picture_(picture), engine_(std::make_unique<EmfPaintEngine>()) {}

EmfDevice::~EmfDevice() = default;

QPaintEngine* EmfDevice::paintEngine() const {
    return engine_.get();
}

QByteArray EmfDevice::data() const {
    const EmfRecordStream& records = engine_->records();
    const QByteArray eof = EmfEofRecord();
    EmfHeaderInfo info;
    info.width = width_;
    info.height = height_;
    // Drawing may run past the picture, so the bounds are cut to it; they include their last
    // pixel, hence the - 1.
    info.bounds = records.bounds().intersected({0, 0, width_ - 1, height_ - 1});
    info.application = application_;
    info.picture = picture_;
    info.bytes = EmfHeaderSize(application_, picture_) +
                 static_cast<uint32_t>(records.bytes().size() + eof.size());
    // The header and the end record count too.
    info.records = records.count() + 2;
    info.handles = engine_->handleSlots();
    return EmfHeaderRecord(info) + records.bytes() + eof;
}

void EmfDevice::save(const std::string& path) const {
    // Built before the file is opened, so a failure in data() touches no file.
    const QByteArray bytes = data();
    SafeFile file(path);
    file.out().write(bytes.constData(), bytes.size());
    file.commit();
}

int EmfDevice::metric(PaintDeviceMetric m) const {
    switch (m) {
    case PdmWidth:
        return width_;
    case PdmHeight:
        return height_;
    case PdmWidthMM:
        // 960 pixels at 96 dpi are 254 mm.
        return static_cast<int>(std::lround(width_ * 25.4 / Dpi));
    case PdmHeightMM:
        return static_cast<int>(std::lround(height_ * 25.4 / Dpi));
    case PdmNumColors:
        return 0x7fffffff;
    case PdmDepth:
        return 24;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return Dpi;
    case PdmDevicePixelRatio:
        return 1;
    // Qt passes the ratio as an integer in fixed point; this value stands for 1.0.
    case PdmDevicePixelRatioScaled:
        return static_cast<int>(devicePixelRatioFScale());
    default:
        return QPaintDevice::metric(m);
    }
}
