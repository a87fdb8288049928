/*
 * Holds independent helpers for frames, colours, timing, view transitions and text. The cross-fade
 * is the only one with several stages: it puts temporary opacity effects on both views, animates
 * them as a group, and removes them in one shared ending that is also used when there is nothing
 * to animate.
 */
#include "GUI/gui_GUIUtilities.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QDateTimeEdit>
#include <QEventLoop>
#include <QFont>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QParallelAnimationGroup>
#include <QPlainTextEdit>
#include <QPropertyAnimation>
#include <QStyleHints>
#include <QTextDocument>
#include <QTextEdit>

#include <cmath>
#include <cstdint>

namespace gui
{
namespace
{
// Text laid out for willStringFit is narrower than the rectangle by this much.
constexpr double scFitWidthMargin = 32.0;

// The value of a hexadecimal digit, or -1.
int HexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// An opacity effect on the view at that opacity; the view owns it.
QGraphicsOpacityEffect* Fade(QWidget* view, double opacity)
{
    auto* effect = new QGraphicsOpacityEffect(view);
    effect->setOpacity(opacity);
    view->setGraphicsEffect(effect);
    return effect;
}

// Clearing the effect deletes it, as the widget owns it, and the view paints normally again. The
// old view is hidden first, so it does not reappear at full opacity.
void EndFade(QWidget* oldView, QWidget* newView)
{
    if (oldView)
    {
        oldView->hide();
        oldView->setGraphicsEffect(nullptr);
    }
    newView->setGraphicsEffect(nullptr);
}
} // namespace

// With no horizontal flag the right edge stays, and with no vertical flag the top edge does.
// Growing a 100 x 40 frame at (10, 20) to 140 x 50 gives x = -30 by default, -10 for centre and 10
// for left; y is 20 by default, 15 for centre and 10 for bottom. Left wins over centre, and bottom
// over centre, if both are set.
QRect frameFromOldFrame(const QRect& oldFrame, const QSize& newSize, unsigned alignment)
{
    const int dx = newSize.width() - oldFrame.width();
    const int dy = newSize.height() - oldFrame.height();
    int x = oldFrame.x() - dx;
    if (alignment & gcAlignKeepLeft)
        x = oldFrame.x();
    else if (alignment & gcAlignKeepCentreX)
        x = oldFrame.x() - dx / 2;
    int y = oldFrame.y();
    if (alignment & gcAlignKeepBottom)
        y = oldFrame.y() - dy;
    else if (alignment & gcAlignKeepCentreY)
        y = oldFrame.y() - dy / 2;
    return QRect(QPoint(x, y), newSize);
}

// Reads leading hexadecimal digits as 0xRRGGBB, after optional spaces and 0x, and stops at the
// first other character. "FF8000" gives 255, 128, 0; "F80" is not expanded and gives 0, 15, 128.
// Text that does not start with a digit, such as "#FF8000", gives black. Bits above the low 24 are
// ignored, and the result is opaque.
QColor colorFromHexString(const QString& text)
{
    if (text.isNull())
        return Qt::black;
    qsizetype at = 0;
    while (at < text.size() && text[at].isSpace())
        ++at;
    // The prefix is skipped only if a digit follows it; a bare "0x" is read as the digit 0.
    if (at + 2 < text.size() && text[at] == u'0' &&
        (text[at + 1] == u'x' || text[at + 1] == u'X') && HexDigit(text[at + 2]) >= 0)
        at += 2;
    if (at >= text.size() || HexDigit(text[at]) < 0)
        return Qt::black;
    std::uint64_t value = 0;
    // The value sticks at UINT32_MAX, so an overlong number cannot wrap round; "1FFFFFFFF" gives
    // white.
    for (; at < text.size() && HexDigit(text[at]) >= 0; ++at)
        value = std::min<std::uint64_t>(value * 16 + HexDigit(text[at]), UINT32_MAX);
    return QColor::fromRgbF(static_cast<float>((value >> 16) & 0xFF) / 255.0f,
                            static_cast<float>((value >> 8) & 0xFF) / 255.0f,
                            static_cast<float>(value & 0xFF) / 255.0f, 1.0f);
}

double doubleClickInterval()
{
    // Without an application object there are no style hints to ask, so the 1 second fallback
    // applies.
    if (!qGuiApp)
        return doubleClickInterval(0);
    return doubleClickInterval(QGuiApplication::styleHints()->mouseDoubleClickInterval());
}

double doubleClickInterval(int platformMilliseconds)
{
    return platformMilliseconds > 0 ? platformMilliseconds / 1000.0 : 1.0;
}

AnimationDurations_t& AnimationDurations()
{
    static AnimationDurations_t theDurations;
    return theDurations;
}

void crossFadeView(QWidget* oldView, QWidget* newView, int blockingMode)
{
    crossFadeView(oldView, newView, blockingMode, AnimationDurations().crossFade);
}

void crossFadeView(QWidget* oldView, QWidget* newView, int blockingMode, double seconds)
{
    newView->show();
    // Durations that round to 0 ms, such as 0.0004 s, take the immediate path, as does a missing
    // old view.
    const int ms = static_cast<int>(std::lround(seconds * 1000.0));
    if (ms <= 0 || !oldView)
    {
        EndFade(oldView, newView);
        return;
    }
    auto* group = new QParallelAnimationGroup(newView);
    for (auto [view, from, to] : {std::tuple(newView, 0.0, 1.0), std::tuple(oldView, 1.0, 0.0)})
    {
        // Making the group the parent also adds the animation to it, so both fades run together
        // and are deleted with it.
        auto* fade = new QPropertyAnimation(Fade(view, from), "opacity", group);
        fade->setDuration(ms);
        fade->setStartValue(from);
        fade->setEndValue(to);
    }
    QObject::connect(group, &QAbstractAnimation::finished, newView,
                     [oldView, newView] { EndFade(oldView, newView); });
    if (blockingMode != gcAnimationBlocking)
    {
        group->start(QAbstractAnimation::DeleteWhenStopped);
        return;
    }
    QEventLoop loop;
    // The ending was connected to the same signal earlier and so runs before quit: when the loop
    // returns, the old view is hidden and the effects are gone. User input is held back meanwhile,
    // but timers and other events still run.
    QObject::connect(group, &QAbstractAnimation::finished, &loop, &QEventLoop::quit);
    group->start(QAbstractAnimation::DeleteWhenStopped);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void replaceOccurencesOf(const QString& find, const QString& replacement, QWidget* view)
{
    if (!view)
        return;
    const auto replaceIn = [&](auto* field)
    {
        if (field)
            field->setText(QString(field->text()).replace(find, replacement));
    };
    // findChildren() covers descendants at any depth but not the view itself, which is therefore
    // tried separately.
    replaceIn(qobject_cast<QLineEdit*>(view));
    replaceIn(qobject_cast<QLabel*>(view));
    for (QLineEdit* field : view->findChildren<QLineEdit*>())
        replaceIn(field);
    for (QLabel* field : view->findChildren<QLabel*>())
        replaceIn(field);
}

bool isPointVisible(const QPoint& point, const QWidget* window)
{
    // The point is in the window's coordinates. The widget must be a top-level window, since
    // topLevelAt() returns nothing else; a window covering the point makes this false.
    return window && QApplication::topLevelAt(window->mapToGlobal(point)) == window;
}

bool isObjectEditableText(const QObject* object)
{
    // A null object fails each cast and gives false.
    if (const auto* line = qobject_cast<const QLineEdit*>(object))
        return !line->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(object))
        return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(object))
        return !plain->isReadOnly();
    if (const auto* date = qobject_cast<const QDateTimeEdit*>(object))
        return !date->isReadOnly();
    return false;
}

bool willStringFit(const QString& text, const QFont& font, const QRectF& rect)
{
    QTextDocument document;
    // The default document margin would add to the measured height.
    document.setDocumentMargin(0);
    document.setDefaultFont(font);
    document.setPlainText(text);
    // A 200 px wide rectangle wraps text at 168; one narrower than the margin gives 0 instead of a
    // negative width.
    document.setTextWidth(std::max(0.0, rect.width() - scFitWidthMargin));
    // The fraction is dropped, so a text 40.7 high still fits in 40.
    return std::trunc(document.size().height()) <= rect.height();
}
} // namespace gui
