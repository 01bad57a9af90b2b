#pragma once

#include "db/database.h"

#include <QString>

namespace zorbis {

// The templates of the printed form, made from the same metadata that
// builds the section grids (titles, units, rows, columns, crossed-out
// cells), so that paper and grid always agree. The build writes them into
// the program folder; a site may edit them there.
//
// A template is HTML with mustache tags: a cell is {{R<section>_S<row>_C<column>}},
// the title page shows the columns of Q_Titul by name, section 1.2 repeats
// over the data set frDS_R2, and the bar codes are images
// <img src="{{Barcode1}}"> ... and <img src="{{BarCode_ID}}">.
class FormTemplate
{
public:
    enum class Kind { Blank, Filled, Consolidated };

    // The template's file name in the program folder.
    static QString fileName(Kind kind);
    // How many hash bar codes the template carries (Barcode1 ... BarcodeN).
    static int barCodeCount(Kind kind);

    // The whole template; throws Error when the metadata cannot be read.
    static QString generate(const Database &db, Kind kind);
};

} // namespace zorbis
