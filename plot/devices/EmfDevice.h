#pragma once
#include <QByteArray>
#include <QPaintDevice>
#include <QString>

#include <memory>
#include <string>

class EmfPaintEngine;

// A paint device that records an enhanced metafile (EMF) of width x height pixels at 96 dpi.
// The header's description holds the application and picture names (e.g. "Pintaro",
// "Scatter plot"); with both empty the metafile has no description.
class EmfDevice : public QPaintDevice {
public:
    EmfDevice(int width, int height, const QString& application, const QString& picture);
    ~EmfDevice() override;
    EmfDevice(const EmfDevice&) = delete;
    EmfDevice& operator=(const EmfDevice&) = delete;

    QPaintEngine* paintEngine() const override;
    // The complete file, after the painter has ended.
    QByteArray data() const;
    // Writes the file through a temporary file; raises ElmkException on failure.
    void save(const std::string& path) const;

protected:
    int metric(PaintDeviceMetric m) const override;

private:
    int width_;
    int height_;
    QString application_;
    QString picture_;
    std::unique_ptr<EmfPaintEngine> engine_;
};
