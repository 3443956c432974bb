#pragma once
#include <QByteArray>
#include <QString>

#include <cstdint>

// A point in device pixels.
struct EmfPoint {
    int32_t x = 0;
    int32_t y = 0;
};

// A rectangle in device pixels with inclusive edges; the empty rectangle has right < left.
struct EmfRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = -1;
    int32_t bottom = -1;

    bool empty() const { return right < left || bottom < top; }
    EmfRect united(const EmfRect& o) const;
    EmfRect intersected(const EmfRect& o) const;
};

// The records of an enhanced metafile after its header: little-endian fields, each record padded
// to a multiple of four bytes, counted, and the union of the pixels the drawing records touch.
class EmfRecordStream {
public:
    void begin(uint32_t type);
    void u8(uint8_t v);
    void u16(uint16_t v);
    void u32(uint32_t v);
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void f32(float v);
    void point(EmfPoint p);
    void rect(const EmfRect& r);
    void raw(const QByteArray& bytes) { data_.append(bytes); }
    void utf16(const QString& text); // UTF-16LE code units, no terminator
    void padTo4();
    // Patches the record's size; the record is padded to a multiple of four bytes.
    void end();

    // Bytes written so far in the current record.
    int recordOffset() const { return static_cast<int>(data_.size()) - start_; }
    void addBounds(const EmfRect& r) { bounds_ = bounds_.united(r); }

    const QByteArray& bytes() const { return data_; }
    uint32_t count() const { return count_; }
    EmfRect bounds() const { return bounds_; }

private:
    QByteArray data_;
    int start_ = -1;
    uint32_t count_ = 0;
    EmfRect bounds_;
};
