#include "menu_preview.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The client's screen as designed for: 640 x 480, the menu 20 pixels in from
// the left, its block centred a little above the middle (40 pixels), \R
// text ending at the middle. A line is 12 pixels there in the client's own
// font; ours is larger, so that the picture stays readable at this size.
constexpr QSize kScreen(640, 480);
constexpr int kLeft = 20;
constexpr int kAboveMiddle = 40;
constexpr int kLineStep = 15;
constexpr int kFontPixels = 12;
constexpr int kCaptionPixels = 10;
// What the player does not see is drawn at this opacity.
constexpr double kUnseenOpacity = 0.38;

QColor colourOf(MenuColour colour)
{
    const MenuRgb rgb = menuColourRgb(colour);
    return QColor(rgb.red, rgb.green, rgb.blue);
}

// A bold sans face close to the game's HUD text.
QFont hudFont(double pixels, bool bold)
{
    QFont font;
    font.setFamilies({QStringLiteral("Verdana"), QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(std::max(1, int(std::lround(pixels))));
    font.setBold(bold);
    return font;
}

// Control characters have no glyph of their own; they stand as a blank.
QString drawable(QString text)
{
    for (QChar& c : text)
        if (c.unicode() < 0x20)
            c = u' ';
    return text;
}

// Draws the runs of consecutive lines, the first at `top` (its line number
// `firstLine`), as the client lays them out: left-aligned text from the left
// edge on, each \R's text leftwards from the middle.
void drawLines(QPainter& painter, const QList<MenuTextRun>& runs, int firstLine, double top, double scale,
               double middle)
{
    const QFontMetricsF metrics(painter.font());
    double x = 0;
    int line = -1;
    for (const MenuTextRun& run : runs) {
        if (run.line != line) {
            line = run.line;
            x = kLeft * scale;
        }
        const QString text = drawable(run.text);
        const double width = metrics.horizontalAdvance(text);
        if (run.fromMiddle)
            x = middle;
        if (run.rightAligned)
            x -= width;
        painter.setPen(colourOf(run.colour));
        painter.drawText(QPointF(x, top + (run.line - firstLine) * kLineStep * scale + metrics.ascent()), text);
        if (!run.rightAligned)
            x += width;
    }
}

} // namespace

MenuPicture::MenuPicture(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MenuPicture"));
    setAccessibleName(QStringLiteral("Меню в игре"));
    setFocusPolicy(Qt::TabFocus);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setMinimumSize(kScreen / 2);
}

void MenuPicture::setMenu(InGameMenu menu)
{
    menu_ = std::move(menu);
    const QString description = reading();
    // Qt tells screen readers of every description it is given.
    if (accessibleDescription() != description)
        setAccessibleDescription(description);
    update();
}

QString MenuPicture::reading() const
{
    const InGameMenuReading lines = inGameMenuReading(menu_.runs);
    QString text = lines.seenLines.join(u'\n');
    if (!lines.unseenLines.isEmpty())
        text += QStringLiteral("\nИгрок этого не увидит:\n") + lines.unseenLines.join(u'\n');
    return text;
}

QSize MenuPicture::sizeHint() const
{
    return kScreen;
}

int MenuPicture::heightForWidth(int width) const
{
    return width * kScreen.height() / kScreen.width();
}

void MenuPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    // The largest 4:3 screen the widget holds, centred.
    const double scale = std::min(double(width()) / kScreen.width(), double(height()) / kScreen.height());
    const QSizeF screenSize = QSizeF(kScreen) * scale;
    const QRectF screen(QPointF((width() - screenSize.width()) / 2, (height() - screenSize.height()) / 2),
                        screenSize);
    painter.setClipRect(screen);
    painter.translate(screen.topLeft());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // Dusk over a sandy map: a dark sky, a dim horizon, darker ground.
    QLinearGradient sky(0, 0, 0, screenSize.height());
    sky.setColorAt(0.0, QColor(22, 26, 34));
    sky.setColorAt(0.55, QColor(58, 54, 44));
    sky.setColorAt(0.56, QColor(44, 38, 28));
    sky.setColorAt(1.0, QColor(18, 15, 11));
    painter.fillRect(QRectF(QPointF(0, 0), screenSize), sky);

    const auto seenEnd =
        std::find_if(menu_.runs.cbegin(), menu_.runs.cend(), [](const MenuTextRun& run) { return !run.seen; });
    const QList<MenuTextRun> seen(menu_.runs.cbegin(), seenEnd);
    const QList<MenuTextRun> unseen(seenEnd, menu_.runs.cend());
    const int lineEnds = int(std::count(menu_.text.cbegin(), menu_.text.cbegin() + menu_.seenBytes, '\n'));
    const double middle = screenSize.width() / 2;
    const double top = screenSize.height() / 2 - (lineEnds / 2) * kLineStep * scale - kAboveMiddle * scale;

    painter.setFont(hudFont(kFontPixels * scale, true));
    drawLines(painter, seen, 0, top, scale, middle);
    if (unseen.isEmpty())
        return;

    // Below the last line the client draws: a marked line, then the rest.
    const int lastSeenLine = seen.isEmpty() ? 0 : seen.back().line;
    const double mark = top + (lastSeenLine + 1.5) * kLineStep * scale;
    painter.setPen(QPen(QColor(255, 90, 60), std::max(1.0, scale), Qt::DashLine));
    painter.drawLine(QPointF(kLeft * scale, mark), QPointF(screenSize.width() - kLeft * scale, mark));
    const QFont caption = hudFont(kCaptionPixels * scale, false);
    painter.setFont(caption);
    painter.setPen(QColor(255, 150, 130));
    const double captionTop = mark + 0.4 * kLineStep * scale;
    painter.drawText(QPointF(kLeft * scale, captionTop + QFontMetricsF(caption).ascent()),
                     QStringLiteral("игрок этого не увидит:"));

    QList<MenuTextRun> rest = unseen;
    if (!seen.isEmpty() && rest.front().line == lastSeenLine)
        rest.front().text.prepend(u'…');
    painter.setOpacity(kUnseenOpacity);
    painter.setFont(hudFont(kFontPixels * scale, true));
    drawLines(painter, rest, rest.front().line, captionTop + kLineStep * scale, scale, middle);
}

MenuPreview::MenuPreview(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("MenuPreview"));
    setWindowTitle(QStringLiteral("Меню в игре"));
    picture_ = new MenuPicture(this);
    available_ = new QRadioButton(QStringLiteral("VIP, всё доступно"), this);
    available_->setObjectName(QStringLiteral("EveryEntryAvailable"));
    closed_ = new QRadioButton(QStringLiteral("Всё закрыто"), this);
    closed_->setObjectName(QStringLiteral("EveryEntryClosed"));
    closed_->setToolTip(QStringLiteral("Так меню видят игрок без флага доступа, мёртвый игрок и VIP, "
                                       "взявший все пункты; его размер и пишет главное окно"));
    bytes_ = new QLabel(this);
    bytes_->setObjectName(QStringLiteral("MenuPreviewBytes"));
    // The longest form first, since that is the one the size line counts.
    closed_->setChecked(true);

    auto* states = new QHBoxLayout;
    states->addWidget(available_);
    states->addWidget(closed_);
    states->addStretch();
    states->addWidget(bytes_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(picture_, 1);
    layout->addLayout(states);

    connect(available_, &QRadioButton::toggled, this, &MenuPreview::showMenu);
    auto* close = new QShortcut(QKeySequence::Cancel, this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
}

void MenuPreview::setDefinition(const MenuDefinition& definition)
{
    definition_ = definition;
    showMenu();
}

InGameMenuState MenuPreview::state() const
{
    return available_->isChecked() ? InGameMenuState::EveryEntryAvailable : InGameMenuState::EveryEntryClosed;
}

void MenuPreview::setState(InGameMenuState state)
{
    (state == InGameMenuState::EveryEntryAvailable ? available_ : closed_)->setChecked(true);
}

void MenuPreview::showMenu()
{
    InGameMenu menu = inGameMenu(definition_, state());
    const qsizetype size = menu.text.size();
    bytes_->setText(size <= kInGameMenuLimit
                        ? QStringLiteral("%1 из %2 байт").arg(size).arg(kInGameMenuLimit)
                        : QStringLiteral("%1 из %2 байт — игрок увидит %3")
                              .arg(size)
                              .arg(kInGameMenuLimit)
                              .arg(menu.seenBytes));
    picture_->setMenu(std::move(menu));
}
