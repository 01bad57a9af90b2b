/*
 * Builds a fixed-size About dialog, placing each widget at an absolute position. A white band
 * holds the application icon, or the program's name in large bold when no icon is set, a bold
 * title, and three caption rows whose values line up after the widest caption. The version shown
 * comes from versionText. The site and mail labels act as links through the event filter, which
 * bolds them on hover and opens them on release.
 */
#include "windows/tfrmlogo.h"

#include "windows/support.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QUrl>

namespace zorbis {

TfrmLogo::TfrmLogo(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("О программе"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    setFixedSize(416, 148);

    auto *band = new QFrame(this);
    band->setGeometry(0, 0, 416, 108);
    band->setAutoFillBackground(true);
    QPalette white = band->palette();
    white.setColor(QPalette::Window, Qt::white);
    band->setPalette(white);

    auto *picture = new QLabel(band);
    picture->setGeometry(4, 4, 190, 100);
    picture->setFrameStyle(QFrame::Panel | QFrame::Raised);
    picture->setAlignment(Qt::AlignCenter);
    // Without a window icon, the picture panel shows the name in 20-point bold instead of staying
    // blank.
    if (QApplication::windowIcon().isNull()) {
        picture->setText(QStringLiteral("ZORBIS"));
        QFont big = picture->font();
        big.setPointSize(20);
        big.setBold(true);
        picture->setFont(big);
    } else {
        picture->setPixmap(QApplication::windowIcon().pixmap(96, 96));
    }

    auto *title = new QLabel(QStringLiteral("Программное обеспечение ZORBIS (за 2018 г)"), band);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setWordWrap(true);
    title->setGeometry(206, 4, 202, 28);

    // The values start where the widest caption ends, whatever the font.
    const int tops[] = {34, 51, 68};
    const QString texts[] = {QStringLiteral("Версия:"), QStringLiteral("Сайт:"), QStringLiteral("Эл.почта:")};
    int valueLeft = 256;
    for (int i = 0; i < 3; ++i) {
        auto *l = new QLabel(texts[i], band);
        l->setGeometry(206, tops[i], l->sizeHint().width(), 16);
        // Example: captions 40, 30 and 60 px wide give max(256, 206+60+4) = 270, so the values
        // start at 270 and get 416-270-4 = 142 px.
        valueLeft = std::max(valueLeft, 206 + l->width() + 4);
    }
    const int valueWidth = 416 - valueLeft - 4;

    m_version = new QLabel(versionText(QCoreApplication::applicationVersion()), band);
    m_version->setGeometry(valueLeft, 34, valueWidth, 16);

    QPalette blue = band->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    m_site = new QLabel(support::kWebSite, band);
    m_mail = new QLabel(support::kEmail, band);
    m_site->setGeometry(valueLeft, 51, valueWidth, 16);
    m_mail->setGeometry(valueLeft, 68, valueWidth, 16);
    for (QLabel *link : {m_site, m_mail}) {
        link->setPalette(blue);
        link->setCursor(Qt::PointingHandCursor);
        link->installEventFilter(this);
    }
}

QString TfrmLogo::versionText(const QString &applicationVersion)
{
    const QString none = QStringLiteral("0.0.0.0");
    const QStringList parts = applicationVersion.trimmed().split(QLatin1Char('.'));
    if (applicationVersion.trimmed().isEmpty() || parts.size() > 4)
        return none;
    QStringList numbers;
    for (const QString &p : parts) {
        bool ok = false;
        const uint n = p.toUInt(&ok);
        if (!ok || n > 0xFFFF)
            return none;
        numbers << QString::number(n);
    }
    while (numbers.size() < 4)
        numbers << QStringLiteral("0");
    return numbers.join(QLatin1Char('.'));
}

bool TfrmLogo::eventFilter(QObject *watched, QEvent *event)
{
    auto *link = qobject_cast<QLabel *>(watched);
    if (link && (link == m_site || link == m_mail)) {
        // Enter bolds the link and Leave restores the normal weight, a hover cue on top of the
        // hand cursor.
        if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
            QFont f = link->font();
            f.setBold(event->type() == QEvent::Enter);
            link->setFont(f);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            // Failures to open are not reported: the address is on screen.
            QDesktopServices::openUrl(link == m_site ? QUrl(support::kWebSite)
                                                     : QUrl(QStringLiteral("mailto:") + support::kEmail));
            // The release is consumed here; every other event goes on to the base filter.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zorbis
