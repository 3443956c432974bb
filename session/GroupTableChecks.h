#pragma once
#include "io/DelimitedTable.h"
#include "session/SpecimenGroups.h"

#include <functional>
#include <string>
#include <vector>

using YesNoProc = std::function<bool(const std::string&)>;

// The group table of the request, with its key column named or chosen (ChooseKeyColumn; the
// report line of the choice is added to `lines`). A named column matching the specimens
// ambiguously is used when the request accepts it or `ask` answers yes. Raises ElmkException
// when no column matches one to one, and for an ambiguous column refused.
TGroupTable KeyedGroupTable(const std::string& path, const TDelimitedTable& t,
                            const GroupRequest& request, const TdataList& data,
                            const YesNoProc& ask, std::vector<std::string>& lines);

// Per specimen: whether it is left out for being matched by a key the table gives two groups.
// Those specimens are left out when the request says so or `ask` answers yes (the report line
// is added to `lines`); else the first such key is refused with its two lines.
std::vector<bool> SpecimensOfTwoGroups(const std::string& path, const TGroupTable& table,
                                       const TGroupKeyMatch& m, const GroupRequest& request,
                                       const YesNoProc& ask, std::vector<std::string>& lines);
