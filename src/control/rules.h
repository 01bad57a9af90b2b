#pragma once

#include "control/controldataset.h"
#include "control/protocol.h"

namespace zorbis::rules {

// What one Proverka call checks and where its findings go.
struct Context
{
    const ControlDataSet &data;
    int orgId;
    int formId;
    int sectionId;
    int chosenParentId;
    ProtocolSink &out;
};

// Runs the control ratios of ctx.sectionId (1..18) in catalogue order.
void checkSection(const Context &ctx);

} // namespace zorbis::rules
