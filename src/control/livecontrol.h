#pragma once

#include "control/protocol.h"
#include "db/database.h"

#include <QVector>

namespace zorbis {

// The control of one organisation as "Протокол контроля" runs it, entry for
// entry and in the same order, but into memory: T_ERROR and the protocol
// the user last printed stay as they are. The grids re-run it after every
// posted value to mark the cells that break a ratio.
// An organisation without data gets its requisite entries only, as the
// protocol would hold them after the "no data" message.
QVector<ProtocolEntry> controlInMemory(const Database &db, int orgId, int chosenParentId);

} // namespace zorbis
