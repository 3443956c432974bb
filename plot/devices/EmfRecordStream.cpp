/*
 * Builds metafile records one after another in a single byte array. begin() writes the type and a
 * zero size, the field writers append little-endian values, and end() pads the record and fills in
 * its size, so a record's fields must all be written between those two calls. The rectangle
 * operations treat edges as inclusive and supply the union that the stream keeps as its bounds.
 */
#include "plot/devices/EmfRecordStream.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

EmfRect EmfRect::united(const EmfRect& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
            std::max(bottom, o.bottom)};
}

EmfRect EmfRect::intersected(const EmfRect& o) const {
    EmfRect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
              std::min(bottom, o.bottom)};
    return r.empty() ? EmfRect{} : r;
}

void EmfRecordStream::begin(uint32_t type) {
    if (start_ >= 0) throw std::logic_error("EMF record begun inside another");
    start_ = static_cast<int>(data_.size());
    u32(type);
    u32(0); // size, patched by end()
}

void EmfRecordStream::u8(uint8_t v) {
    data_.append(static_cast<char>(v));
}

void EmfRecordStream::u16(uint16_t v) {
    u8(static_cast<uint8_t>(v & 0xff));
    u8(static_cast<uint8_t>(v >> 8));
}

void EmfRecordStream::u32(uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8)
        u8(static_cast<uint8_t>((v >> shift) & 0xff));
}

void EmfRecordStream::f32(float v) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    u32(bits);
}

void EmfRecordStream::point(EmfPoint p) {
    i32(p.x);
    i32(p.y);
}

void EmfRecordStream::rect(const EmfRect& r) {
    i32(r.left);
    i32(r.top);
    i32(r.right);
    i32(r.bottom);
}

void EmfRecordStream::utf16(const QString& text) {
    for (QChar c : text)
        u16(c.unicode());
}

void EmfRecordStream::padTo4() {
    // Counts from the start of the array, which suits the current record because end() leaves each
    // finished one at a multiple of four.
    while (data_.size() % 4 != 0)
        u8(0);
}

void EmfRecordStream::end() {
    if (start_ < 0) throw std::logic_error("EMF record ended without a beginning");
    padTo4();
    // Includes type, size and padding: a record with one 32-bit value has size 12.
    const auto size = static_cast<uint32_t>(data_.size() - start_);
    for (int i = 0; i < 4; ++i)
        data_[start_ + 4 + i] = static_cast<char>((size >> (8 * i)) & 0xff);
    start_ = -1;
    ++count_;
}
