#pragma once

#include "db/database.h"
#include "db/programfolder.h"
#include "db/userinterface.h"

namespace zorbis {

// Which window the user meets first.
enum class FirstWindow { Main, BranchRegistration, None };

// The start-up check: reads the database kind and whether any organisation
// exists; on the first start of a head copy imports the organisation list.
// Reports its failures through ui and returns None when the program must end.
FirstWindow startup(const ProgramFolder &folder, UserInterface &ui);

// T_TYPE_DB.TYPE_DB; 1 is a branch copy.
int readDatabaseKind(const Database &db);
bool isBranchCopy(int databaseKind);

// Imports InfoScriptGenerate.xml (read by OrganisationList) into the empty
// T_INSTITUTION in one transaction: a malformed file leaves the table empty,
// so the next start can import a corrected one. Throws Error.
void importOrganisationList(Database &db, const QString &xmlPath);

// "Ошибка подключения к БД - " + the error's text.
QString connectionErrorText(const QString &message);

} // namespace zorbis
