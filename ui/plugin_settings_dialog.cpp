#include "plugin_settings_dialog.h"

#include "announcer.h"
#include "select_on_entry.h"
#include "text_colours.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The word a player most often types, offered when the box is first ticked.
const QString kUsualChatCommand = QStringLiteral("/vipmenu");

} // namespace

QString accessFlagItemText(const AccessFlag& flag)
{
    return QStringLiteral("%1 — %2, %3").arg(QChar(flag.letter)).arg(flag.constant).arg(flag.hint);
}

PluginSettingsDialog::PluginSettingsDialog(const PluginSettings& settings, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PluginSettingsDialog"));
    setWindowTitle(QStringLiteral("Настройки плагина"));

    flag_ = new QComboBox(this);
    flag_->setObjectName(QStringLiteral("AccessFlag"));
    for (const AccessFlag& flag : accessFlags()) {
        flag_->addItem(accessFlagItemText(flag), QChar(flag.letter));
        if (flag.letter == settings.accessFlag)
            flag_->setCurrentIndex(flag_->count() - 1);
    }
    flag_->setMaxVisibleItems(12);

    chat_ = new QCheckBox(QStringLiteral("Открывать и из чата командой:"), this);
    chat_->setObjectName(QStringLiteral("ChatCommandOn"));
    chat_->setChecked(!settings.chatCommand.isEmpty());
    command_ = new QLineEdit(settings.chatCommand.isEmpty() ? kUsualChatCommand : settings.chatCommand, this);
    command_->setObjectName(QStringLiteral("ChatCommand"));
    command_->setAccessibleName(QStringLiteral("Команда чата"));
    command_->setEnabled(chat_->isChecked());
    refusal_ = new QLabel(this);
    refusal_->setObjectName(QStringLiteral("ChatCommandRefusal"));
    setTextColour(refusal_, kBadColour);

    auto* hint = new QLabel(QStringLiteral("Консольная команда adminmenu открывает меню всегда."), this);
    hint->setWordWrap(true);

    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout;
    auto* flagLabel = new QLabel(QStringLiteral("Флаг доступа (users.ini):"), this);
    flagLabel->setBuddy(flag_);
    form->addRow(flagLabel, flag_);
    form->addRow(chat_, command_);
    form->addRow(QString(), refusal_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(hint);
    layout->addWidget(buttons_);

    connect(chat_, &QCheckBox::toggled, command_, &QWidget::setEnabled);
    connect(chat_, &QCheckBox::toggled, this, &PluginSettingsDialog::showRefusal);
    connect(command_, &QLineEdit::textChanged, this, &PluginSettingsDialog::showRefusal);
    showRefusal();

    // The list is named by its label, so a reader would not say which flag
    // it shows: its description does, and a change is told.
    flag_->setAccessibleDescription(flag_->currentText());
    announcer_ = new Announcer(this);
    connect(flag_, &QComboBox::currentIndexChanged, this, [this] {
        flag_->setAccessibleDescription(flag_->currentText());
        if (flag_->hasFocus())
            announcer_->announce(flag_->currentText() + u'.');
    });
    selectAllAfterEntry(command_, command_);
}

PluginSettings PluginSettingsDialog::settings() const
{
    PluginSettings settings;
    settings.accessFlag = flag_->currentData().toChar().unicode();
    if (chat_->isChecked())
        settings.chatCommand = command_->text();
    return settings;
}

void PluginSettingsDialog::showRefusal()
{
    const QString reason = chat_->isChecked() ? chatCommandRefusal(command_->text()) : QString();
    refusal_->setText(reason);
    refusal_->setVisible(!reason.isEmpty());
    command_->setAccessibleDescription(reason);
    if (announcer_ && !reason.isEmpty() && reason != refusalTold_)
        announcer_->announce(reason + u'.');
    refusalTold_ = reason;
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(reason.isEmpty());
}
