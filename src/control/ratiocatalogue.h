#pragma once

#include <QStringList>
#include <QVector>

namespace zorbis::rules {

// The Names of a section's control ratios as the protocol writes them, so
// that a user can look up a finding: every row and column a loop stands at
// filled in, a building written as "наименование здания". In catalogue
// order, each Name once. buildingRows are the rows whose buildings the
// building loop runs over.
QStringList ratioNames(int sectionId, const QVector<int> &buildingRows = {1, 2});

} // namespace zorbis::rules
