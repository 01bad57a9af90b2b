#pragma once

#include "control/controldataset.h"
#include "control/protocol.h"
#include "db/database.h"
#include "db/userinterface.h"

namespace zorbis {

// The four validators of the registration codes.
bool CheckOKPO(const QString &code);
bool CheckINN(const QString &code);
bool CheckKPP(const QString &code);
bool CheckOGRN(const QString &code);

// Appends the requisite findings of one organisation (Section_ID 0).
void CheckRequisites(const Database &db, int orgId, int formId, ProtocolSink &out);
// The same for an organisation whose data set of the form has been read:
// whether its rows add up to more than 0 is taken from it when it knows and
// the organisation has no rows of another form.
void CheckRequisites(const Database &db, int orgId, int formId, const ControlDataSet &data, ProtocolSink &out);

// True when the organisation has a filled row in the form.
bool hasData(const Database &db, int orgId, int formId);

// The 18 sections of one organisation into out, over its data set read afresh.
void checkSections(const Database &db, int orgId, int formId, int chosenParentId, ProtocolSink &out);
// The same over a data set read already.
void checkSections(const ControlDataSet &data, int orgId, int formId, int chosenParentId, ProtocolSink &out);

// Requisites, then the 18 sections, of one organisation into out.
void checkOrganisation(const Database &db, int orgId, int formId, int chosenParentId, ProtocolSink &out);

enum class ControlRunResult { NoData, Done };

// "Протокол контроля" for the chosen organisation: empties T_ERROR and writes
// the run's entries in one transaction. NoData after telling the user that
// the organisation has no data (T_ERROR then holds at most its requisite
// entries). A database error throws Error and leaves the previous protocol.
// The main window then calls ProtocolPanel::showProtocol unless NoData.
// written, when given, receives the protocol's report rows as this run
// wrote them (readProtocolReport, read inside the run's transaction).
ControlRunResult runControl(Database &db, int chosenId, int chosenParentId, UserInterface &ui,
                            RecordSet *written = nullptr);
// The same, with the run's entries handed to printer as written instead of
// kept (none after NoData); found receives how many there are.
ControlRunResult runControl(Database &db, int chosenId, int chosenParentId, UserInterface &ui,
                            const ProtocolPrinter &printer, qsizetype &found);

} // namespace zorbis
