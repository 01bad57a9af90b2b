#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace zorbis {

// The list of changes: a read-only text and "Закрыть". Modal, created when
// opened and freed when closed. UI thread only.
class TfrmListChange : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmListChange(QWidget *parent = nullptr);

    static QString text();
    QPlainTextEdit *textBox() const { return m_text; }

private:
    QPlainTextEdit *m_text = nullptr;
};

} // namespace zorbis
