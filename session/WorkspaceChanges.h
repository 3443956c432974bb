#pragma once
#include <functional>
#include <map>
#include <vector>

// What a command of the workspace replaced or freed, as a set of flags; windows that show these
// objects redraw or close when told.
enum WorkspaceChange : unsigned {
    DataChanged = 1u << 0,      // DataList and the specimens' labels
    ReferenceChanged = 1u << 1, // the reference file (and so RefSpecimen)
    TreeChanged = 1u << 2,      // TreeMx or the additive tree
    ConsensusChanged = 1u << 3, // AlignedList, RefSpecimen as consensus, WeightMatrix, ...
    FitChanged = 1u << 4,       // HTUWeightMatrix, HTUList, the additive fit
    HtuImagesChanged = 1u << 5,
    LinksChanged = 1u << 6,
    GroupsChanged = 1u << 7, // Groups, and so the OTUs (always with DataChanged)
};

// The observers of one workspace. An observer may stop observing (and others) while it is told:
// each is told only while it is still registered.
class WorkspaceObservers {
public:
    using Observer = std::function<void(unsigned changes)>;

    int add(Observer o) {
        observers_.emplace(++lastId_, std::move(o));
        return lastId_;
    }
    void remove(int id) { observers_.erase(id); }
    void announce(unsigned changes) {
        if (changes == 0) return;
        std::vector<int> ids;
        for (const auto& [id, o] : observers_)
            ids.push_back(id);
        for (int id : ids) {
            auto it = observers_.find(id);
            if (it == observers_.end()) continue;
            Observer o = it->second; // a copy: the observer may remove itself
            o(changes);
        }
    }
    size_t size() const { return observers_.size(); }

private:
    std::map<int, Observer> observers_;
    int lastId_ = 0;
};
