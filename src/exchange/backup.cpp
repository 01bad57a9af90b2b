#include "exchange/backup.h"

#include "db/constants.h"
#include "db/databasecheck.h"
#include "db/database.h"
#include "db/error.h"
#include "db/lockfile.h"
#include "exchange/ziparchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>
#include <QTemporaryDir>

namespace zorbis {

namespace {

const QString kMessage = QStringLiteral("Сообщение");
const QString kError = QStringLiteral("Ошибка");
const QString kEntry = QStringLiteral("dbzorbis.mdb");
const QString kNotValid = QStringLiteral("Невозможно восстановить резервную копию БД. Резервная БД не восстановлена.");

// The tables the program reads and writes; a copy without one of them is
// not a database of this program.
const QStringList kTables{
    QStringLiteral("T_TYPE_DB"),       QStringLiteral("T_FORMS"),        QStringLiteral("T_REGION"),
    QStringLiteral("T_TITUL_VID"),     QStringLiteral("T_TITUL_KAT"),    QStringLiteral("T_TITUL_STATUS"),
    QStringLiteral("T_TITUL_TYPE"),    QStringLiteral("T_TITUL_OKOGU"),  QStringLiteral("T_TITUL_OKFS"),
    QStringLiteral("T_INSTITUTION"),   QStringLiteral("T_SECTION"),      QStringLiteral("T_SECTION_Appendix"),
    QStringLiteral("T_FORM_ROW"),      QStringLiteral("T_FORM_COL"),     QStringLiteral("T_FORM_COL_Appendix"),
    QStringLiteral("T_Cell_ReadOnly"), QStringLiteral("T_DIC_Building"), QStringLiteral("T_DATA"),
    QStringLiteral("T_ERROR"),         QStringLiteral("T_Control"),      QStringLiteral("T_SAVED_QUERY"),
};

QString native(const QString &path) { return QDir::toNativeSeparators(path); }

// Writes bytes into path through a temporary file beside it and a rename.
void writeWhole(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Error(QStringLiteral("%1: %2").arg(native(path), file.errorString()));
}

QByteArray readWhole(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("%1: %2").arg(native(path), file.errorString()));
    const QByteArray bytes = file.readAll();
    if (bytes.size() != file.size())
        throw Error(QStringLiteral("%1: %2").arg(native(path), file.errorString()));
    return bytes;
}

// The archive's database entry: a plain name, no folder part, any case.
QString databaseEntry(const ZipArchive &archive)
{
    for (const QString &name : archive.entries()) {
        if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
            continue;
        if (name.compare(kEntry, Qt::CaseInsensitive) == 0)
            return name;
    }
    return QString();
}

enum class Test { Valid, NotValid, NoConnection };

// The copy is this program's database of the form: it opens, is sound,
// has the program's tables and holds form 227 in T_FORMS.
Test testCopy(const QString &path, UserInterface &ui)
{
    try {
        Database db(path);
        const RecordSet forms = db.query(QStringLiteral("SELECT ID FROM T_FORMS"));
        bool hasForm = false;
        for (int i = 0; i < forms.count(); ++i)
            hasForm = hasForm || forms.valueAt(i, 0).toInt() == constants::kFormId;
        const RecordSet integrity = db.selectNative(QStringLiteral("PRAGMA integrity_check"), {});
        const bool sound = integrity.count() == 1 && integrity.valueAt(0, 0).toString() == QLatin1String("ok");
        bool tables = true;
        for (const QString &table : kTables)
            tables = tables && !db.tableColumns(table).isEmpty();
        return hasForm && sound && tables ? Test::Valid : Test::NotValid;
    } catch (const Error &e) {
        ui.message(kError,
                   QStringLiteral("Ошибка подключения к резервной БД. Резервная БД не восстановлена. - ") + e.message(),
                   MessageIcon::Warning);
        return Test::NoConnection;
    }
}

// A file the engine would take as part of the copy's state, left by an
// earlier test.
void removeEngineLeftovers(const QString &database)
{
    for (const char *suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(database + QLatin1String(suffix));
}

} // namespace

QString backupArchivePath(const QString &folder) { return QDir(folder).filePath(QStringLiteral("dbzorbis.zip")); }

void tellRestored(UserInterface &ui)
{
    ui.message(kMessage, QStringLiteral("Резервная копия БД восстановлена"), MessageIcon::Information);
}

QString beforeRestoreCopy(const ProgramFolder &folder)
{
    return QDir(folder.copyFolder()).filePath(QStringLiteral("DBZORBIS-before-restore.mdb"));
}

bool MakeBackup(const ProgramFolder &folder, const QString &backupPath, UserInterface &ui)
{
    if (LockFile::inUse(folder.lockFile())) {
        ui.message(kMessage,
                   QStringLiteral("Невозможно создать резервную копию БД.\n\rНаличие активных подключений к БД."),
                   MessageIcon::Error);
        return false;
    }
    if (!QDir().mkpath(backupPath))
        throw Error(QStringLiteral("Не удается создать папку %1").arg(native(backupPath)));
    // The copy is made beside the archive, so a folder that cannot be
    // written says so before any work.
    QTemporaryDir scratch(QDir(backupPath).filePath(QStringLiteral(".dbzorbis-XXXXXX")));
    if (!scratch.isValid())
        throw Error(
            QStringLiteral("Не удается создать файл в папке '%1': %2").arg(native(backupPath), scratch.errorString()));
    const QString copy = scratch.filePath(kEntry);
    {
        // The engine's own copy is consistent even while another program writes.
        Database db(folder.database());
        // A damaged file is refused before it is copied, so that a backup is never a damaged copy.
        checkDatabaseIntact(db);
        db.execNative(QStringLiteral("VACUUM INTO ?"), {copy});
    }
    ZipArchive archive(backupArchivePath(backupPath));
    archive.put(kEntry, readWhole(copy));
    archive.commit();
    return true;
}

RestoreResult RestoreBackup(const ProgramFolder &folder, const QString &archivePath, UserInterface &ui)
{
    if (!QFileInfo(archivePath).isFile()) {
        ui.message(kMessage, QStringLiteral("Файл dbzorbis.zip не выбран."), MessageIcon::Information);
        return RestoreResult::NotValid;
    }
    if (LockFile::inUse(folder.lockFile())) {
        ui.message(kMessage,
                   QStringLiteral("Невозможно восстановить резервную копию БД.\n\rНаличие активных подключений к БД."),
                   MessageIcon::Error);
        return RestoreResult::Refused;
    }

    const ZipArchive archive(archivePath);
    QByteArray bytes;
    try {
        const QString entry = databaseEntry(archive);
        if (entry.isEmpty()) {
            ui.message(kError,
                       QStringLiteral("В архиве %1 нет файла dbzorbis.mdb. Резервная БД не восстановлена.")
                           .arg(native(archivePath)),
                       MessageIcon::Warning);
            return RestoreResult::NotValid;
        }
        // The test copy, the new file and the kept old one need room.
        const qint64 size = archive.entrySize(entry);
        const qint64 live = QFileInfo(folder.database()).size();
        const qint64 available = QStorageInfo(folder.dir()).bytesAvailable();
        if (size < 0 || size > (qint64(1) << 32) || (available >= 0 && 2 * size + live > available)) {
            ui.message(kError,
                       QStringLiteral("Недостаточно места на диске для восстановления: файл БД в архиве занимает "
                                      "%1 МБ, свободно %2 МБ. Резервная БД не восстановлена.")
                           .arg(QString::number(double(size) / (1 << 20), 'f', 1),
                                QString::number(double(available) / (1 << 20), 'f', 1)),
                       MessageIcon::Warning);
            return RestoreResult::NotValid;
        }
        bytes = archive.read(entry);
    } catch (const Error &e) {
        ui.message(kError,
                   QStringLiteral("Архив %1 поврежден или не является архивом ZIP: %2. Резервная БД не восстановлена.")
                       .arg(native(archivePath), e.message()),
                   MessageIcon::Warning);
        return RestoreResult::NotValid;
    }

    const QString copy = QDir(folder.copyFolder()).filePath(QStringLiteral("DBZORBIS.mdb"));
    removeEngineLeftovers(copy);
    writeWhole(copy, bytes);
    const Test test = testCopy(copy, ui);
    if (test != Test::Valid) {
        // A copy that would not open stays in "Copy" for a closer look.
        if (test == Test::NotValid) {
            QFile::remove(copy);
            removeEngineLeftovers(copy);
        }
        ui.message(kError, kNotValid, MessageIcon::Warning);
        return RestoreResult::NotValid;
    }
    QFile::remove(copy);
    removeEngineLeftovers(copy);

    // The database being replaced is kept, so a wrong restore can be undone
    // by hand; with it the journal of a transaction a crash interrupted,
    // which the engine rolls back when the kept copy is opened.
    const QString kept = beforeRestoreCopy(folder);
    removeEngineLeftovers(kept);
    if (QFileInfo(folder.database()).isFile())
        writeWhole(kept, readWhole(folder.database()));
    for (const char *suffix : {"-journal", "-wal"}) {
        const QString journal = folder.database() + QLatin1String(suffix);
        if (QFileInfo(journal).isFile())
            writeWhole(kept + QLatin1String(suffix), readWhole(journal));
    }
    // That journal belongs to the replaced database: left beside the restored
    // one, the engine would roll the old pages onto it at the next opening.
    removeEngineLeftovers(folder.database());
    writeWhole(folder.database(), bytes);
    return RestoreResult::Restored;
}

} // namespace zorbis
