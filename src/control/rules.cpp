/*
 * Dispatches a context to its section's rule table by id. Sections 8 and 18 go through their own
 * functions instead of run, and any other id does nothing.
 */
#include "control/rules.h"

#include "control/ruletable.h"

namespace zorbis::rules {

void checkSection(const Context &ctx)
{
    switch (ctx.sectionId) {
    case 1: run(ctx, section11()); break;
    case 2: run(ctx, section12()); break;
    case 3: run(ctx, section13()); break;
    case 4: run(ctx, section14()); break;
    case 5: run(ctx, section15()); break;
    case 6: run(ctx, section21()); break;
    case 7: run(ctx, section22()); break;
    // Section 8, like 18, combines two rule sets, as blocksOf shows, so it takes a dedicated
    // function.
    case 8: section23(ctx); break;
    case 9: run(ctx, section24()); break;
    case 10: run(ctx, section25()); break;
    case 11: run(ctx, section26()); break;
    case 12: run(ctx, section27()); break;
    case 13: run(ctx, section31()); break;
    case 14: run(ctx, section32()); break;
    case 15: run(ctx, section33()); break;
    case 16: run(ctx, table341()); break;
    case 17: run(ctx, table342()); break;
    case 18: section35(ctx); break;
    default: break;
    }
}

} // namespace zorbis::rules
