#pragma once

#include "control/controldataset.h"

#include <QPair>
#include <QVector>

namespace zorbis::bench {

// Values for every row the form has (section, row) that pass the control
// ratios of a branch (or, with head, of a head organisation): random values
// first, then every ratio that does not hold is mended by raising the
// smaller side (lowering only against a fixed bound) until a whole pass over
// the catalogue mends nothing. Section 1.2 gets `buildings` buildings per
// row, named by classifier ids 1..48. Returns empty records when the values
// do not settle, which the caller reports.
QVector<ControlRecord> passingRecords(const QVector<QPair<int, int>> &rows, quint32 seed, bool head, int buildings = 3);

// The classifier id of a section 1.2 record made above.
inline int buildingId(const ControlRecord &r) { return r.empty.toInt(); }

} // namespace zorbis::bench
