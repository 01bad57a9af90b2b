/*
 * Presents one organisation's buildings in one row group as a table model over a RecordSet. bind()
 * opens Q_LIST_BUILDING, filters it to that organisation, form, section and row group, and makes
 * T_DATA its update target. It also adds a calculated name column from T_DIC_Building. Each
 * column's kind decides how data() shows a value and which values setData() accepts, and every
 * accepted edit is posted at once. Errors are caught and shown through m_ui rather than thrown,
 * and model resets bracket each replacement of the record set.
 */
#include "form/buildingmodel.h"

#include "db/constants.h"
#include "db/error.h"
#include "db/numbertext.h"

#include <algorithm>

namespace zorbis {

namespace {

const QString kCaptionMessage = QStringLiteral("Сообщение");
const QString kCaptionError = QStringLiteral("Ошибка");
const QString kBadValue = QStringLiteral("Некорректное значение");

// Years outside kFirstYear..kLastYear are refused. isValidYear also lets 0 through, which Gr7's
// header uses for "no major repair".
constexpr int kFirstYear = 1600;
constexpr int kLastYear = 2018;

const QVector<BuildingCode> &yesNoCodes()
{
    static const QVector<BuildingCode> codes{
        {0, QStringLiteral("не выбрано - 0")},
        {1, QStringLiteral("да - 1")},
        {2, QStringLiteral("нет - 2")},
    };
    return codes;
}

// The texts keep their double blanks: they are the form's own wording.
const QVector<BuildingCode> &teachingWiFiCodes()
{
    static const QVector<BuildingCode> codes{
        {0, QStringLiteral("не выбрано - 0")},
        {1, QStringLiteral("код 1 - Wi-Fi охватывает более половины площади здания и доступен для работников "
                           "образовательной организации и обучающихся")},
        {2, QStringLiteral("код 2 - Wi-Fi охватывает более половины площади здания и доступен только для "
                           "работников образовательной организации")},
        {3, QStringLiteral("код 3 - Wi-Fi охватывает менее половины площади здания и доступен для работников "
                           "образовательной организации и обучающихся")},
        {4, QStringLiteral("код 4 - Wi-Fi охватывает менее половины площади здания и доступен только для "
                           "работников образовательной организации")},
        {5, QStringLiteral("код 5 -  в здании отсутствует Wi-Fi  ")},
    };
    return codes;
}

const QVector<BuildingCode> &dormitoryWiFiCodes()
{
    static const QVector<BuildingCode> codes{
        {0, QStringLiteral("не выбрано - 0")},
        {5, QStringLiteral("код 5 -  отсутствует Wi-Fi")},
        {6, QStringLiteral("код 6 -  есть Wi-Fi")},
    };
    return codes;
}

// Year, name and row number columns have no code list. data() shows their stored value, and
// setData() checks years separately.
const QVector<BuildingCode> &noCodes()
{
    static const QVector<BuildingCode> none;
    return none;
}

} // namespace

BuildingModel::BuildingModel(Database &db, int formId, UserInterface &ui, QObject *parent)
    : QAbstractTableModel(parent), m_db(&db), m_formId(formId), m_ui(ui)
{}

// Gr6 and Gr7 hold years, Gr3 to Gr5 yes/no codes, and any column not named here, Gr8 among them,
// falls to Wi-Fi.
BuildingModel::Kind BuildingModel::kind(int column)
{
    switch (column) {
    case Bilding: return Kind::Name;
    case IdRow: return Kind::RowNumber;
    case Gr3:
    case Gr4:
    case Gr5: return Kind::YesNo;
    case Gr6:
    case Gr7: return Kind::Year;
    default: return Kind::WiFi;
    }
}

QString BuildingModel::fieldName(int column)
{
    switch (column) {
    case Bilding: return QStringLiteral("Bilding");
    case IdRow: return QStringLiteral("ID_ROW");
    // Value columns are named from GR3 at Gr3, numbered by their distance from Gr3.
    default: return QStringLiteral("GR%1").arg(column - Gr3 + 3);
    }
}

const QVector<BuildingCode> &BuildingModel::codes(int column, int rowGroup)
{
    switch (kind(column)) {
    case Kind::YesNo: return yesNoCodes();
    // Row group 2 is offered the dormitory codes 0, 5 and 6; any other group gets the teaching
    // codes 0 to 5.
    case Kind::WiFi: return rowGroup == 2 ? dormitoryWiFiCodes() : teachingWiFiCodes();
    default: return noCodes();
    }
}

bool BuildingModel::isValidYear(double value) { return value == 0 || (value >= kFirstYear && value <= kLastYear); }

void BuildingModel::readDictionary()
{
    m_names.clear();
    // Fills m_names with building names keyed by ID_DIC.
    const RecordSet dic = m_db->query(QStringLiteral("SELECT ID_DIC, NAME FROM T_DIC_Building"));
    for (int i = 0; i < dic.count(); ++i)
        m_names.insert(dic.valueAt(i, 0).toInt(), dic.valueAt(i, 1).toString());
}

void BuildingModel::bind(int orgId, int row)
{
    // An edit still open on the previous rows is posted, or cancelled with a message, before those
    // rows go.
    finishEdit();
    beginResetModel();
    // m_org stays 0 and m_rs stays empty until every step succeeds, so a failure leaves an empty
    // model; m_row is set either way.
    m_org = 0;
    m_row = row;
    m_rs = RecordSet();
    try {
        readDictionary();
        RecordSet rs = m_db->openQuery(QStringLiteral("Q_LIST_BUILDING"));
        rs.setUpdateTarget(m_db, QStringLiteral("T_DATA"),
                           {QStringLiteral("ID"), QStringLiteral("ID_FORM"), QStringLiteral("ID_SECTION"),
                            QStringLiteral("ID_ROW"), QStringLiteral("Dic_Val")});
        const int dicCol = rs.fieldIndex(QStringLiteral("Dic_Val"));
        // The calculated field keeps its own copy of the names, so a later readDictionary does not
        // change a record set already bound. A name of 130 characters shows its first 100.
        const QHash<int, QString> names = m_names;
        rs.addCalculatedField(QStringLiteral("Bilding"), [names, dicCol](const QVector<QVariant> &r) {
            return QVariant(names.value(r.value(dicCol).toInt()).left(100));
        });
        // Only this organisation's rows of this form, section and row group are kept.
        rs.setFilter(QStringLiteral("[ID]=%1 AND ID_FORM=%2 AND ID_SECTION=%3 AND [ID_ROW]=%4")
                         .arg(orgId)
                         .arg(m_formId)
                         .arg(constants::kBuildingsSection)
                         .arg(row));
        rs.setFiltered(true);
        m_rs = std::move(rs);
        m_org = orgId;
    } catch (const Error &e) {
        // endResetModel runs on the failure path too, so every beginResetModel is paired.
        endResetModel();
        m_ui.message(kCaptionError, e.message(), MessageIcon::Warning);
        return;
    }
    endResetModel();
}

void BuildingModel::unbind()
{
    finishEdit();
    beginResetModel();
    m_rs = RecordSet();
    m_org = 0;
    endResetModel();
}

void BuildingModel::setDatabase(Database &db)
{
    beginResetModel();
    m_db = &db;
    m_rs = RecordSet();
    m_org = 0;
    endResetModel();
}

void BuildingModel::finishEdit()
{
    try {
        m_rs.finishEdit();
    } catch (const Error &e) {
        m_rs.cancel();
        m_ui.message(kCaptionError, e.message(), MessageIcon::Warning);
    }
}

bool BuildingModel::removeBuilding(int row)
{
    // Removal works only in Browse state, so a row is never removed under an unfinished edit.
    if (row < 0 || row >= m_rs.count() || m_rs.state() != RecordSet::State::Browse)
        return false;
    bool removed = false;
    // The view is reset as a whole rather than told of one removed row.
    beginResetModel();
    try {
        m_rs.setPosition(row);
        m_rs.remove();
        removed = true;
    } catch (const Error &e) {
        endResetModel();
        m_ui.message(kCaptionError, e.message(), MessageIcon::Warning);
        return false;
    }
    endResetModel();
    return removed;
}

int BuildingModel::dicVal(int row) const { return m_rs.valueAt(row, QStringLiteral("Dic_Val")).toInt(); }

int BuildingModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_rs.count(); }

int BuildingModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant BuildingModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rs.count())
        return {};
    const int col = index.column();
    const QVariant v = m_rs.valueAt(index.row(), fieldName(col));

    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        switch (kind(col)) {
        case Kind::Name: return v.toString();
        // Row numbers are padded to two digits: 1 shows as "01".
        case Kind::RowNumber: return QStringLiteral("%1").arg(v.toInt(), 2, 10, QLatin1Char('0'));
        case Kind::Year: return numtext::general(v.toDouble());
        case Kind::YesNo:
        case Kind::WiFi:
            // A stored value with no code in the column's list shows as the bare number. GR8 = 6
            // reads as the "код 6" text in row group 2, but as "6" in group 1, whose list lacks 6.
            for (const BuildingCode &c : codes(col, m_row))
                if (c.code == v.toDouble())
                    return c.text;
            return numtext::general(v.toDouble());
        }
        return {};
    // Editors get a number for every value column and a string only for the name.
    case Qt::EditRole: return kind(col) == Kind::Name ? QVariant(v.toString()) : QVariant(v.toDouble());
    case Qt::TextAlignmentRole:
        switch (kind(col)) {
        case Kind::RowNumber: return int(Qt::AlignCenter);
        case Kind::Name:
        case Kind::WiFi: return int(Qt::AlignLeft | Qt::AlignVCenter);
        default: return int(Qt::AlignRight | Qt::AlignVCenter);
        }
    default: return {};
    }
}

bool BuildingModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // The flags check keeps the name and row number columns from being written.
    if (role != Qt::EditRole || !index.isValid() || index.row() >= m_rs.count() || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int col = index.column();

    // An emptied cell stores 0: the value fields are never left empty.
    double number = 0;
    // Text is trimmed and parsed by numtext::parse; any other valid variant is converted directly,
    // and an invalid one stores 0.
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (!text.isEmpty()) {
            const auto parsed = numtext::parse(text);
            if (!parsed) {
                m_ui.message(kCaptionMessage, kBadValue, MessageIcon::Error);
                return false;
            }
            number = *parsed;
        }
    } else if (value.isValid()) {
        number = value.toDouble();
    }

    bool allowed = true;
    // Examples: 1599 is refused while 0 and 2018 pass; Wi-Fi code 3 in row group 2 is refused
    // because the dormitory list lacks it.
    if (kind(col) == Kind::Year) {
        allowed = isValidYear(number);
    } else {
        const auto &choices = codes(col, m_row);
        allowed =
            std::any_of(choices.begin(), choices.end(), [number](const BuildingCode &c) { return c.code == number; });
    }
    if (!allowed) {
        m_ui.message(kCaptionMessage, kBadValue, MessageIcon::Error);
        return false;
    }

    try {
        m_rs.setPosition(index.row());
        m_rs.setValue(fieldName(col), number);
        // Each cell is posted on its own; if the post fails, the edit is cancelled and a message
        // is shown.
        m_rs.post();
    } catch (const Error &e) {
        m_rs.cancel();
        m_ui.message(kCaptionError, e.message(), MessageIcon::Warning);
        return false;
    }
    // Only the edited cell is reported as changed.
    emit dataChanged(index, index);
    return true;
}

QVariant BuildingModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return QString(); // the row indicator carries no number
    switch (section) {
    // Each header text splits its levels with '|', and its last part is the column's number in the
    // form.
    case Bilding: return QStringLiteral("Наименование показателей|1");
    case IdRow: return QStringLiteral("№  строки|2");
    case Gr3: return QStringLiteral("Здание:|оборудовано системой видеонаблюдения|3");
    case Gr4: return QStringLiteral("Здание:|имеет охрану|4");
    case Gr5: return QStringLiteral("Здание:|доступно для маломобильных групп населения|5");
    case Gr6: return QStringLiteral("Год первоначального ввода в эксплуатацию|6");
    case Gr7:
        return QStringLiteral("Год последнего капитального ремонта (Если в здании не проводился капитальный ремонт, "
                              "то указывается знак «0»)|7");
    case Gr8: return QStringLiteral("Наличие доступа к Wi-Fi|8");
    default: return {};
    }
}

Qt::ItemFlags BuildingModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Only columns from Gr3 on can be edited, so the name and the row number stay read-only.
    if (index.column() >= Gr3)
        f |= Qt::ItemIsEditable;
    return f;
}

} // namespace zorbis
