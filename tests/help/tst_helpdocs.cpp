// The help documents as delivered in the program folder: they describe
// every command the user can see, their pictures exist and show something,
// and the filling instructions cover every section and row of the form.
#include "app/core/startup.h"
#include "app/tfrmdata.h"
#include "control/ratiocatalogue.h"
#include "db/constants.h"
#include "db/error.h"
#include "form/organisation.h"
#include "helpdocs/instructions.h"
#include "testfolder.h"

#include <QAction>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace zorbis;
using zorbis::test::TestFolder;

namespace {

// Reads the whole file as UTF-8. A file that cannot be opened yields an empty string, so every
// contains() check made against it then fails.
QString read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Both helpers resolve the paths through ProgramFolder on the test's program directory. They read
// the documents delivered with the build, not copies in a TestFolder.
QString helpText() { return read(ProgramFolder(test::programDir()).helpFile()); }

QString instructionsText() { return read(ProgramFolder(test::programDir()).instructions()); }

} // namespace

// Each slot checks one property of the delivered documents on its own. Slots that need a database
// build their own TestFolder.
class TestHelpDocs : public QObject
{
    Q_OBJECT

private slots:
    // Every command shown for a head organisation or for a branch is described.
    void helpDescribesEveryShownCommand()
    {
        TestFolder dir;
        // The organisation list is copied in so that startup has organisations to load. Startup
        // must answer with the main window, or the window below has nothing to switch between.
        dir.copyFromProgram(QStringLiteral("InfoScriptGenerate.xml"));
        RecordingUserInterface ui;
        QCOMPARE(startup(dir.folder(), ui), FirstWindow::Main);
        const QVector<Organisation> orgs = loadOrganisations(Database(dir.folder().database()));
        TfrmData window(dir.folder(), ui);
        window.show();
        QSet<QString> shown;
        // Captions are gathered across every organisation because the set of visible commands can
        // differ between a head organisation and a branch. Only actions whose object name starts
        // with dxBar are counted.
        for (const Organisation &o : orgs) {
            QVERIFY(window.setCurrentOrganisation(o.id));
            for (QAction *a : window.findChildren<QAction *>())
                if (a->isVisible() && a->objectName().startsWith(QStringLiteral("dxBar")))
                    shown.insert(a->text());
        }
        // Keeps the check from passing trivially, as it would if no action matched the prefix and
        // the set stayed empty.
        QVERIFY(shown.size() > 10);
        const QString help = helpText();
        // Each caption must appear verbatim in the help text. The caption that is missing is
        // printed on failure.
        for (const QString &caption : shown)
            QVERIFY2(help.contains(caption), qPrintable(caption));
    }

    void picturesExistAndShowSomething()
    {
        const QString help = helpText();
        // Captures the src attribute of each img tag. The path is then read relative to the
        // program directory.
        QRegularExpression img(QStringLiteral("<img src=\"([^\"]+)\""));
        int count = 0;
        for (const QRegularExpressionMatch &m : img.globalMatch(help)) {
            ++count;
            const QString path = test::programDir() + QLatin1Char('/') + m.captured(1);
            const QImage image(path);
            QVERIFY2(!image.isNull(), qPrintable(path));
            // A picture must load and be at least 300 by 100 pixels.
            QVERIFY2(image.width() >= 300 && image.height() >= 100, qPrintable(path));
            // A window that failed to paint comes out in one colour.
            QSet<QRgb> colours;
            // Samples every seventh pixel in both directions. A 700×300 image gives 100 × 43 =
            // 4300 samples, and these must hold more than 20 distinct colours.
            for (int y = 0; y < image.height(); y += 7)
                for (int x = 0; x < image.width(); x += 7)
                    colours.insert(image.pixel(x, y));
            QVERIFY2(colours.size() > 20, qPrintable(path));
        }
        // At least three pictures must be referenced, so a help text with its images removed does
        // not pass with zero iterations.
        QVERIFY(count >= 3);
    }

    void instructionsCoverEverySectionAndRow()
    {
        TestFolder dir;
        // The fresh folder supplies only the database the sections are read from; the instructions
        // come from the program directory.
        Database db(dir.folder().database());
        const QString html = instructionsText();
        // The sections marker must not survive in the delivered document.
        QVERIFY(!html.contains(QStringLiteral("<!-- sections -->")));
        RecordSet sections =
            db.query(QStringLiteral("SELECT ID_SECTION, NAME_SHORT, CAPTION FROM T_SECTION WHERE ID_FORM = 227"));
        // Form 227 must have exactly 18 sections.
        QCOMPARE(sections.count(), 18);
        for (; !sections.eof(); sections.next()) {
            const int id = sections.value(QStringLiteral("ID_SECTION")).toInt();
            // The caption is HTML-escaped as the document stores it; NAME_SHORT is used as it is.
            // A caption "A & B" must appear as "A &amp; B" inside the h2.
            const QString heading = QStringLiteral("<h2>Раздел %1. %2</h2>")
                                        .arg(sections.value(QStringLiteral("NAME_SHORT")).toString(),
                                             sections.value(QStringLiteral("CAPTION")).toString().toHtmlEscaped());
            const qsizetype start = html.indexOf(heading);
            QVERIFY2(start >= 0, qPrintable(heading));
            // The block runs from the heading to the next </section> after it. Rows and ratios are
            // searched only there, so a name that appears in another section does not count.
            const qsizetype end = html.indexOf(QStringLiteral("</section>"), start);
            const QString block = html.mid(start, end - start);

            RecordSet rows =
                db.query(QStringLiteral("SELECT NAME_ROW FROM T_FORM_ROW WHERE ID_FORM = 227 AND ID_SECTION = :S"),
                         {{QStringLiteral("S"), id}});
            // A section without rows would make the row check pass empty, so at least one row is
            // required.
            QVERIFY(rows.count() > 0);
            for (; !rows.eof(); rows.next()) {
                const QString row = rows.value(QStringLiteral("NAME_ROW")).toString().toHtmlEscaped();
                QVERIFY2(block.contains(row), qPrintable(QStringLiteral("section %1: %2").arg(id).arg(row)));
            }
            // The ratios beside the section are the section's own.
            const QStringList names = rules::ratioNames(id);
            for (const QString &name : names)
                QVERIFY2(block.contains(QStringLiteral("<li>") + name.toHtmlEscaped() + QStringLiteral("</li>")),
                         qPrintable(QStringLiteral("section %1: %2").arg(id).arg(name)));
        }
    }

    void instructionsTemplateWithoutItsPlaceIsRefused()
    {
        TestFolder dir;
        Database db(dir.folder().database());
        // A template "<html></html>" has no place to put the sections, so building the
        // instructions from it must throw Error.
        QVERIFY_THROWS_EXCEPTION(Error,
                                 helpdocs::instructions(db, constants::kFormId, QStringLiteral("<html></html>")));
    }
};

QTEST_MAIN(TestHelpDocs)
#include "tst_helpdocs.moc"
