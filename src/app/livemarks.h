#pragma once

#include "reports/controlmarks.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVector>

class QAction;
class QPushButton;
class QTimer;

namespace zorbis {

class ControlMarkOverlay;
class SectionTab;
class TfrmData;

// The control of the chosen organisation kept up to date while the user
// types: after every posted value (typing, paste, undo, Delete) it is run
// again in memory, once the user has paused for a moment, and the section
// grids mark the cells of the failing ratios. The status bar counts them
// ("Ошибок контроля: N"); a click there runs "Протокол контроля". The
// command "Отмечать ошибки контроля в ячейках" of the "Контроль" menu
// switches all of it off and on; the choice is kept in the program
// folder's settings file. Owned by the main window; UI thread only.
class LiveMarks : public QObject
{
    Q_OBJECT

public:
    static constexpr int kPauseMs = 250;

    explicit LiveMarks(TfrmData *window);
    ~LiveMarks() override;

    bool isOn() const;
    void setOn(bool on);
    const ControlMarks &marks() const { return m_marks; }
    // The counter in the status bar and the menu command.
    QPushButton *counter() const { return m_counter; }
    QAction *switchAction() const { return m_switch; }
    // The overlay over a grid of a section tab, nullptr before the tab is shown.
    ControlMarkOverlay *overlay(const QObject *grid) const;

    // Runs the check now (the pause has passed, or the organisation changed).
    void recheck();
    // Asks for a check once the user pauses.
    void schedule();

signals:
    // After every check, with the number of failing ratios.
    void checked(int count);

private:
    void attachTabs();
    void attach(SectionTab *tab);
    void clearMarks();
    void showCount();
    QString settingsFile() const;

    TfrmData *m_window;
    QTimer *m_timer;
    QPushButton *m_counter;
    QAction *m_switch;
    ControlMarks m_marks;
    QSet<SectionTab *> m_attached;
    QVector<QPointer<ControlMarkOverlay>> m_overlays;
    bool m_buildingsAttached = false;
    int m_checkedOrg = 0;
};

} // namespace zorbis
