/*
 * Builds a rules Context for one section and hands it to checkSection once the section id is in
 * range.
 */
#include "control/proverka.h"

#include "control/rules.h"

namespace zorbis {

void Proverka(const ControlDataSet &data, const QString &orgIdText, int formId, int sectionId, int chosenParentId,
              ProtocolSink &out)
{
    if (sectionId < 1 || sectionId > 18)
        return;
    rules::Context ctx{data, orgIdText.toInt(), formId, sectionId, chosenParentId, out};
    rules::checkSection(ctx);
}

} // namespace zorbis
