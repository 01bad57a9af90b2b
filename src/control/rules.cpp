#include "control/rules.h"

namespace zorbis::rules {

void checkSection(const Context &ctx)
{
    switch (ctx.sectionId) {
    default:
        break;
    }
}

} // namespace zorbis::rules
