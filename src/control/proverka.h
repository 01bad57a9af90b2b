#pragma once

#include "control/controldataset.h"
#include "control/protocol.h"

namespace zorbis {

// Checks one section of one organisation against its control ratios and
// appends one entry per ratio that does not hold. Section ids outside 1..18
// do nothing. chosenParentId is the PARENT_ID of the organisation chosen in
// the main window: the section 3.5 rules that compare with section 3.1 run
// only when the organisation under control is that head organisation.
void Proverka(const ControlDataSet &data, const QString &orgIdText, int formId, int sectionId, int chosenParentId,
              ProtocolSink &out);

} // namespace zorbis
