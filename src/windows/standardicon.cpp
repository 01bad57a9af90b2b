/*
 * Wraps each standard icon of the style in an engine that asks the application style for the real
 * icon only on first use, and hands out one shared QIcon per kind from a static cache. Every
 * drawing or size query goes through icon(), which resolves once and keeps the result. isNull
 * answers without resolving, so laying out buttons and menus never triggers the loading.
 */
#include "windows/standardicon.h"

#include <QApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>

namespace zorbis {

namespace {

class DeferredIconEngine : public QIconEngine
{
public:
    explicit DeferredIconEngine(QStyle::StandardPixmap kind) : m_kind(kind) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    // Asked by every button and menu that lays an icon out: answered
    // without reading the pictures, which the styles have for every kind.
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("DeferredIconEngine"); }
    // A clone starts unresolved and loads its own icon on first use.
    QIconEngine *clone() const override { return new DeferredIconEngine(m_kind); }

private:
    const QIcon &icon()
    {
        if (!m_resolved) {
            // Uses QApplication::style() at the first draw, so an application with a style must
            // exist by then. A later change of style is not picked up once the icon is resolved.
            m_icon = QApplication::style()->standardIcon(m_kind);
            m_resolved = true;
        }
        return m_icon;
    }

    QStyle::StandardPixmap m_kind;
    QIcon m_icon;
    bool m_resolved = false;
};

} // namespace

QIcon standardIcon(QStyle::StandardPixmap kind)
{
    // Function-local static that lives until the program exits. Each kind gets exactly one
    // engine-backed icon, and later calls return copies that share it.
    static QHash<int, QIcon> made;
    auto it = made.find(int(kind));
    if (it == made.end())
        it = made.insert(int(kind), QIcon(new DeferredIconEngine(kind)));
    return *it;
}

} // namespace zorbis
