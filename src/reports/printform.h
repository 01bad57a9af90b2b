#pragma once

#include "db/database.h"
#include "db/programfolder.h"
#include "reports/formtemplate.h"
#include "reports/report.h"

#include <memory>

class QTextDocument;

namespace zorbis {

// One print of the form: its template from the program folder with the
// values of the organisation it is printed for. Every print builds a new
// one, so nothing of an earlier print is seen by the next.
class PrintForm
{
public:
    using Kind = FormTemplate::Kind;

    // The blank form, the form filled for orgId ("Отчет"), or the sums of
    // the head organisation parentId with its branches ("Свод"), whose bar
    // codes carry the head's consolidated hash. Throws Error with a
    // message naming the file when the template is missing or lacks one of
    // the bar codes the form requires.
    static Report prepare(const Database &db, const ProgramFolder &folder, Kind kind, int orgId, int parentId);

    // The report laid out in A4 pages (15 mm margins, as the PDF export
    // writes them): printed, previewed and exported as laid out here, with
    // no second layout at the printer's resolution.
    static std::unique_ptr<QTextDocument> document(const Report &report);

    // The caption of the command, the preview's title.
    static QString caption(Kind kind);
};

} // namespace zorbis
