/*
 * Tracks what a player will have selected at this point of the stream, and appends records to
 * change it. Pens, brushes and fonts go through select, which creates an object in a free slot,
 * selects it and then deletes the one it replaces; plain modes go through setValue, and the clip
 * is compared as a list of boxes. The tracking holds only while all such records are written
 * through here.
 */
#include "plot/devices/EmfDeviceContext.h"

#include <limits>
#include <stdexcept>

// Takes the lowest free slot from 1 up and extends the table when there is none. The limit keeps
// the table's size within the 16 bits that handleSlots returns.
uint32_t EmfDeviceContext::allocate() {
    for (size_t i = 1; i < used_.size(); ++i)
        if (!used_[i]) {
            used_[i] = true;
            return static_cast<uint32_t>(i);
        }
    if (used_.size() >= std::numeric_limits<uint16_t>::max())
        throw std::length_error("EMF object table full");
    used_.push_back(true);
    return static_cast<uint32_t>(used_.size() - 1);
}

void EmfDeviceContext::release(uint32_t slot) {
    if (slot == 0) return;
    AppendDeleteObject(s_, slot);
    used_[slot] = false;
}

template <class T, class Create>
void EmfDeviceContext::select(Selected<T>& sel, const std::optional<T>& wanted, uint32_t stock,
                              Create create) {
    // An empty wanted alone can't tell "null object selected" from "nothing selected yet"; without
    // known, the first request for no pen would be skipped and the player's default pen would
    // draw.
    if (sel.known && sel.wanted == wanted) return;
    // The old object is deleted only after its successor is selected, so both hold a slot for a
    // moment: with a pen in slot 1 and a brush in 2, a new pen gets 3, and slot 1 is free for the
    // next object.
    const uint32_t old = sel.slot;
    if (wanted) {
        sel.slot = allocate();
        create(sel.slot, *wanted);
        AppendSelectObject(s_, sel.slot);
    } else {
        sel.slot = 0;
        AppendSelectObject(s_, stock);
    }
    release(old);
    sel.wanted = wanted;
    sel.known = true;
}

void EmfDeviceContext::selectPen(const std::optional<EmfPen>& pen) {
    select(pen_, pen, Gdi::StockNullPen,
           [this](uint32_t slot, const EmfPen& p) { AppendExtCreatePen(s_, slot, p); });
}

void EmfDeviceContext::selectBrush(const std::optional<EmfBrush>& brush) {
    select(brush_, brush, Gdi::StockNullBrush,
           [this](uint32_t slot, const EmfBrush& b) { AppendCreateBrush(s_, slot, b); });
}

void EmfDeviceContext::selectFont(const EmfFont& font) {
    select(font_, std::optional<EmfFont>(font), Gdi::StockSystemFont,
           [this](uint32_t slot, const EmfFont& f) { AppendCreateFont(s_, slot, f); });
}

void EmfDeviceContext::setValue(std::optional<uint32_t>& current, EmfRecordType type,
                                uint32_t value) {
    // An unset optional equals no value, so the first call for a mode writes its record.
    if (current == value) return;
    AppendValueRecord(s_, type, value);
    current = value;
}

void EmfDeviceContext::setBkMode(uint32_t mode) {
    setValue(bkMode_, EmfRecordType::SetBkMode, mode);
}

void EmfDeviceContext::setBkColor(EmfColor color) {
    setValue(bkColor_, EmfRecordType::SetBkColor, color);
}

void EmfDeviceContext::setTextColor(EmfColor color) {
    setValue(textColor_, EmfRecordType::SetTextColor, color);
}

void EmfDeviceContext::setTextAlign(uint32_t align) {
    setValue(textAlign_, EmfRecordType::SetTextAlign, align);
}

void EmfDeviceContext::setPolyFillMode(uint32_t mode) {
    setValue(fillMode_, EmfRecordType::SetPolyFillMode, mode);
}

void EmfDeviceContext::setStretchBltMode(uint32_t mode) {
    setValue(stretchMode_, EmfRecordType::SetStretchBltMode, mode);
}

void EmfDeviceContext::setClip(const std::vector<EmfRect>& boxes) {
    const auto same = [](const std::vector<EmfRect>& a, const std::vector<EmfRect>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].left != b[i].left || a[i].top != b[i].top || a[i].right != b[i].right ||
                a[i].bottom != b[i].bottom)
                return false;
        return true;
    };
    // clip_ starts empty, meaning the whole picture, so a drawing without clips writes no clip
    // record.
    if (same(boxes, clip_)) return;
    // One rectangle is the most widely understood form: reset, then intersect with it.
    if (boxes.size() == 1) {
        AppendSelectClipRegion(s_, {});
        AppendIntersectClipRect(s_, boxes.front());
    } else {
        AppendSelectClipRegion(s_, boxes);
    }
    clip_ = boxes;
}

void EmfDeviceContext::releaseAll() {
    // Stock objects take the places of ours before they are deleted.
    const auto drop = [this](auto& sel, uint32_t stock) {
        if (sel.slot == 0) return;
        AppendSelectObject(s_, stock);
        release(sel.slot);
        // Forgets the selection, so the next session creates its object anew even if it wants the
        // same one. A null object, which has no slot, stays selected and known.
        sel = {};
    };
    drop(pen_, Gdi::StockBlackPen);
    drop(brush_, Gdi::StockWhiteBrush);
    drop(font_, Gdi::StockSystemFont);
    setClip({});
}
