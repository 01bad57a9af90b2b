#pragma once

#include <QDialog>

class QLabel;

namespace zorbis {

// The About window: the program's name, the version of the running program
// and the maker's site and mail links, which open through the desktop.
// Modal, created when opened and freed when closed. UI thread only.
class TfrmLogo : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmLogo(QWidget *parent = nullptr);

    // Four numbers joined by "." from an application version such as
    // "9.3.26" (missing parts are 0); "0.0.0.0" when there is none or it is
    // not made of numbers.
    static QString versionText(const QString &applicationVersion);

    QLabel *versionLabel() const { return m_version; }
    QLabel *siteLink() const { return m_site; }
    QLabel *mailLink() const { return m_mail; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *m_version = nullptr;
    QLabel *m_site = nullptr;
    QLabel *m_mail = nullptr;
};

} // namespace zorbis
