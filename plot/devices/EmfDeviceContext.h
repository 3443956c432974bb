#pragma once
#include "plot/devices/EmfRecords.h"

#include <optional>
#include <vector>

// The state a metafile player keeps while it plays our records: the selected pen, brush and
// font and the text and fill modes. Changes are written only when they differ from what is
// selected. Created objects live in numbered slots of the object table (slot 0 is reserved);
// a replaced object is deleted at once and its slot reused.
class EmfDeviceContext {
public:
    explicit EmfDeviceContext(EmfRecordStream& stream) : s_(stream) {}

    void selectPen(const std::optional<EmfPen>& pen); // no pen: the null pen
    void selectBrush(const std::optional<EmfBrush>& brush);
    void selectFont(const EmfFont& font);
    void setBkMode(uint32_t mode);
    void setBkColor(EmfColor color);
    void setTextColor(EmfColor color);
    void setTextAlign(uint32_t align);
    void setPolyFillMode(uint32_t mode);
    void setStretchBltMode(uint32_t mode);
    // Replaces the clip by the union of boxes; none resets it to the whole picture.
    void setClip(const std::vector<EmfRect>& boxes);

    // Selects stock objects and deletes every object created, so nothing stays alive between
    // painting sessions; the clip is reset too.
    void releaseAll();

    // Slots the header must announce: the highest slot used plus one.
    uint16_t handleSlots() const { return static_cast<uint16_t>(used_.size()); }

private:
    // A created object: its slot, or 0 when a stock object is selected.
    template <class T> struct Selected {
        std::optional<T> wanted;
        uint32_t slot = 0;
        bool known = false;
    };

    uint32_t allocate();
    void release(uint32_t slot);
    template <class T, class Create>
    void select(Selected<T>& sel, const std::optional<T>& wanted, uint32_t stock, Create create);
    void setValue(std::optional<uint32_t>& current, EmfRecordType type, uint32_t value);

    EmfRecordStream& s_;
    std::vector<bool> used_{true}; // slot 0 is the metafile itself
    Selected<EmfPen> pen_;
    Selected<EmfBrush> brush_;
    Selected<EmfFont> font_;
    std::optional<uint32_t> bkMode_, bkColor_, textColor_, textAlign_, fillMode_, stretchMode_;
    std::vector<EmfRect> clip_;
};
