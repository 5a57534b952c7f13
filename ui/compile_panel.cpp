#include "compile_panel.h"

#include "announcer.h"
#include "dialogs.h"
#include "enter_clicks.h"
#include "form_accessible.h"
#include "plugin_install.h"
#include "source_file_writer.h"
#include "text_colours.h"

#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kOutputLines = 5;

// How long closing waits for a cancelled compiler to end.
constexpr int kStopWait = 10'000;

const QString kCompileText = QStringLiteral("Компилировать");
const QString kCancelText = QStringLiteral("Отменить");

// Empty for a file that cannot be read, as for none.
QByteArray fileHash(const QString& path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return {};
    return hash.result();
}

// A folder's path and what it holds: where the row is narrow, the path
// loses its middle, and what follows it stays whole. (QLabel only cuts.)
class ElidedLabel : public QLabel {
public:
    using QLabel::QLabel;

    void setParts(const QString& path, const QString& tail)
    {
        tail_ = tail;
        setText(path + tail);
    }

    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QString path = text().chopped(tail_.size());
        const int room = contentsRect().width() - fontMetrics().horizontalAdvance(tail_);
        const QString elided = fontMetrics().elidedText(path, Qt::ElideMiddle, std::max(room, 0)) + tail_;
        style()->drawItemText(&painter, contentsRect(), int(alignment()), palette(), isEnabled(), elided,
                              foregroundRole());
    }

private:
    QString tail_;
};

// What a result line goes on with to tell of files left behind, as the
// save's error box does: the file message's sentences, after a period.
QString leftBehindSentences(const QString& leftBehind)
{
    return leftBehind.isEmpty() ? QString() : QStringLiteral(". ") + leftBehind;
}

QAccessibleInterface* panelFactory(const QString& key, QObject* object)
{
    if (key == QLatin1String(CompilePanel::staticMetaObject.className()) && object && object->isWidgetType())
        // The rows as one group; the result line is hidden before the first
        // compile.
        return new ShownChildrenAccessible(static_cast<QWidget*>(object), QAccessible::Grouping);
    return nullptr;
}

} // namespace

CompilePanel::CompilePanel(FolderDialog& folderDialog, Announcer* announcer,
                           std::function<std::optional<QString>()> savePlugin, WriterIo& io, QWidget* parent)
    : QWidget(parent), folderDialog_(folderDialog), announcer_(announcer), savePlugin_(std::move(savePlugin)), io_(io)
{
    static const bool accessible = (QAccessible::installFactory(panelFactory), true);
    Q_UNUSED(accessible);
    setObjectName(QStringLiteral("CompilePanel"));
    setAccessibleName(QStringLiteral("Компиляция в AMX Mod X"));
    compiler_ = new AmxxCompiler(io_, this);
    connect(compiler_, &AmxxCompiler::compiled, this, &CompilePanel::showCompiled);
    createControls();

    const QString stored = QSettings().value(QString::fromLatin1(kAmxxFolderKey)).toString();
    // Not told: nothing was asked of the window yet.
    if (stored.isEmpty())
        showFolder(false);
    else
        useFolder(stored, false);
}

CompilePanel::~CompilePanel() = default;

void CompilePanel::createControls()
{
    auto* label = new QLabel(QStringLiteral("AMX Mod X:"), this);
    label->setObjectName(QStringLiteral("AmxxLabel"));
    folderLabel_ = new ElidedLabel(this);
    folderLabel_->setObjectName(QStringLiteral("AmxxFolderLabel"));
    folderLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    folderButton_ = new QPushButton(QStringLiteral("Папка…"), this);
    folderButton_->setObjectName(QStringLiteral("AmxxFolderButton"));
    folderButton_->setAccessibleName(QStringLiteral("Папка AMX Mod X"));
    compileButton_ = new QPushButton(kCompileText, this);
    compileButton_->setObjectName(QStringLiteral("CompileButton"));
    const QKeySequence compileKeys[] = {QKeySequence(Qt::Key_F9), QKeySequence(Qt::CTRL | Qt::Key_B)};
    compileButton_->setToolTip(QStringLiteral("Сохранить плагин и собрать из него .amxx (%1, %2)")
                                   .arg(compileKeys[0].toString(QKeySequence::NativeText),
                                        compileKeys[1].toString(QKeySequence::NativeText)));
    installButton_ = new QPushButton(QStringLiteral("Установить"), this);
    installButton_->setObjectName(QStringLiteral("InstallButton"));
    installButton_->setAccessibleName(QStringLiteral("Установить на сервер"));
    installButton_->setEnabled(false);

    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("CompileProgress"));
    progress_->setAccessibleName(QStringLiteral("Компиляция идёт"));
    progress_->setRange(0, 0);
    progress_->setTextVisible(false);
    progress_->hide();
    resultLine_ = new QLabel(this);
    resultLine_->setObjectName(QStringLiteral("CompileResult"));
    resultLine_->setWordWrap(true);
    resultLine_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    resultLine_->setFocusPolicy(Qt::NoFocus);
    // Room for the paths of a plugin and its source, which wrap; while the
    // compiler's lines are hidden, a longer line has their room too.
    resultLine_->setMinimumHeight(2 * resultLine_->fontMetrics().lineSpacing());
    resultLine_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Both are hidden while they would be empty, so that a screen reader
    // meets no nameless object; the line keeps its room.
    QSizePolicy kept = resultLine_->sizePolicy();
    kept.setRetainSizeWhenHidden(true);
    resultLine_->setSizePolicy(kept);
    resultLine_->hide();

    output_ = new QPlainTextEdit(this);
    output_->setObjectName(QStringLiteral("CompilerOutput"));
    output_->setAccessibleName(QStringLiteral("Вывод компилятора"));
    output_->setReadOnly(true);
    output_->setLineWrapMode(QPlainTextEdit::NoWrap);
    output_->setTabChangesFocus(true);
    output_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    output_->setFixedHeight(output_->fontMetrics().lineSpacing() * kOutputLines +
                            2 * (output_->frameWidth() + int(output_->document()->documentMargin())));
    output_->hide();
    // The scroll area's parts are objects of their own to a screen reader.
    output_->viewport()->setAccessibleName(output_->accessibleName());
    for (QWidget* part : output_->findChildren<QWidget*>()) {
        if (!part->accessibleName().isEmpty())
            continue;
        const bool across = part->objectName().contains(QStringLiteral("hcontainer")) ||
                            (qobject_cast<QScrollBar*>(part) &&
                             static_cast<QScrollBar*>(part)->orientation() == Qt::Horizontal);
        part->setAccessibleName(across ? QStringLiteral("Прокрутка вывода вбок") : QStringLiteral("Прокрутка вывода"));
    }

    auto* choice = new QHBoxLayout;
    choice->addWidget(label);
    choice->addWidget(folderLabel_, 1);
    choice->addWidget(folderButton_);
    choice->addWidget(compileButton_);
    choice->addWidget(installButton_);
    auto* result = new QHBoxLayout;
    result->addWidget(progress_, 0, Qt::AlignTop);
    result->addWidget(resultLine_, 1);
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->addLayout(choice);
    rows->addLayout(result, 1);
    rows->addWidget(output_);

    connect(folderButton_, &QPushButton::clicked, this, &CompilePanel::chooseFolder);
    connect(compileButton_, &QPushButton::clicked, this, &CompilePanel::compile);
    connect(installButton_, &QPushButton::clicked, this, &CompilePanel::install);
    for (QPushButton* button : {folderButton_, compileButton_, installButton_})
        clickOnEnter(button);
    for (const QKeySequence& keys : compileKeys) {
        auto* shortcut = new QShortcut(keys, window());
        connect(shortcut, &QShortcut::activated, this, [this] {
            if (!isCompiling())
                compile();
        });
    }
    // Only while the compiler runs, so that Escape is the fields' otherwise.
    escape_ = new QShortcut(QKeySequence(Qt::Key_Escape), window());
    escape_->setEnabled(false);
    connect(escape_, &QShortcut::activated, this, &CompilePanel::cancel);
}

QSize CompilePanel::sizeHint() const
{
    QSize size = QWidget::sizeHint();
    if (output_->isHidden())
        size.rheight() += output_->height() + layout()->spacing();
    return size;
}

bool CompilePanel::isCompiling() const
{
    return compiler_->isRunning();
}

void CompilePanel::chooseFolder()
{
    askForFolder(true);
}

void CompilePanel::askForFolder(bool tell)
{
    const QString start = pluginFile_.isEmpty() ? chosen_ : QFileInfo(pluginFile_).absolutePath();
    const std::optional<QString> chosen = folderDialog_.choose(window(), start);
    if (!chosen)
        return;
    useFolder(*chosen, tell);
    QSettings().setValue(QString::fromLatin1(kAmxxFolderKey), chosen_);
}

void CompilePanel::useFolder(const QString& chosen, bool tell)
{
    chosen_ = QDir::cleanPath(chosen);
    folderRefused_ = false;
    try {
        folder_ = findAmxxFolder(chosen_);
        folderState_ = QStringLiteral("версия читается…");
        // One reader a folder: the reader of a folder chosen before, if
        // still running, is dropped with its compiler.
        delete versionReader_;
        versionReader_ = new AmxxCompiler(this);
        connect(versionReader_, &AmxxCompiler::versionRead, this,
                [this, tell](const QString& version, const QString& failure) {
                    folderState_ = failure.isEmpty() ? version : failure;
                    folderRefused_ = !failure.isEmpty();
                    showFolder(tell);
                    emit folderShown();
                });
        versionReader_->readVersion(*folder_);
        showFolder(tell);
    } catch (const AmxxError& error) {
        folder_.reset();
        folderState_ = error.message();
        folderRefused_ = true;
        showFolder(tell);
        emit folderShown();
    }
}

// The row names the folder and, but for a refusal, what it holds; a
// refusal's reason is often longer than the row and stands whole in the
// result line below, which has room for it.
void CompilePanel::showFolder(bool tell)
{
    const QString whole = chosen_.isEmpty() ? QStringLiteral("папка не выбрана")
                                            : QStringLiteral("%1 — %2").arg(shown(chosen_), folderState_);
    auto* label = static_cast<ElidedLabel*>(folderLabel_);
    if (chosen_.isEmpty())
        label->setParts(whole, {});
    else
        label->setParts(shown(chosen_),
                        QStringLiteral(" — ") + (folderRefused_ ? QStringLiteral("не подходит") : folderState_));
    folderLabel_->setToolTip(whole);
    // After the row's own label, "AMX Mod X:", which a screen reader reads
    // with it as one line.
    folderLabel_->setAccessibleName(whole);
    setTextColour(folderLabel_, folderRefused_ ? kBadColour : palette().color(QPalette::WindowText));
    if (folderRefused_) {
        showResult(QStringLiteral("Папка AMX Mod X не подходит: ") + folderState_, false, {}, tell);
        refusalShown_ = true;
    } else if (refusalShown_) {
        resultLine_->hide();
        refusalShown_ = false;
    }
}

void CompilePanel::compile()
{
    if (isCompiling()) {
        cancel();
        return;
    }
    forgetBuild();
    resultLine_->hide();
    refusalShown_ = false;
    const std::optional<QString> sma = savePlugin_();
    if (!sma)
        return;
    std::optional<AmxxFolder> folder = amxxFolderOfPlugin(*sma);
    if (!folder) {
        // Its refusal is told with the compile's own line.
        if (!folder_)
            askForFolder(false);
        folder = folder_;
    }
    if (!folder) {
        showResult(QStringLiteral("Не скомпилировано %1: %2")
                       .arg(shown(*sma), chosen_.isEmpty() ? QStringLiteral("папка AMX Mod X не выбрана") : folderState_),
                   false);
        emit compileFinished();
        return;
    }
    usedFolder_ = *folder;
    builtSource_ = QFileInfo(*sma).absoluteFilePath();
    builtSourceHash_ = fileHash(builtSource_);
    showBusy(true);
    // Not told: Orca reads a notification's text when it gets to it, which
    // is often once the result has replaced it, and then says that twice.
    resultLine_->setText(QStringLiteral("Компилируется %1…").arg(shown(*sma)));
    resultLine_->show();
    setTextColour(resultLine_, palette().color(QPalette::WindowText));
    compiler_->compile(*folder, *sma);
}

void CompilePanel::cancel()
{
    compiler_->cancel();
}

void CompilePanel::stop()
{
    if (!isCompiling())
        return;
    QEventLoop loop;
    connect(this, &CompilePanel::compileFinished, &loop, &QEventLoop::quit);
    // A compiler the system cannot end does not hold the program: its
    // output is then left for the next compile to remove.
    QTimer::singleShot(kStopWait, &loop, &QEventLoop::quit);
    cancel();
    if (isCompiling())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void CompilePanel::forgetBuild()
{
    built_.clear();
    builtSource_.clear();
    builtSourceHash_.clear();
    installButton_->setEnabled(false);
    output_->clear();
    output_->hide();
}

bool CompilePanel::builtSourceUnchanged() const
{
    return fileHash(builtSource_) == builtSourceHash_;
}

void CompilePanel::checkBuiltSource()
{
    if (!built_.isEmpty() && !isCompiling() && !builtSourceUnchanged())
        installButton_->setEnabled(false);
}

void CompilePanel::showCompiled(const AmxxCompileOutcome& result)
{
    showBusy(false);
    output_->setPlainText(result.output);
    output_->setVisible(!result.output.isEmpty());
    if (result.succeeded()) {
        built_ = result.amxxPath;
        installButton_->setEnabled(!usedFolder_.server.isEmpty());
        const QString version =
            result.version.isEmpty() ? QStringLiteral("версия компилятора не названа") : result.version;
        const auto line = [&](const QString& amxx, const QString& sma) {
            return QStringLiteral("Скомпилировано: %1, %2 байт, %3, из %4")
                       .arg(amxx)
                       .arg(result.amxxBytes)
                       .arg(version, sma) +
                   leftBehindSentences(result.leftBehind);
        };
        showResult(line(shown(result.amxxPath), shown(result.smaPath)), true,
                   line(QFileInfo(result.amxxPath).fileName(), QFileInfo(result.smaPath).fileName()));
    } else {
        const auto line = [&](const QString& sma) {
            return QStringLiteral("Не скомпилировано %1: %2. Прежний .amxx не тронут").arg(sma, result.failure);
        };
        showResult(line(shown(result.smaPath)), false, line(QFileInfo(result.smaPath).fileName()));
    }
    emit compileFinished();
}

void CompilePanel::install()
{
    if (built_.isEmpty() || usedFolder_.server.isEmpty() || isCompiling())
        return;
    if (!builtSourceUnchanged()) {
        installButton_->setEnabled(false);
        const auto line = [](const QString& sma) {
            return QStringLiteral("Не установлено: %1 изменился после компиляции, скомпилируйте его снова").arg(sma);
        };
        showResult(line(shown(builtSource_)), false, line(QFileInfo(builtSource_).fileName()));
        return;
    }
    try {
        const PluginInstall done = installPlugin(built_, usedFolder_.server, io_);
        const QString name = QFileInfo(built_).fileName();
        const QString listed = done.alreadyListed
                                   ? QStringLiteral("в configs/plugins.ini %1 уже есть").arg(name)
                                   : QStringLiteral("в configs/plugins.ini добавлена строка %1").arg(name);
        // The files left behind are told by their whole paths, to be found.
        const QString left = leftBehindSentences(done.leftBehind);
        showResult(QStringLiteral("Установлено: %1; %2").arg(shown(done.pluginPath), listed) + left, true,
                   QStringLiteral("Установлено: plugins/%1; %2").arg(name, listed) + left);
    } catch (const SourceFileError& error) {
        showResult(QStringLiteral("Не установлено: %1").arg(error.message()), false);
    }
}

void CompilePanel::showBusy(bool busy)
{
    progress_->setVisible(busy);
    compileButton_->setText(busy ? kCancelText : kCompileText);
    compileButton_->setAccessibleName(busy ? QStringLiteral("Отменить компиляцию") : kCompileText);
    folderButton_->setEnabled(!busy);
    escape_->setEnabled(busy);
}

QList<QWidget*> CompilePanel::focusOrder() const
{
    return {folderButton_, compileButton_, installButton_, output_};
}

void CompilePanel::showResult(const QString& line, bool good, const QString& spoken, bool tell)
{
    refusalShown_ = false;
    resultLine_->setText(line);
    resultLine_->show();
    setTextColour(resultLine_, good ? kGoodColour : kBadColour);
    // The focus stays where it was, so a screen reader would not read the
    // line unasked.
    if (tell)
        announcer_->announce(spoken.isEmpty() ? line : spoken);
}
