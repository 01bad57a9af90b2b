/*
 * Builds the read-only change-list dialog: a plain-text box fills the window above a fixed-height
 * strip with one centred close button, which accepts the dialog. The text comes from the static
 * text(), so it can be read without building a window.
 */
#include "windows/tfrmlistchange.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zorbis {

TfrmListChange::TfrmListChange(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Список изменений"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(430, 392);

    m_text = new QPlainTextEdit(this);
    m_text->setReadOnly(true);
    // Without wrapping, each entry keeps its own line breaks, and a long line scrolls sideways
    // instead.
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setPlainText(text());

    auto *bottom = new QWidget(this);
    bottom->setFixedHeight(54);
    auto *close = new QPushButton(QStringLiteral("Закрыть"), bottom);
    close->setFixedSize(125, 35);
    auto *row = new QHBoxLayout(bottom);
    row->addStretch(1);
    row->addWidget(close);
    row->addStretch(1);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_text, 1);
    layout->addWidget(bottom);
}

QString TfrmListChange::text()
{
    // The lines are joined with "\n" only, so the empty QString becomes a blank line between the
    // heading and the entries.
    return QStringList{
        QStringLiteral("Список исправлений в программе \"ZORBIS (за 2017 г.)\""),
        QString(),
        QStringLiteral("версия 9.3.26.1: "),
        QStringLiteral("   -  Раздел 1.2 Графа 7. Установлено ограничение: 1600 г. < [Год последнего"),
        QStringLiteral("      капитального ремонта] < 2017 г."),
    }
        .join(QLatin1Char('\n'));
}

} // namespace zorbis
