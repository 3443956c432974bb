#pragma once
#include "core/Specimen.h"
#include "io/GroupTable.h"

#include <memory>
#include <string>
#include <vector>

// How to read a group table: its columns (an empty key column: the one matching the specimens
// one to one; an empty group column: the default of SelectGroupColumns), and what may be
// accepted or left out without asking.
struct GroupRequest {
    std::string keyColumn, groupColumn;
    bool dropUngrouped = false;
    // A named key column matching the specimens ambiguously (a key matched by several
    // specimens, a specimen by several rows) is used without asking.
    bool sharedKeys = false;
    // The specimens of a key the table gives two groups are left out without asking.
    bool dropAmbiguous = false;
};

// Specimens grouped into OTUs (species, say) by a group table.
struct TSpecimenGroups {
    std::string column;              // the group column's name
    std::vector<std::string> names;  // the groups, in the order they first appear in the data
    std::vector<int> groupOf;        // per specimen of the data: its group (0-based), -1 none
    std::vector<std::string> labels; // per specimen: the name it was matched by
    // The group table as read and, per specimen, its row there (-1 none): the table's other
    // columns are variables of the specimens.
    std::shared_ptr<const TDelimitedTable> table;
    std::vector<int> rows;

    int nGroups() const { return int(names.size()); }
    int nGrouped() const;
    // Specimens per group.
    std::vector<int> counts() const;
};

// How the table's keys met the specimens.
struct TGroupKeyMatch {
    bool byImage = false;                          // keys matched to image names, not IDs
    std::vector<int> rowOf;                        // per specimen: its row, -1 none
    std::vector<size_t> specimensWithoutRow;       // specimen indexes
    std::vector<size_t> rowsWithoutSpecimen;       // row indexes
    std::vector<std::vector<size_t>> matchedTwice; // specimens sharing one key, per such key
    std::vector<size_t> onSeveralRows;      // specimens whose key is on several rows, one group
    std::vector<std::string> specimenNames; // the names compared with the keys

    int nMatched() const;
    // Not one to one: a key matched by several specimens, or a specimen by several rows.
    bool ambiguous() const { return !matchedTwice.empty() || !onSeveralRows.empty(); }
};

// The image name without its folder and extension: "C:\img\IMG_3526.JPG" -> "IMG_3526".
std::string ImageStem(const std::string& image);

// Matches each specimen's ID (trimmed; a label the reader gave from the specimen's place is no
// ID) to the keys; when no key matches any ID, each specimen's image name without folder and
// extension.
TGroupKeyMatch MatchGroupKeys(const TGroupTable& table, const TdataList& data);

// The report lines of what did not match: specimens without a row, rows without a specimen
// (the first 10 of each, with the count, each with the closest name of the other side within
// two edits), then the ambiguity lines.
std::vector<std::string> GroupMismatchLines(const TGroupKeyMatch& m, const TGroupTable& table);

// The lines of what is not one to one (the first 10 of each, with the count): keys matched by
// several specimens, specimens matched by several rows.
std::vector<std::string> GroupAmbiguityLines(const TGroupKeyMatch& m, const TGroupTable& table);

// The groups of the matched specimens (a row with an empty group cell groups nothing).
TSpecimenGroups GroupSpecimens(const TGroupKeyMatch& m, const TGroupTable& table);
