#pragma once

#include "db/database.h"
#include "db/programfolder.h"
#include "db/userinterface.h"
#include "form/requisites.h"

#include <QDialog>
#include <QHash>

class QFormLayout;
class QLabel;
class QPushButton;

namespace zorbis {

class OrganisationChooser;

// The requisites window ("Реквизиты"): names, codes, address, head and the
// person responsible for the form of one organisation, each editor bound to
// a T_INSTITUTION field. A text editor's change is stored when it loses the
// focus, a drop-down choice at once.
//
// The main window records its current organisation in Temp.txt
// (CurrentInst) before creating this window, which opens on the
// organisation recorded there; after exec() returns it runs DbActivate and
// the tab reload, so it comes back to that organisation whatever was chosen
// here. The database outlives the window. UI thread only.
class TfrmInfo : public QDialog
{
    Q_OBJECT

public:
    // databaseKind: T_TYPE_DB.TYPE_DB; the branch buttons show only for 0.
    TfrmInfo(Database &db, const ProgramFolder &folder, int databaseKind, UserInterface &ui, QWidget *parent = nullptr);
    ~TfrmInfo() override;

    // The organisation shown; 0 when none.
    int currentId() const;
    // Stores the pending edit and shows another organisation; false if it is not listed.
    bool setCurrentOrganisation(int id);
    // Stores the shown organisation's pending edit. The name is checked
    // first: an empty name is refused with a message and the edit cancelled.
    bool finishEdit();

    // The editor and the label of a T_INSTITUTION field (nullptr for a
    // field without one).
    QWidget *editor(const QString &field) const;
    QLabel *label(const QString &field) const;
    OrganisationChooser *chooser() const { return m_chooser; }
    QPushButton *addBranchButton() const { return m_addBranch; }
    QPushButton *deleteBranchButton() const { return m_deleteBranch; }
    QPushButton *exitButton() const { return m_exit; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    enum class EditorKind { Line, Text, Combo, Date };
    struct Binding
    {
        QString field;
        EditorKind kind;
        QWidget *editor;
        QLabel *label;
    };

    void createLayout();
    void open();
    void readOrganisations();
    void showRecord(int id);
    void loadEditors();
    void applyOrganisationKind();
    void store(const Binding &b);
    bool checkName();
    bool post();
    void fillCombo(const QString &field, const QVector<RequisiteChoice> &choices);

    QWidget *addEditor(QFormLayout *form, const QString &caption, const QString &field, EditorKind kind, int width);

    Database &m_db;
    ProgramFolder m_folder;
    int m_databaseKind;
    UserInterface &m_ui;
    RequisitesRecord m_record;
    bool m_opened = false;
    bool m_loading = false;
    bool m_nameChanged = false;

    QVector<Binding> m_bindings;
    QHash<QString, int> m_byField;
    OrganisationChooser *m_chooser = nullptr;
    QLabel *m_chooserLabel = nullptr;
    QPushButton *m_addBranch = nullptr;
    QPushButton *m_deleteBranch = nullptr;
    QPushButton *m_exit = nullptr;
};

} // namespace zorbis
