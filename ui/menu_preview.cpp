#include "menu_preview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The client's screen as designed for: 640 x 480, the menu 20 pixels in from
// the left, its block centred a little above the middle (40 pixels), \R
// text ending at the middle. The client steps a line by its font's height,
// 12 pixels there (menu.cpp's "y += 12"); the picture's font is a stand-in
// for the game's and larger, so that it stays readable at this size, and
// its lines are 15 pixels apart so that they do not touch. The picture is
// thus a little taller than the game's menu, which otherwise it matches
// line for line.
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

// Where the runs of one stretch stand on their lines: each line from the
// left edge, each \R's text leftwards from the middle. A run past its
// kMenuRunLimit bytes is not drawn; `markCut` is called where it would go
// on, at the line's baseline.
template <typename MarkCut>
void drawLines(QPainter& painter, const QList<MenuTextRun>& runs, int firstLine, double top, double scale,
               double middle, MarkCut markCut)
{
    const QFontMetricsF metrics(painter.font());
    double x = 0;
    // Where the text of the last run drawn ends on the right.
    double end = 0;
    int line = -1;
    for (const MenuTextRun& run : runs) {
        const double baseline = top + (run.line - firstLine) * kLineStep * scale + metrics.ascent();
        if (run.line != line) {
            line = run.line;
            x = end = kLeft * scale;
        }
        if (run.fate == MenuTextFate::PastRunLimit) {
            markCut(end, baseline);
            continue;
        }
        const QString text = drawable(run.text);
        const double width = metrics.horizontalAdvance(text);
        if (run.fromMiddle)
            x = middle;
        if (run.rightAligned) {
            end = x;
            x -= width;
        }
        painter.setPen(colourOf(run.colour));
        painter.drawText(QPointF(x, baseline), text);
        if (!run.rightAligned)
            end = x += width;
    }
}

// What the living VIP's menu is; the first round matters only where an
// entry opens later.
QString availableToolTip(bool anyLaterRound)
{
    if (anyLaterRound)
        return QStringLiteral("Так меню видит живой VIP в первом раунде карты, который ещё ничего не брал: открыто "
                              "всё, кроме пунктов с более позднего раунда и «Возродится», которое открыто только "
                              "мёртвым");
    return QStringLiteral("Так меню видит живой VIP, который ещё ничего не брал: открыто всё, "
                          "кроме «Возродится», которое открыто только мёртвым");
}

} // namespace

MenuPicture::MenuPicture(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MenuPicture"));
    setAccessibleName(QStringLiteral("Меню на экране игры"));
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
    // Overlapping \R text reads widest first, as wide as the picture draws it.
    const QFontMetricsF metrics(hudFont(kFontPixels, true));
    const InGameMenuReading lines = inGameMenuReading(
        menu_.runs, [&metrics](QStringView text) { return metrics.horizontalAdvance(drawable(text.toString())); });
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

    const int lineEnds = int(menu_.clientText.count('\n'));
    const double middle = screenSize.width() / 2;
    const double top = screenSize.height() / 2 - (lineEnds / 2) * kLineStep * scale - kAboveMiddle * scale;
    const QColor cutColour(255, 90, 60);

    const QFont hud = hudFont(kFontPixels * scale, true);
    painter.setFont(hud);
    const double lineHeight = kLineStep * scale;
    const QFontMetricsF metrics(hud);
    // A run's end the client does not draw: a short upright bar at the point
    // where its drawn part stops, on whole pixels, so that it keeps its
    // colour wherever it falls.
    const auto markCut = [&](double x, double baseline) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, false);
        const int barWidth = std::max(1, int(std::lround(1.5 * scale)));
        painter.fillRect(QRect(int(std::lround(x)), int(std::lround(baseline - metrics.ascent())), barWidth,
                               std::max(1, int(std::lround(metrics.height())))),
                         cutColour);
        painter.restore();
    };
    QList<MenuTextRun> drawn;
    int lastLine = 0;
    for (const MenuTextRun& run : menu_.runs) {
        if (run.fate == MenuTextFate::Drawn || run.fate == MenuTextFate::PastRunLimit) {
            drawn.append(run);
            lastLine = std::max(lastLine, run.line);
        }
    }
    drawLines(painter, drawn, 0, top, scale, middle, markCut);
    const QList<UndrawnStretch> stretches = undrawnStretches(menu_.runs);
    if (stretches.isEmpty())
        return;

    // Below the last line the client draws: a marked line, then the rest.
    const double mark = top + (lastLine + 1.5) * lineHeight;
    painter.setPen(QPen(cutColour, std::max(1.0, scale), Qt::DashLine));
    painter.drawLine(QPointF(kLeft * scale, mark), QPointF(screenSize.width() - kLeft * scale, mark));
    const QFont caption = hudFont(kCaptionPixels * scale, false);
    painter.setFont(caption);
    painter.setPen(QColor(255, 150, 130));
    const double captionTop = mark + 0.4 * lineHeight;
    painter.drawText(QPointF(kLeft * scale, captionTop + QFontMetricsF(caption).ascent()),
                     QStringLiteral("игрок этого не увидит:"));

    painter.setOpacity(kUnseenOpacity);
    painter.setFont(hud);
    double stretchTop = captionTop + lineHeight;
    for (const UndrawnStretch& stretch : stretches) {
        QList<MenuTextRun> runs = stretch.runs;
        if (stretch.continuesADrawnLine)
            runs.front().text.prepend(u'…');
        const int first = runs.front().line;
        drawLines(painter, runs, first, stretchTop, scale, middle, [](double, double) {});
        stretchTop += (runs.back().line - first + 1) * lineHeight;
    }
}

MenuPreview::MenuPreview(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MenuPreview"));
    setWindowTitle(QStringLiteral("Меню в игре"));
    picture_ = new MenuPicture(this);
    available_ = new QRadioButton(QStringLiteral("Живой VIP"), this);
    available_->setObjectName(QStringLiteral("EveryEntryAvailable"));
    available_->setToolTip(availableToolTip(false));
    taken_ = new QRadioButton(QStringLiteral("Всё взято"), this);
    taken_->setObjectName(QStringLiteral("EveryEntryTaken"));
    taken_->setToolTip(QStringLiteral("Так меню видит живой VIP, только что взявший каждый пункт столько раз, "
                                      "сколько можно: пункты «раз за карту» уже взяты, остальные ждут свои раунды"));
    taken_->hide();
    closed_ = new QRadioButton(QStringLiteral("Всё закрыто"), this);
    closed_->setObjectName(QStringLiteral("EveryEntryClosed"));
    closed_->setToolTip(QStringLiteral("Так меню видят игрок без флага доступа, зритель и VIP, "
                                       "взявший все пункты; его размер и пишет главное окно"));
    bytes_ = new QLabel(this);
    bytes_->setObjectName(QStringLiteral("MenuPreviewBytes"));
    // The longest form first, since that is the one the size line counts.
    closed_->setChecked(true);

    auto* states = new QHBoxLayout;
    states->addWidget(available_);
    states->addWidget(taken_);
    states->addWidget(closed_);
    states->addStretch();
    states->addWidget(bytes_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(picture_, 1);
    layout->addLayout(states);

    // A dialog, so that a screen reader takes it for a window; Escape closes
    // it, as a dialog does.
    for (QRadioButton* state : {available_, taken_})
        connect(state, &QRadioButton::toggled, this, &MenuPreview::showMenu);
}

void MenuPreview::setDefinition(const MenuDefinition& definition)
{
    definition_ = definition;
    const bool anyUsesPerMap = std::any_of(definition.settings.entries.begin(), definition.settings.entries.end(),
                                           [](const EntrySettings& rules) { return rules.usesPerMap > 0; });
    if (!anyUsesPerMap && taken_->isChecked())
        closed_->setChecked(true);
    taken_->setVisible(anyUsesPerMap);
    const bool anyFromRound = std::any_of(definition.settings.entries.begin(), definition.settings.entries.end(),
                                          [](const EntrySettings& rules) { return rules.fromRound > 1; });
    if (const QString tip = availableToolTip(anyFromRound); available_->toolTip() != tip)
        available_->setToolTip(tip);
    showMenu();
}

InGameMenuState MenuPreview::state() const
{
    if (available_->isChecked())
        return InGameMenuState::EveryEntryAvailable;
    return taken_->isChecked() ? InGameMenuState::EveryEntryTaken : InGameMenuState::EveryEntryClosed;
}

void MenuPreview::setState(InGameMenuState state)
{
    switch (state) {
    case InGameMenuState::EveryEntryAvailable:
        available_->setChecked(true);
        return;
    case InGameMenuState::EveryEntryTaken:
        taken_->setChecked(true);
        return;
    case InGameMenuState::EveryEntryClosed:
        break;
    }
    closed_->setChecked(true);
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
